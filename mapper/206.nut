// Mapper 206: Namco 108 / 109 / 118 / 119 (DxROM, Namcot 34xx, Tengen 800002/800004).
// The banking is in namco108.nut. No PRG RAM.

dofile(mapper_dir + "namco108.nut");
