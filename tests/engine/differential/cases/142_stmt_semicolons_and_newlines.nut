local a = 1; local b = 2;; print(a + b + "\n");
local c = a
  + b
print(c + "\n")
