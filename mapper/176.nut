// Mapper 176: FK23C / FK23CA MMC3 multicarts and Waixing's re-releases on
// the same chip.
//
// An MMC3 (see 4.nut) with outer registers at $5000-$5FFF. Which address
// bit must be set for them to answer is a solder pad on the board; $5FFx
// has them all set, so it reaches the registers on every board:
//   $5FF0  mode: bits 0-2 PRG mode (4: NROM-256, one 32 KiB bank at
//          $8000); bit 6 NROM/CNROM CHR mode (one 8 KiB bank at $0000)
//   $5FF1  PRG base in 16 KiB units (NROM-256: the 32 KiB bank times 2)
//   $5FF2  CHR base in 8 KiB units, ORed with the CNROM latch
// In CNROM CHR mode a write to $8000 loads the CNROM latch instead of the
// MMC3, so the script clears it before reading CHR.
//
// Battery RAM, where present, is 8 KiB at $6000-$7FFF behind the MMC3's
// $A001 enable.

const PRG_BLOCK = 0x8000;
const CHR_BANK = 0x2000;

function cpu_dump(d, prg_size, prg_size_again) {
  cpu_write(d, 0x5FF0, 0x04);
  for (local block = 0; block < prg_size / PRG_BLOCK; block++) {
    cpu_write(d, 0x5FF1, block * 2);
    cpu_read(d, 0x8000, PRG_BLOCK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  cpu_write(d, 0x5FF0, 0x44, 0x8000, 0x00);
  for (local bank = 0; bank < chr_size / CHR_BANK; bank++) {
    cpu_write(d, 0x5FF2, bank);
    ppu_read(d, 0x0000, CHR_BANK);
  }
}

function ram_dump(d, size, size_again) {
  cpu_write(d, 0xA001, 0x80);  // RAM enabled, writes allowed
  ram_read_write(d, 0x6000, 0x2000);
}
