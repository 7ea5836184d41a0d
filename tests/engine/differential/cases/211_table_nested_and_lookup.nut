local cfg = { prg = { size = 0x8000, banks = [0, 1] }, chr = { size = 0x2000 } }
print(cfg.prg.size + " " + cfg.prg.banks[1] + " " + cfg["chr"]["size"] + "\n")
cfg.prg.banks.append(2)
print(cfg.prg.banks.len() + "\n")
