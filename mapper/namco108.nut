// Namco 108 family, shared by 88.nut and 206.nut.
//
// Registers only in $8000-$9FFF, by address bit 0:
//   $8000  bank select: bits 0-2 pick R0-R7
//   $8001  bank data
//   R0, R1  2 KiB CHR at PPU $0000/$0800 (1 KiB units, bit 0 ignored)
//   R2-R5   1 KiB CHR at PPU $1000-$1C00
//   R6, R7  8 KiB PRG at $8000/$A000; $C000-$FFFF holds the last 16 KiB
//
// Mapper 88 boards take CHR A16 from PPU A12, so the first 64 KiB of CHR
// only shows through R0/R1 and the second 64 KiB only through R2-R5. Reading
// the first 64 KiB through R0/R1 and the rest through R2-R5 serves both.

const PRG_BANK = 0x2000;   // 8 KiB through R6
const CHR_PASS = 0x1000;   // 4 KiB: R0 and R1, or R2 to R5

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0x8000, 6, 0x8001, bank);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local unit = 0; unit < chr_size / 0x400; unit += 4) {
    if (unit < 64) {
      cpu_write(d, 0x8000, 0, 0x8001, unit, 0x8000, 1, 0x8001, unit + 2);
      ppu_read(d, 0x0000, CHR_PASS);
    } else {
      cpu_write(d, 0x8000, 2, 0x8001, unit, 0x8000, 3, 0x8001, unit + 1,
                   0x8000, 4, 0x8001, unit + 2, 0x8000, 5, 0x8001, unit + 3);
      ppu_read(d, 0x1000, CHR_PASS);
    }
  }
}
