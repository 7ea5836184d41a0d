assert(true)
try { assert(false) } catch (e) { print(e + "\n") }
try { assert(0, "custom message") } catch (e) { print(e + "\n") }
