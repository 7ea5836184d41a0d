// Mapper 7: AxROM (ANROM, AMROM, AOROM).
//
// One register anywhere in $8000-$FFFF: bits 0-2 select the 32 KiB PRG
// bank seen at $8000-$FFFF, bit 4 the one-screen nametable. The CHR is
// 8 KiB of RAM and there is no battery RAM.

const PRG_BANK = 0x8000;

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0x8000, bank);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}
