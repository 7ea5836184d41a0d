// Mapper 163: Nanjing FC-001.
//
// Registers in $5000-$5FFF:
//   $5000  bits 0-3: PRG A18-A15 of the 32 KiB bank at $8000-$FFFF; bit 7
//          turns on the automatic CHR RAM switch (kept clear here)
//   $5200  bits 0-1: PRG A20-A19
// $5100 and $5300 belong to the games' protection check and are not
// written. CHR is 8 KiB of RAM (nothing to dump).
//
// Battery RAM is 8 KiB at $6000-$7FFF, always enabled.

const PRG_BANK = 0x8000;

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0x5200, bank >> 4, 0x5000, bank & 0x0F);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

// Read RAM and Write RAM both call this; ram_read_write moves the bytes in
// the operation's direction. The size argument (the PRG size) is not needed.
function ram_dump(d, size, size_again) {
  ram_read_write(d, 0x6000, 0x2000);
}
