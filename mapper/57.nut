// Mapper 57: GK-A multicarts (GK 47-in-1, 6-in-1, 54-in-1 and kin).
//
// Two registers, told apart by address bit 11:
//   $8000  [CH.. ..AA]  C: CHR layout (1: the 8 KiB CHR bank is H, then the
//                       three low bits of $8800), H: CHR bank bit 3
//   $8800  [PPPO MBbb]  P: 16 KiB PRG bank (O = 0: at $8000 and $C000),
//                       B, bb: CHR bank bits 0-2 in that layout
// No PRG RAM.

const PRG_BANK = 0x4000;
const CHR_BANK = 0x2000;

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0x8800, bank << 5);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local bank = 0; bank < chr_size / CHR_BANK; bank++) {
    cpu_write(d, 0x8000, 0x80 | ((bank & 8) << 3));
    cpu_write(d, 0x8800, bank & 7);
    ppu_read(d, 0x0000, CHR_BANK);
  }
}
