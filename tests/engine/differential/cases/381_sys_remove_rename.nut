local f = file("tmp381.txt", "w"); f.writen('x', 'b'); f.close()
rename("tmp381.txt", "tmp381b.txt")
try { file("tmp381.txt", "r") } catch (e) { print(e + "\n") }
local g = file("tmp381b.txt", "r"); print(g.len() + "\n"); g.close()
remove("tmp381b.txt")
try { remove("tmp381b.txt") } catch (e) { print(e + "\n") }
try { rename("nope381", "nope381b") } catch (e) { print(e + "\n") }
