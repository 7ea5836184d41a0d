// Mapper 210: Namco 175 and Namco 340.
//
// Each register covers $800 bytes:
//   $8000, $8800, ... $B800  the 1 KiB CHR banks at PPU $0000, $0400, ... $1C00
//   $C000  Namco 175: bit 0 enables the PRG RAM
//   $E000  8 KiB PRG bank at $8000 (bits 0-5; on the 340 bits 6-7 set the
//          mirroring)
// Battery RAM (Namco 175 boards only) is 2 KiB at $6000, mirrored up to $7FFF.

const PRG_BANK = 0x2000;
const CHR_PASS = 0x2000;   // the eight 1 KiB banks at once

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0xE000, bank);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local b = 0; b < chr_size / 0x400; b += 8) {
    cpu_write(d, 0x8000, b, 0x8800, b + 1, 0x9000, b + 2, 0x9800, b + 3,
                 0xA000, b + 4, 0xA800, b + 5, 0xB000, b + 6, 0xB800, b + 7);
    ppu_read(d, 0x0000, CHR_PASS);
  }
}

// Read RAM and Write RAM both call this; ram_read_write moves the bytes in
// the operation's direction. The RAM is switched off again afterwards.
function ram_dump(d, size, size_again) {
  cpu_write(d, 0xC000, 0x01);
  ram_read_write(d, 0x6000, 0x0800);
  cpu_write(d, 0xC000, 0x00);
}
