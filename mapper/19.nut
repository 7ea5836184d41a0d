// Mapper 19: Namco 129 / 163.
//
// Each register covers $800 bytes:
//   $8000, $8800, ... $B800  the 1 KiB CHR banks at PPU $0000 ... $1C00;
//          banks $E0-$FF mean the console's nametable RAM unless $E800
//          bits 6 (PPU $0000-$0FFF) and 7 ($1000-$1FFF) are set
//   $E000  8 KiB PRG bank at $8000 (bits 0-5; bit 6 turns the sound off)
//   $E800  bits 6-7 as above
//   $F800  bits 0-6 the address of the chip's 128-byte RAM that the data
//          port $4800-$4FFF reads or writes, bit 7 steps it on after each
//          access; also the PRG RAM write protection: bits 4-7 = 0100 allow
//          writes, bits 0-3 then protect the 2 KiB quarters of $6000-$7FFF
// The save is either the chip's own 128 bytes (cartridges with a battery but
// no PRG RAM) or 8 KiB of PRG RAM at $6000-$7FFF; the RAM size chosen says
// which.

const PRG_BANK = 0x2000;
const CHR_PASS = 0x2000;   // the eight 1 KiB banks at once

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0xE000, 0x40 | bank);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  cpu_write(d, 0xE800, 0xC0);   // banks $E0-$FF are CHR ROM too
  for (local b = 0; b < chr_size / 0x400; b += 8) {
    cpu_write(d, 0x8000, b, 0x8800, b + 1, 0x9000, b + 2, 0x9800, b + 3,
                 0xA000, b + 4, 0xA800, b + 5, 0xB000, b + 6, 0xB800, b + 7);
    ppu_read(d, 0x0000, CHR_PASS);
  }
}

// Read RAM and Write RAM both call this; ram_read_write moves the bytes in
// the operation's direction. For the chip's RAM the port starts at address 0
// and steps on with each of the 128 accesses; $F800 is cleared afterwards,
// which also write-protects the PRG RAM again.
function ram_dump(d, size, size_again) {
  if (ram_size == 0x80) {
    cpu_write(d, 0xF800, 0x80);   // address 0, stepping on
    ram_read_write(d, 0x4800, 0x80);
  } else {
    cpu_write(d, 0xF800, 0x40);   // writes allowed in all four quarters
    ram_read_write(d, 0x6000, 0x2000);
  }
  cpu_write(d, 0xF800, 0x00);
}
