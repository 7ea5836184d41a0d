// Mapper 69: Sunsoft FME-7, 5A and 5B.
//
// Write a command number (bits 0-3) to $8000, then its value to $A000:
//   0-7  the 1 KiB CHR banks at PPU $0000-$1C00
//   8    $6000-$7FFF: bits 0-5 a PRG ROM bank; bit 6 maps the PRG RAM
//        instead, bit 7 enables it
//   9    the 8 KiB PRG bank at $8000
// Battery RAM, where present, is 8 KiB at $6000-$7FFF.

const PRG_BANK = 0x2000;
const CHR_PASS = 0x2000;   // the eight 1 KiB banks at once

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0x8000, 9, 0xA000, bank);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local b = 0; b < chr_size / 0x400; b += 8) {
    cpu_write(d, 0x8000, 0, 0xA000, b, 0x8000, 1, 0xA000, b + 1,
                 0x8000, 2, 0xA000, b + 2, 0x8000, 3, 0xA000, b + 3);
    cpu_write(d, 0x8000, 4, 0xA000, b + 4, 0x8000, 5, 0xA000, b + 5,
                 0x8000, 6, 0xA000, b + 6, 0x8000, 7, 0xA000, b + 7);
    ppu_read(d, 0x0000, CHR_PASS);
  }
}

// Read RAM and Write RAM both call this; ram_read_write moves the bytes in
// the operation's direction. $6000 shows PRG ROM again afterwards.
function ram_dump(d, size, size_again) {
  cpu_write(d, 0x8000, 8, 0xA000, 0xC0);   // RAM mapped and enabled
  ram_read_write(d, 0x6000, 0x2000);
  cpu_write(d, 0x8000, 8, 0xA000, 0x00);
}
