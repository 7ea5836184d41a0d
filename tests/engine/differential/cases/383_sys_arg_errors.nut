try { getenv() } catch (e) { print(e + "\n") }
try { date("x") } catch (e) { print(e + "\n") }
try { time(1) } catch (e) { print(e + "\n") }
