// Mapper 90: J.Y. Company ASIC boards (Tekken 2, Mortal Kombat 2, Super
// Mario World and other Hummer Team games).
//
//   $8003  PRG bank 3: with mode bit 2 set and the 32 KiB PRG mode, the
//          32 KiB bank at $8000 (four bits inside the 512 KiB outer bank)
//   $9000, $A000  CHR bank 0, low and high byte: in the 8 KiB CHR mode, the
//          8 KiB bank at PPU $0000
//   $D000  mode: $04 = 32 KiB PRG selected by $8003, 8 KiB CHR
//   $D003  outer banks: bits 1-2 the 512 KiB PRG bank; bit 5 lets the CHR
//          bank numbers reach the whole CHR ROM
// The board has no PRG RAM.

const PRG_BLOCK = 0x8000;
const CHR_BANK = 0x2000;

function cpu_dump(d, prg_size, prg_size_again) {
  cpu_write(d, 0xD000, 0x04);
  for (local block = 0; block < prg_size / PRG_BLOCK; block++) {
    cpu_write(d, 0xD003, 0x20 | ((block >> 4) << 1), 0x8003, block & 0x0F);
    cpu_read(d, 0x8000, PRG_BLOCK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  cpu_write(d, 0xD000, 0x04, 0xD003, 0x20);
  for (local bank = 0; bank < chr_size / CHR_BANK; bank++) {
    cpu_write(d, 0x9000, bank & 0xFF, 0xA000, bank >> 8);
    ppu_read(d, 0x0000, CHR_BANK);
  }
}
