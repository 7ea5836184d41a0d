// Mapper 9: MMC2 (PxROM). 8 KiB PRG bank at $8000, the last three 8 KiB
// fixed; the CHR latches are handled in mmc2_mmc4.nut. No PRG RAM.

PRG_BANK_SIZE <- 0x2000;
dofile(mapper_dir + "mmc2_mmc4.nut");
