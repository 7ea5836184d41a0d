// Mapper 215: Sugar Softec / SuperGame 8237 and 8237A (Boogerman,
// Earthworm Jim 2, Mortal Kombat 3, Pocahontas 2 and their multicarts).
//
// An MMC3 (mmc3.nut) behind three registers of its own:
//   $5007  scrambling of the MMC3 registers; 0 leaves them where mmc3.nut
//          expects them
//   $5000  0: PRG and CHR banks from the MMC3, 256 KiB outer banks
//   $5001  the 256 KiB outer banks: PRG A18-A19 in bits 0-1 on both chips
//          (8237A: A20 in bit 3); CHR A18-A19 in bits 2-3 on the 8237, CHR
//          A18-A20 in bits 1-3 on the 8237A
// The two chips cannot be told apart by reading the cartridge. The 8237
// reaches 1 MiB of PRG, so a PRG above 1 MiB is taken for an 8237A; CHR up
// to 256 KiB needs no outer bank and dumps the same on both. No PRG RAM.

dofile(mapper_dir + "mmc3.nut");
delete ::ram_dump;  // no PRG RAM on this board

const SG_OUTER = 0x40000;   // 256 KiB
chr_outer_shift <- 2;       // the 8237's CHR bits; cpu_dump decides

function sg_registers(d, outer) {
  cpu_write(d, 0x5007, 0, 0x5000, 0, 0x5001, outer);
}

function cpu_dump(d, prg_size, prg_size_again) {
  if (prg_size > 0x100000) chr_outer_shift = 1;
  for (local bank = 0; bank < prg_size / MMC3_PRG_BANK; bank++) {
    local outer = bank / (SG_OUTER / MMC3_PRG_BANK);
    sg_registers(d, (outer & 3) | ((outer & 4) << 1));
    mmc3_set(d, 6, bank % (SG_OUTER / MMC3_PRG_BANK));
    cpu_read(d, 0x8000, MMC3_PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local bank = 0; bank < chr_size / MMC3_CHR_BANK; bank++) {
    local outer = bank / (SG_OUTER / MMC3_CHR_BANK);
    sg_registers(d, outer << chr_outer_shift);
    mmc3_set(d, 0, (bank % (SG_OUTER / MMC3_CHR_BANK)) * 2);
    ppu_read(d, 0x0000, MMC3_CHR_BANK);
  }
}
