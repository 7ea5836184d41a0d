// command pairs written in the order a walk of the table gives
local cmds = { [0x5555] = 0xAA, [0x2AAA] = 0x55, [0x5554] = 0xA0, [0x0000] = 0xF0, [0x8000] = 0x90 }
foreach (addr, val in cmds) print(format("%04X=%02X ", addr, val))
print("\n")
