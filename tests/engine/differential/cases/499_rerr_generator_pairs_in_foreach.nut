function banks(total, size) { for (local off = 0; off < total; off += size) yield [off / size, off]; }
foreach (b in banks(0x10000, 0x4000)) print(format("bank %d at %05X\n", b[0], b[1]));
function interleave(a, b) { local ga = a, gb = b; while (true) { local x = resume ga, y = resume gb; if (x == null && y == null) return; yield [x, y]; } }
function count(n) { for (local i = 0; i < n; i++) yield i; }
foreach (pair in interleave(count(3), count(5))) print(pair[0] + "," + pair[1] + " ");
print("\n");
local g = count(2);
print(g.getstatus() + " " + resume g + " " + resume g + " " + g.getstatus() + " ");
print(resume g); print(" " + g.getstatus() + "\n");
try { resume g } catch (e) { print("caught " + e + "\n") }
