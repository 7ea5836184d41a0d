try { print() } catch (e) { print(e + "\n") }
try { [].append() } catch (e) { print(e + "\n") }
try { "abc".slice() } catch (e) { print(e + "\n") }
try { (1).tofloat(2) } catch (e) { print(e + "\n") }
