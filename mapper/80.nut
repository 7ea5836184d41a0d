// Mapper 80: Taito X1-005.
//
// The registers sit at $7EF0-$7EFF:
//   $7EF2-$7EF5  the 1 KiB CHR banks at PPU $1000-$1C00
//   $7EF8        $A3 enables the chip's 128-byte RAM, anything else
//                disables it
//   $7EFA        the 8 KiB PRG bank at $8000
// The battery RAM of these boards is that 128-byte RAM inside the mapper
// chip, at $7F00-$7F7F.

const PRG_BANK = 0x2000;
const CHR_PASS = 0x1000;   // the four 1 KiB banks at $1000

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0x7EFA, bank);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local b = 0; b < chr_size / 0x400; b += 4) {
    cpu_write(d, 0x7EF2, b, 0x7EF3, b + 1, 0x7EF4, b + 2, 0x7EF5, b + 3);
    ppu_read(d, 0x1000, CHR_PASS);
  }
}

// Read RAM and Write RAM both call this; ram_read_write moves the bytes in
// the operation's direction. The RAM is locked again afterwards.
function ram_dump(d, size, size_again) {
  cpu_write(d, 0x7EF8, 0xA3);
  ram_read_write(d, 0x7F00, 0x80);
  cpu_write(d, 0x7EF8, 0x00);
}
