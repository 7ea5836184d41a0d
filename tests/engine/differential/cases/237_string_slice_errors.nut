try { "abc".slice(2, 1) } catch (e) { print(e + "\n") }
try { "abc".slice(5) } catch (e) { print(e + "\n") }
try { print("abc"[3]) } catch (e) { print(e + "\n") }
try { "abc"[0] = 'x' } catch (e) { print(e + "\n") }
