local t = {}
t.a <- 1
t.a = 2
print(t.a + "\n")
try { t.b = 3 } catch (e) { print(e + "\n") }
try { print(t.zz) } catch (e) { print(e + "\n") }
try { t[null] <- 1 } catch (e) { print(e + "\n") }
