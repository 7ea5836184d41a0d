// Mapper 25: Konami VRC2c and VRC4b (register lines A1, A0) and VRC4d (A3, A2).
// The banking is in vrc2_vrc4.nut; these are the board's register lines.

VRC_BIT0 <- 0x0A;   // A1 | A3
VRC_BIT1 <- 0x05;   // A0 | A2
VRC_CHR_SHIFT <- 0;
dofile(mapper_dir + "vrc2_vrc4.nut");
