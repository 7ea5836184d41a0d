local r = regexp("x")
print(typeof r + " " + (r instanceof regexp) + " " + r.match("x") + "\n")
try { r.match(1) } catch (e) { print(e + "\n") }
try { r.search() } catch (e) { print(e + "\n") }
