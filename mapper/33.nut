// Mapper 33: Taito TC0190. The bank registers and the dump live in
// tc0190.nut beside this script, shared with mapper 48.
dofile(mapper_dir + "tc0190.nut");
