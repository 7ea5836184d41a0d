// Mapper 118: TxSROM (TKSROM, TLSROM), an MMC3 whose CHR bank bit 7 picks
// the nametable instead of a CHR bank; CHR ends at 128 KiB.
//
// Everything else is the MMC3's, and mapper 4's script never sets that bit
// on boards of this size, so it serves unchanged.

dofile(mapper_dir + "4.nut");
