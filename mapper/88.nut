// Mapper 88: Namco 108 with CHR A16 from PPU A12 (Namcot 3433/3443 boards), up to 128 KiB CHR.
// The banking is in namco108.nut. No PRG RAM.

dofile(mapper_dir + "namco108.nut");
