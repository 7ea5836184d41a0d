// Mapper 16: Bandai FCG-1/2 and LZ93D50.
//
// The same registers sit at $6000-$600F on FCG-1/2 boards and at
// $8000-$800F on LZ93D50 boards; each value is written to both, and each
// board ignores the range it does not decode:
//   $x000-$x007  the 1 KiB CHR banks at PPU $0000-$1C00
//   $x008        the 16 KiB PRG bank at $8000; $C000 holds the last bank
// The 24C02 EEPROM saves of LZ93D50 boards are not read or written by this
// script (no ram_dump).

const PRG_BANK = 0x4000;
const CHR_PASS = 0x2000;   // the eight 1 KiB banks at once

function fcg_write(d, register, value) {
  cpu_write(d, 0x6000 + register, value, 0x8000 + register, value);
}

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    fcg_write(d, 8, bank);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local b = 0; b < chr_size / 0x400; b += 8) {
    cpu_write(d, 0x6000, b, 0x6001, b + 1, 0x6002, b + 2, 0x6003, b + 3,
                 0x6004, b + 4, 0x6005, b + 5, 0x6006, b + 6, 0x6007, b + 7);
    cpu_write(d, 0x8000, b, 0x8001, b + 1, 0x8002, b + 2, 0x8003, b + 3,
                 0x8004, b + 4, 0x8005, b + 5, 0x8006, b + 6, 0x8007, b + 7);
    ppu_read(d, 0x0000, CHR_PASS);
  }
}
