// Mapper 4: MMC3 (TxROM boards).
//
// The entry points are the MMC3's own, in mmc3.nut.
dofile(mapper_dir + "mmc3.nut");
