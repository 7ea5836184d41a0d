try { strip(1) } catch (e) { print(e + "\n") }
try { split("a") } catch (e) { print(e + "\n") }
try { startswith("a", 1) } catch (e) { print(e + "\n") }
try { format(1) } catch (e) { print(e + "\n") }
