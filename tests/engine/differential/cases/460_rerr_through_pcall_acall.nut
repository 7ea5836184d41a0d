function bad(x) { throw "pcall-err " + x }
try { bad.pcall(null, 1) } catch (e) { print("pcall " + e + "\n") }
try { bad.acall([null, 2]) } catch (e) { print("acall " + e + "\n") }
bad.acall([null, 3])
