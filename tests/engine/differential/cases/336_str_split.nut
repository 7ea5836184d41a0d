function show(a) { local s = "" + a.len() + ":"; foreach (p in a) s += "<" + p + ">"; print(s + "\n") }
show(split("a b c", " "))
show(split("a,,b,", ","))
show(split(",x", ","))
show(split("", ","))
show(split("k=v;x=y", "=;"))
show(split("abc", "z"))
try { split("abc", "") } catch (e) { print(e + "\n") }
