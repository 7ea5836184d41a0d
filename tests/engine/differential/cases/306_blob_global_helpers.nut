print(swap2(0x1234) + " " + swap2(0xFFFE) + " " + swap4(0x11223344) + " " + swap4(-1) + "\n")
print(casti2f(0x3F800000) + " " + casti2f(0x40490FDB) + " " + swapfloat(casti2f(0x0000803F)) + "\n")
print(format("%08x", castf2i(2.0) & 0xFFFFFFFF) + "\n")
