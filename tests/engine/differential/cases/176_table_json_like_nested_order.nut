local cart = { title = "Game", mapper = 4, prg = { size = 256, crc = "0xABCD" }, chr = { size = 128 }, battery = true }
foreach (k, v in cart) print(k + ":" + typeof v + " ")
print("\n")
foreach (k, v in cart.prg) print(k + " ")
print("\n")
