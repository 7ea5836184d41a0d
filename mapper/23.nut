// Mapper 23: Konami VRC2b and VRC4f (register lines A0, A1) and VRC4e (A2, A3).
// The banking is in vrc2_vrc4.nut; these are the board's register lines.

VRC_BIT0 <- 0x05;   // A0 | A2
VRC_BIT1 <- 0x0A;   // A1 | A3
VRC_CHR_SHIFT <- 0;
dofile(mapper_dir + "vrc2_vrc4.nut");
