local big = 0x7fffffffffffffff
print((big + 1) + " " + (big * 2) + " " + (-big - 2) + "\n")
print((1 << 63) + " " + (1 << 64) + " " + (1 << 65) + "\n")
print((-1 >> 1) + " " + (-1 >>> 1) + " " + (-16 >> 2) + "\n")
