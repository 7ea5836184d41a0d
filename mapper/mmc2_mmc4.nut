// MMC2 / MMC4, shared by 9.nut and 10.nut. The mapper's script sets
// PRG_BANK_SIZE (MMC2: 8 KiB, MMC4: 16 KiB) before loading this file.
//
//   $A000  the PRG bank at $8000
//   $B000, $C000  the 4 KiB CHR bank at PPU $0000 for latch 0 = FD / FE
//   $D000, $E000  the 4 KiB CHR bank at PPU $1000 for latch 1 = FD / FE
// The latches flip when the PPU reads tiles $FD/$FE, which a dump reading
// PPU $0000-$1FFF in order does. Both registers of a half therefore get
// the same bank, and the latches no longer matter.

const CHR_PASS = 0x2000;   // two 4 KiB banks

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK_SIZE; bank++) {
    cpu_write(d, 0xA000, bank);
    cpu_read(d, 0x8000, PRG_BANK_SIZE);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local bank = 0; bank < chr_size / 0x1000; bank += 2) {
    cpu_write(d, 0xB000, bank, 0xC000, bank, 0xD000, bank + 1, 0xE000, bank + 1);
    ppu_read(d, 0x0000, CHR_PASS);
  }
}
