// Mapper 64: Tengen RAMBO-1.
//
//   $8000 (even)  bank select: bits 0-3 the register the next $8001 write
//                 sets; bits 5-7 the CHR and PRG modes (kept 0 here)
//   $8001 (odd)   bank data
//   R6       8 KiB PRG bank at $8000
//   R2-R5    1 KiB CHR banks at PPU $1000-$1C00
// No PRG RAM.

const PRG_BANK = 0x2000;
const CHR_PASS = 0x1000;   // R2 to R5

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0x8000, 6, 0x8001, bank);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local b = 0; b < chr_size / 0x400; b += 4) {
    cpu_write(d, 0x8000, 2, 0x8001, b, 0x8000, 3, 0x8001, b + 1,
                 0x8000, 4, 0x8001, b + 2, 0x8000, 5, 0x8001, b + 3);
    ppu_read(d, 0x1000, CHR_PASS);
  }
}
