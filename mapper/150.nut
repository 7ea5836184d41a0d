// Mapper 150: Sachen SA-015 / SA-630 ("74LS374N").
//
// Eight registers behind an index: write the register number to $4100,
// then its value to $4101.
//   R5 bits 0-1  the 32 KiB PRG bank at $8000-$FFFF
//   R2 bit 0, R4 bit 0, R6 bits 0-1  the 8 KiB CHR bank (bit 3, bit 2,
//                bits 1-0)
// No PRG RAM.

const PRG_BANK = 0x8000;
const CHR_BANK = 0x2000;

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0x4100, 5, 0x4101, bank);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local bank = 0; bank < chr_size / CHR_BANK; bank++) {
    cpu_write(d, 0x4100, 2, 0x4101, bank >> 3, 0x4100, 4, 0x4101, (bank >> 2) & 1,
                 0x4100, 6, 0x4101, bank & 3);
    ppu_read(d, 0x0000, CHR_BANK);
  }
}
