// Mapper 21: Konami VRC4a (register lines A1, A2) and VRC4c (A6, A7).
// The banking is in vrc2_vrc4.nut; these are the board's register lines.

VRC_BIT0 <- 0x42;   // A1 | A6
VRC_BIT1 <- 0x84;   // A2 | A7
VRC_CHR_SHIFT <- 0;
dofile(mapper_dir + "vrc2_vrc4.nut");
