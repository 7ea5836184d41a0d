// Mapper 121: Kay / Kasheng A9711 and A9713 (The Panda Prince, Street
// Fighter Zero 2 '97, Ultimate Mortal Kombat 3, Super 3-in-1 and kin).
//
// An MMC3 (mmc3.nut, whose RAM entry point this script keeps) with a
// protection register at $5000-$5FFF that the dump leaves alone, and:
//   A9713 (512 KiB PRG): $5180 bit 7 picks the 256 KiB outer bank of PRG
//     and CHR; the script walks both.
//   A9711 (the others): CHR A18 follows PPU A12, so a 512 KiB CHR ROM shows
//     its first 256 KiB in the pattern table at $0000 and its second at
//     $1000. The script sets the MMC3's CHR inversion (bank select bit 7):
//     the 1 KiB bank R2 then serves $0000 and the 2 KiB bank R0 $1000. (An
//     older account of the board, which an emulator follows, has CHR A18
//     inverted while bit 7 is clear; with it set, both agree.)

dofile(mapper_dir + "mmc3.nut");

function outer(d, block) {
  cpu_write(d, 0x5180, block << 7);
}

function cpu_dump(d, prg_size, prg_size_again) {
  local blocks = prg_size > 0x40000 ? prg_size / 0x40000 : 1;
  local banks = prg_size > 0x40000 ? 32 : prg_size / 0x2000;
  for (local block = 0; block < blocks; block++) {
    if (prg_size > 0x40000) outer(d, block);
    for (local bank = 0; bank < banks; bank++) {
      cpu_write(d, 0x8000, 6, 0x8001, bank);
      cpu_read(d, 0x8000, 0x2000);
    }
  }
}

// Both boards show the first 256 KiB of a 512 KiB CHR ROM at $0000 with
// the outer bank 0 and the second at $1000 with the outer bank 1.
function ppu_dump(d, chr_size, chr_size_again) {
  outer(d, 0);
  for (local bank = 0; bank < (chr_size < 0x40000 ? chr_size : 0x40000) / 0x400; bank++) {
    cpu_write(d, 0x8000, 0x82, 0x8001, bank);  // R2, 1 KiB at $0000
    ppu_read(d, 0x0000, 0x400);
  }
  if (chr_size <= 0x40000) return;
  outer(d, 1);
  for (local bank = 0; bank < 0x100; bank += 2) {
    cpu_write(d, 0x8000, 0x80, 0x8001, bank);  // R0, 2 KiB at $1000
    ppu_read(d, 0x1000, 0x800);
  }
}
