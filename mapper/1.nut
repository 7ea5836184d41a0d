// Mapper 1: MMC1 (SxROM boards).
//
// The MMC1 takes its registers one bit at a time: five writes of bit 0 to
// anywhere in the register's range shift a 5-bit value in, and a write with
// bit 7 set resets the shift register.
//
//   $8000-$9FFF  control: mirroring, PRG mode (bits 2-3), CHR mode (bit 4)
//   $A000-$BFFF  CHR bank 0 (4 KiB at PPU $0000); on 512 KiB boards bit 4
//                also selects the 256 KiB half of the PRG
//   $C000-$DFFF  CHR bank 1 (4 KiB at PPU $1000)
//   $E000-$FFFF  PRG bank (16 KiB at $8000), bit 4 set disables PRG RAM
//
// Battery RAM, where present, is 8 KiB at $6000-$7FFF.

const PRG_BANK = 0x4000;   // 16 KiB at $8000 in PRG mode 3
const CHR_BANK = 0x1000;   // 4 KiB at PPU $0000 in CHR mode 1

// Shifts a 5-bit value into the register that `address` selects: a reset
// write, then bits 0 to 4, all in one batch.
function mmc1_write(d, address, value) {
  cpu_write(d, address, 0x80,
            address, value & 1,
            address, (value >> 1) & 1,
            address, (value >> 2) & 1,
            address, (value >> 3) & 1,
            address, (value >> 4) & 1);
}

// Control 0x1E: 16 KiB PRG at $8000 with the last bank fixed at $C000,
// two 4 KiB CHR banks, vertical mirroring.
function mmc1_setup(d) {
  mmc1_write(d, 0x8000, 0x1E);
}

function cpu_dump(d, prg_size, prg_size_again) {
  mmc1_setup(d);
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    // Boards with 512 KiB of PRG take the upper address bit from CHR bank 0.
    mmc1_write(d, 0xA000, (bank >> 4) << 4);
    mmc1_write(d, 0xE000, bank & 0x0F);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  mmc1_setup(d);
  for (local bank = 0; bank < chr_size / CHR_BANK; bank++) {
    mmc1_write(d, 0xA000, bank);
    ppu_read(d, 0x0000, CHR_BANK);
  }
}

// Read RAM and Write RAM both call this; ram_read_write moves the bytes in
// the operation's direction. The size argument is the PRG size and is not
// needed: the battery RAM is always the 8 KiB at $6000.
function ram_dump(d, size, size_again) {
  mmc1_setup(d);
  mmc1_write(d, 0xE000, 0x00);  // bit 4 clear: PRG RAM enabled
  ram_read_write(d, 0x6000, 0x2000);
}
