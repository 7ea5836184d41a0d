// Mapper 58: GK-B multicarts (Study & Game 32-in-1, 68-in-1 and kin).
//
// An address latch: a write anywhere in $8000-$FFFF keeps the address.
// With address bit 6 set (the NROM-128 layout) bits 0-2 select the 16 KiB
// PRG bank; bits 3-5 select the 8 KiB CHR bank. No PRG RAM.

const PRG_BANK = 0x4000;
const CHR_BANK = 0x2000;

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0x8040 | bank, 0);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local bank = 0; bank < chr_size / CHR_BANK; bank++) {
    cpu_write(d, 0x8000 | (bank << 3), 0);
    ppu_read(d, 0x0000, CHR_BANK);
  }
}
