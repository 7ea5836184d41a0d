print(0x10 + " " + 0XfF + " " + 017 + " " + 'a' + " " + '\n' + " " + 1e3 + " " + 1.5e-2 + "\n")
print(0x7fffffffffffffff + " " + (0x7fffffffffffffff + 1) + "\n")
print(-0x8000000000000000 + " " + 123456789012 * 10 + "\n")
