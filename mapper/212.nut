// Mapper 212: HiK 300-in-1.
//
// An address latch: a write anywhere in $8000-$FFFF keeps the address.
// Address bits 0-2 select the 16 KiB PRG bank at $8000 (and $C000) and the
// 8 KiB CHR bank; with bit 14 clear the PRG banks are 16 KiB. No PRG RAM.

const PRG_BANK = 0x4000;
const CHR_BANK = 0x2000;

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0x8000 | bank, 0);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local bank = 0; bank < chr_size / CHR_BANK; bank++) {
    cpu_write(d, 0x8000 | bank, 0);
    ppu_read(d, 0x0000, CHR_BANK);
  }
}
