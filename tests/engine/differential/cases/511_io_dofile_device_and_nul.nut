// A script file's text ends at its first NUL byte, whatever follows; a
// device that never ends (/dev/zero) is an empty script.
local f = file("511_nul_text.nut", "wb");
foreach (c in "print(\"before the NUL\\n\"); ::value <- 1;") f.writen(c, 'b');
f.writen(0, 'b');
foreach (c in "print(\"after the NUL\\n\"); ::value <- 2;") f.writen(c, 'b');
f.close();
::value <- 0;
dofile("511_nul_text.nut");
print("value " + ::value + "\n");
print("from /dev/zero: " + dofile("/dev/zero", true) + "\n");
local fn = loadfile("/dev/zero");
print("loadfile gives " + typeof fn + ", which returns " + fn() + "\n");
