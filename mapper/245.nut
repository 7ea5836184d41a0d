// Mapper 245: Waixing H / F003 (Dragon Quest VII and other Waixing
// translations).
//
// An MMC3 (mmc3.nut) whose CHR register bit 1 drives PRG A19: the register
// that serves the PPU address on the bus picks the 512 KiB half of the PRG.
// Setting R0 and R1 alike makes the choice whatever that address is (CHR
// inversion stays off). The MMC3's own PRG banks reach 512 KiB.
// Most of these boards have 8 KiB of CHR RAM (nothing to dump); those with
// CHR ROM bank it as a plain MMC3 (ppu_dump of mmc3.nut).
//
// Battery RAM is 8 KiB at $6000-$7FFF behind the MMC3's RAM enable.

dofile(mapper_dir + "mmc3.nut");

const HALF_BANKS = 64;   // 8 KiB banks in 512 KiB

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / MMC3_PRG_BANK; bank++) {
    if (bank % HALF_BANKS == 0) {
      local a19 = (bank / HALF_BANKS) * 2;
      mmc3_set(d, 0, a19);
      mmc3_set(d, 1, a19);
    }
    mmc3_set(d, 6, bank % HALF_BANKS);
    cpu_read(d, 0x8000, MMC3_PRG_BANK);
  }
}

// Read RAM and Write RAM both call this; ram_read_write moves the bytes in
// the operation's direction. The size argument (the PRG size) is not needed.
function ram_dump(d, size, size_again) {
  mmc3_ram_enable(d);
  ram_read_write(d, 0x6000, 0x2000);
}
