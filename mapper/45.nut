// Mapper 45: GA23C MMC3 multicarts (HiK 8-in-1, Super 4-in-1, ...).
//
// An MMC3 (see 4.nut) whose banks four outer registers cut down and move.
// Four writes to $6000 load them in turn:
//   #0  CHR-OR, 1 KiB bank bits 0-7
//   #1  PRG-OR, 8 KiB bank bits 0-7
//   #2  bits 0-3 how many MMC3 CHR bank bits pass ($A: three, 8 KiB);
//       bits 4-7 CHR-OR bits 8-11, bits 6-7 also PRG-OR bits 8-9
//   #3  bits 0-5 the inverted PRG-AND ($3C: two MMC3 bits pass, 32 KiB);
//       bit 6 locks the registers (never set here)
// The script always writes all four, so the counter stays in step.
// With MMC3 R6 = 0 and R7 = 1, $8000-$FFFF shows the four 8 KiB banks of
// a 32 KiB block in order; with R0-R5 = 0, 2, 4-7, PPU $0000-$1FFF shows
// the eight 1 KiB banks of an 8 KiB block.

const PRG_BLOCK = 0x8000;
const CHR_BLOCK = 0x2000;

function outer(d, chr_or, prg_or) {
  cpu_write(d, 0x6000, chr_or & 0xFF, 0x6000, prg_or & 0xFF,
               0x6000, 0x0A | (((chr_or >> 8) & 0x0F) << 4) | (((prg_or >> 8) & 3) << 6),
               0x6000, 0x3C);
}

function cpu_dump(d, prg_size, prg_size_again) {
  cpu_write(d, 0x8000, 6, 0x8001, 0, 0x8000, 7, 0x8001, 1);
  for (local block = 0; block < prg_size / PRG_BLOCK; block++) {
    local bank = block * 4;
    outer(d, 0, bank);
    cpu_read(d, 0x8000, PRG_BLOCK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  cpu_write(d, 0x8000, 0, 0x8001, 0, 0x8000, 1, 0x8001, 2, 0x8000, 2, 0x8001, 4,
               0x8000, 3, 0x8001, 5, 0x8000, 4, 0x8001, 6);
  cpu_write(d, 0x8000, 5, 0x8001, 7);
  for (local block = 0; block < chr_size / CHR_BLOCK; block++) {
    outer(d, block * 8, 0);
    ppu_read(d, 0x0000, CHR_BLOCK);
  }
}
