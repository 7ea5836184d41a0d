// Mapper 7: AxROM (ANROM, AMROM, AOROM).
//
// One register anywhere in $8000-$FFFF: bits 0-2 select the 32 KiB PRG
// bank seen at $8000-$FFFF, bit 4 the one-screen nametable. The CHR is
// 8 KiB of RAM; boards with battery RAM have 8 KiB of it at $6000-$7FFF.

const PRG_BANK = 0x8000;

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0x8000, bank);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

// Read RAM and Write RAM both call this; ram_read_write moves the bytes in
// the operation's direction. Boards of this kind that carry battery RAM
// have 8 KiB of it at $6000-$7FFF, always enabled. The size argument (the
// PRG size) is not needed.
function ram_dump(d, size, size_again) {
  ram_read_write(d, 0x6000, 0x2000);
}
