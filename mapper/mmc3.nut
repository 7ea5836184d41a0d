// MMC3 (TxROM) and the boards built on it: the dump and RAM entry points
// that 4.nut ships and that the scripts of MMC3 derivatives load (this file
// is not a mapper script itself).
//
//   $8000 (even)  bank select: bits 0-2 pick the register R0-R7 that the
//                 next $8001 write sets; bit 6 the PRG mode, bit 7 the CHR
//                 layout
//   $8001 (odd)   bank data
//   $A001 (odd)   PRG RAM protect: bit 7 enables the RAM, bit 6 set
//                 refuses writes
//
// With bank select bits 6 and 7 clear:
//   R0, R1  2 KiB CHR banks at PPU $0000 and $0800 (counted in 1 KiB units,
//           bit 0 ignored)
//   R6      8 KiB PRG bank at $8000
//
// Battery RAM, where present, is 8 KiB at $6000-$7FFF. A script for a board
// that banks PRG or CHR its own way defines cpu_dump or ppu_dump again after
// loading this file; one for a board without PRG RAM deletes ram_dump.

// Root-table slots, not constants: a script that loads this file was
// compiled before it, so only slots are visible to its functions.
MMC3_PRG_BANK <- 0x2000;   // 8 KiB through R6
MMC3_CHR_BANK <- 0x0800;   // 2 KiB through R0

function mmc3_set(d, register, bank) {
  cpu_write(d, 0x8000, register, 0x8001, bank);
}

// Shows the 2 KiB CHR bank that starts at 1 KiB bank `first` (even) at
// PPU $0000.
function mmc3_chr_2k(d, first) {
  mmc3_set(d, 0, first);
}

function mmc3_ram_enable(d) {
  cpu_write(d, 0xA001, 0x80);  // RAM enabled, writes allowed
}

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / MMC3_PRG_BANK; bank++) {
    mmc3_set(d, 6, bank);
    cpu_read(d, 0x8000, MMC3_PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local bank = 0; bank < chr_size / MMC3_CHR_BANK; bank++) {
    mmc3_chr_2k(d, bank * 2);
    ppu_read(d, 0x0000, MMC3_CHR_BANK);
  }
}

// Read RAM and Write RAM both call this; ram_read_write moves the bytes in
// the operation's direction. The size argument (the PRG size) is not needed.
function ram_dump(d, size, size_again) {
  mmc3_ram_enable(d);
  ram_read_write(d, 0x6000, 0x2000);
}
