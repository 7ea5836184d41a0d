// Mapper 48: Taito TC0690, and the TC0190 with a PAL16R4 (Don Doko Don 2,
// Bubble Bobble 2, Captain Saver, The Jetsons, ...). The TC0190's bank
// registers plus an IRQ at $C000-$C003 and the mirroring at $E000, which a
// dump leaves alone; the dump lives in tc0190.nut beside this script.
dofile(mapper_dir + "tc0190.nut");
