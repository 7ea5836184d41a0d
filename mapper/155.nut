// Mapper 155: MMC1A (SKROM/SJROM boards of the first MMC1 revision).
//
// The registers are MMC1B's (see 1.nut); MMC1A only differs in bit 4 of the
// PRG bank register, which never disables its PRG RAM and, when set, changes
// the 16 KiB banking. Mapper 1's script keeps that bit clear, so it serves
// this chip unchanged.

dofile(mapper_dir + "1.nut");
