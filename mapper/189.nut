// Mapper 189: TXC TW (Thunder Warrior, Master Fighter II/III and kin).
//
// An MMC3 (mmc3.nut) whose PRG registers are unused: a latch written at
// $4120 (the boards decode $4120-$7FFF) selects the 32 KiB PRG bank at
// $8000-$FFFF. Some boards take the bank from the value's low nibble, some
// from its high nibble; the bank number written in both nibbles suits
// every one. CHR is the MMC3's (ppu_dump of mmc3.nut). No PRG RAM: the
// latch overlays $6000-$7FFF.

dofile(mapper_dir + "mmc3.nut");
delete ::ram_dump;  // no PRG RAM on this board

const TW_PRG_BANK = 0x8000;

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / TW_PRG_BANK; bank++) {
    cpu_write(d, 0x4120, bank * 0x11);
    cpu_read(d, 0x8000, TW_PRG_BANK);
  }
}
