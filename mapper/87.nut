// Mapper 87: 74x139/74 boards (Jaleco JF-xx, Konami, Taito).
//
// A latch at $6000-$7FFF selects the 8 KiB CHR bank from two data bits that
// the board swaps: CHR bank bit 0 comes from D1, bit 1 from D0. PRG (16 or
// 32 KiB) is not banked. No PRG RAM.

const CHR_BANK = 0x2000;

function cpu_dump(d, prg_size, prg_size_again) {
  cpu_read(d, 0x8000, prg_size);
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local bank = 0; bank < chr_size / CHR_BANK; bank++) {
    cpu_write(d, 0x6000, ((bank & 1) << 1) | ((bank >> 1) & 1));
    ppu_read(d, 0x0000, CHR_BANK);
  }
}
