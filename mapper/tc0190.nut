// The Taito TC0190's bank registers, shared by 33.nut (TC0190) and 48.nut
// (TC0690, and the TC0190 with a PAL16R4): not a mapper script itself.
//
//   $8000  8 KiB PRG bank at $8000 (bits 0-5; on mapper 33 bit 6 is the
//          mirroring, left 0 here)
//   $8002  2 KiB CHR bank at PPU $0000, counted in 2 KiB
//   $8003  2 KiB CHR bank at PPU $0800
// The registers at $C000-$E003 of the TC0690 (IRQ, mirroring) are not
// written. No PRG RAM.

TC0190_PRG_BANK <- 0x2000;
TC0190_CHR_PASS <- 0x1000;   // two 2 KiB banks

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / TC0190_PRG_BANK; bank++) {
    cpu_write(d, 0x8000, bank);
    cpu_read(d, 0x8000, TC0190_PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local bank = 0; bank < chr_size / 0x800; bank += 2) {
    cpu_write(d, 0x8002, bank, 0x8003, bank + 1);
    ppu_read(d, 0x0000, TC0190_CHR_PASS);
  }
}
