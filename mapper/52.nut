// Mapper 52: Realtec 8213 and kin (Gold 7-in-1 and other MMC3 multicarts).
//
// An MMC3 (mmc3.nut) with an outer bank register at $6000-$7FFF, which
// answers only while the MMC3's PRG RAM is enabled and writable ($A001 =
// $80), so the script writes $A001 first every time:
//   bits 0-1 PRG A17, A18; bit 2 PRG and CHR A19; bit 3 set: 128 KiB PRG
//   blocks (the MMC3 gives A13-A16); bits 4-5 CHR A17, A18; bit 6 set:
//   128 KiB CHR blocks; bit 7 would lock the register (never set here)
// The script walks the 128 KiB blocks: R6 reads the 8 KiB banks of a PRG
// block at $8000, R0 the 2 KiB banks of a CHR block at PPU $0000.

dofile(mapper_dir + "mmc3.nut");

function outer(d, value) {
  cpu_write(d, 0xA001, 0x80, 0x6000, value);
}

function cpu_dump(d, prg_size, prg_size_again) {
  for (local block = 0; block < prg_size / 0x20000; block++) {
    outer(d, 0x48 | (block & 7));
    for (local bank = 0; bank < 16; bank++) {
      cpu_write(d, 0x8000, 6, 0x8001, bank);
      cpu_read(d, 0x8000, 0x2000);
    }
  }
  if (prg_size < 0x20000) {  // a smaller chip: the first block, cut short
    outer(d, 0x48);
    for (local bank = 0; bank < prg_size / 0x2000; bank++) {
      cpu_write(d, 0x8000, 6, 0x8001, bank);
      cpu_read(d, 0x8000, 0x2000);
    }
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  local blocks = chr_size / 0x20000;
  for (local block = 0; block < (blocks > 0 ? blocks : 1); block++) {
    outer(d, 0x48 | ((block & 1) << 4) | ((block & 2) << 4) | ((block & 4)));
    for (local pair = 0; pair < (blocks > 0 ? 64 : chr_size / 0x800); pair++) {
      mmc3_chr_2k(d, pair * 2);
      ppu_read(d, 0x0000, 0x800);
    }
  }
}
