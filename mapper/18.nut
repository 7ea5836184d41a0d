// Mapper 18: Jaleco SS 88006.
//
// The chip takes 4 data bits, so every bank number is written as a low
// nibble at the even address of a pair and a high nibble at the next one:
//   $8000/$8001  8 KiB PRG bank at $8000 (6 bits)
//   $9002        PRG RAM: bit 0 enables the chip, bit 1 allows writes
//   $A000/$A001  1 KiB CHR bank 0 at PPU $0000, $A002/$A003 bank 1,
//   $B000-$D003  banks 2 to 7 the same way
// Battery RAM, where present, is 8 KiB at $6000-$7FFF.

const PRG_BANK = 0x2000;
const CHR_PASS = 0x2000;   // the eight 1 KiB banks at once

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0x8000, bank & 0x0F, 0x8001, bank >> 4);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local first = 0; first < chr_size / 0x400; first += 8) {
    // Banks 0-3 through $A000-$B003, banks 4-7 through $C000-$D003.
    foreach (half in [0, 4]) {
      local group = 0xA000 + half / 2 * 0x1000;
      local b0 = first + half, b1 = first + half + 1, b2 = first + half + 2, b3 = first + half + 3;
      cpu_write(d, group, b0 & 0x0F, group + 1, b0 >> 4, group + 2, b1 & 0x0F, group + 3, b1 >> 4,
                   group + 0x1000, b2 & 0x0F, group + 0x1001, b2 >> 4, group + 0x1002, b3 & 0x0F, group + 0x1003, b3 >> 4);
    }
    ppu_read(d, 0x0000, CHR_PASS);
  }
}

// Read RAM and Write RAM both call this; ram_read_write moves the bytes in
// the operation's direction. The RAM is switched off again afterwards, so
// nothing reaches it while the cartridge is pulled.
function ram_dump(d, size, size_again) {
  cpu_write(d, 0x9002, 0x03);   // enabled, writes allowed
  ram_read_write(d, 0x6000, 0x2000);
  cpu_write(d, 0x9002, 0x00);
}
