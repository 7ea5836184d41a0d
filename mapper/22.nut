// Mapper 22: Konami VRC2a (register lines A1, A0; CHR bank numbers written doubled).
// The banking is in vrc2_vrc4.nut; these are the board's register lines.

VRC_BIT0 <- 0x02;   // A1
VRC_BIT1 <- 0x01;   // A0
VRC_CHR_SHIFT <- 1;
dofile(mapper_dir + "vrc2_vrc4.nut");
