local a = [1, 2]
try { print(a[2]) } catch (e) { print(e + "\n") }
try { print(a[-1]) } catch (e) { print(e + "\n") }
try { a[5] = 1 } catch (e) { print(e + "\n") }
try { print(a["x"]) } catch (e) { print(e + "\n") }
try { a.remove(9) } catch (e) { print(e + "\n") }
try { a.insert(9, 0) } catch (e) { print(e + "\n") }
try { [].pop() } catch (e) { print(e + "\n") }
try { [].top() } catch (e) { print(e + "\n") }
