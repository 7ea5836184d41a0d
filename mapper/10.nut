// Mapper 10: MMC4 (FxROM). 16 KiB PRG bank at $8000, the last 16 KiB fixed;
// the CHR latches are handled in mmc2_mmc4.nut.
// Battery RAM, where present, is 8 KiB at $6000-$7FFF, always enabled.

PRG_BANK_SIZE <- 0x4000;
dofile(mapper_dir + "mmc2_mmc4.nut");

// Read RAM and Write RAM both call this; ram_read_write moves the bytes in
// the operation's direction.
function ram_dump(d, size, size_again) {
  ram_read_write(d, 0x6000, 0x2000);
}
