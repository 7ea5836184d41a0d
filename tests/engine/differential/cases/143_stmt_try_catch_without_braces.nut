try throw "plain"
catch (e) print("got " + e + "\n")
for (local i = 0; i < 4; i++)
  try { if (i == 1) continue; if (i == 3) break; print(i + " ") } catch (e) print("never")
print("\n")
function f() { try return "t"
  catch (e) return "c" }
print(f() + "\n")
