// Mapper 32: Irem G-101.
//
//   $8000  8 KiB PRG bank at $8000 (bits 0-4) in PRG mode 0
//   $9000  bit 1 the PRG mode (0: the bank register serves $8000)
//   $B000-$B007  the 1 KiB CHR banks at PPU $0000-$1C00
// No PRG RAM.

const PRG_BANK = 0x2000;
const CHR_PASS = 0x2000;   // the eight 1 KiB banks at once

function cpu_dump(d, prg_size, prg_size_again) {
  cpu_write(d, 0x9000, 0x00);
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0x8000, bank);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local b = 0; b < chr_size / 0x400; b += 8) {
    cpu_write(d, 0xB000, b, 0xB001, b + 1, 0xB002, b + 2, 0xB003, b + 3,
                 0xB004, b + 4, 0xB005, b + 5, 0xB006, b + 6, 0xB007, b + 7);
    ppu_read(d, 0x0000, CHR_PASS);
  }
}
