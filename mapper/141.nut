// Mapper 141: Sachen 8259A (SA-009 and kin).
//
// Eight registers behind an index: write the register number to $4100,
// then its value to $4101.
//   R5            the 32 KiB PRG bank at $8000-$FFFF
//   R0-R3         low three bits of the 2 KiB CHR banks at PPU $0000,
//                 $0800, $1000, $1800; the board appends the window's bit 0,
//                 so R0 = R1 = b shows 2 KiB units 2b and 2b + 1
//   R4            the CHR banks' bits 3-5
//   R7 bit 0      simple mode (kept clear here)
// No PRG RAM.

const PRG_BANK = 0x8000;
const CHR_PASS = 0x2000;   // four 2 KiB windows at once

function set(d, register, value) {
  cpu_write(d, 0x4100, register, 0x4101, value);
}

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    set(d, 5, bank);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  set(d, 7, 0);
  for (local pass = 0; pass < chr_size / CHR_PASS; pass++) {
    local b = pass * 2;   // two banks, four 2 KiB units, per pass
    set(d, 4, b >> 3);
    set(d, 0, b & 7);
    set(d, 1, b & 7);
    set(d, 2, (b + 1) & 7);
    set(d, 3, (b + 1) & 7);
    ppu_read(d, 0x0000, CHR_PASS);
  }
}
