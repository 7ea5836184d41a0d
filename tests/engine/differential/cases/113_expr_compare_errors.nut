try { print((1 < "a") + "\n") } catch (e) { print(e + "\n") }
try { print(({} <=> 1) + "\n") } catch (e) { print(e + "\n") }
try { print((null < 1) + "\n") } catch (e) { print(e + "\n") }
