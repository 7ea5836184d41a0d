// Mapper 4: MMC3 (TxROM boards). The registers and the dumps are in
// mmc3.nut.
//
// Battery RAM, where present, is 8 KiB at $6000-$7FFF.

dofile(mapper_dir + "mmc3.nut");

// Read RAM and Write RAM both call this; ram_read_write moves the bytes in
// the operation's direction. The size argument (the PRG size) is not needed.
function ram_dump(d, size, size_again) {
  mmc3_ram_enable(d);
  ram_read_write(d, 0x6000, 0x2000);
}
