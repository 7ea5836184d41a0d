// Mapper 5: MMC5 (ExROM boards).
//
//   $5100  PRG mode; 3 gives four 8 KiB windows
//   $5114  8 KiB bank at $8000 in mode 3, bit 7 set for ROM (bits 0-6 the
//          bank)
//   $5101  CHR mode; 3 gives eight 1 KiB windows
//   $5120-$5127  the 1 KiB CHR banks at PPU $0000-$1C00 (low 8 bits)
//   $5130  the upper 2 bits of the CHR bank numbers written after it
//   $5102 = 2 and $5103 = 1 allow PRG RAM writes; $5113 the RAM bank at
//          $6000
// Battery RAM: the first 8 KiB of PRG RAM (EKROM; the battery half of
// ETROM). The 32 KiB of EWROM boards is not covered.

const PRG_BANK = 0x2000;
const CHR_PASS = 0x2000;   // the eight 1 KiB banks at once

function cpu_dump(d, prg_size, prg_size_again) {
  cpu_write(d, 0x5100, 3);
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0x5114, 0x80 | bank);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  cpu_write(d, 0x5101, 3);
  for (local b = 0; b < chr_size / 0x400; b += 8) {
    // Set A is the one the PPU sees outside rendering once written last.
    cpu_write(d, 0x5130, b >> 8,
                 0x5120, b & 0xFF, 0x5121, (b + 1) & 0xFF, 0x5122, (b + 2) & 0xFF, 0x5123, (b + 3) & 0xFF,
                 0x5124, (b + 4) & 0xFF, 0x5125, (b + 5) & 0xFF, 0x5126, (b + 6) & 0xFF, 0x5127, (b + 7) & 0xFF);
    ppu_read(d, 0x0000, CHR_PASS);
  }
}

// Read RAM and Write RAM both call this; ram_read_write moves the bytes in
// the operation's direction. $5113 picks the 8 KiB bank at $6000; its bit 2
// selects the RAM chip. The RAM size chosen (ram_size) says which banks
// hold the save: 8K one chip (EKROM; ETROM's battery chip is the first),
// 16K two 8 KiB chips (banks 0 and 4), 32K one chip (EWROM, banks 0-3).
// Writes are locked again afterwards.
function ram_dump(d, size, size_again) {
  local banks = ram_size == 0x4000 ? [0, 4] : ram_size == 0x8000 ? [0, 1, 2, 3] : [0];
  cpu_write(d, 0x5102, 2, 0x5103, 1);
  foreach (bank in banks) {
    cpu_write(d, 0x5113, bank);
    ram_read_write(d, 0x6000, 0x2000);
  }
  cpu_write(d, 0x5102, 0, 0x5103, 0, 0x5113, 0);
}
