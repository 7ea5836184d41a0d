// Mapper 33: Taito TC0190.
//
//   $8000  8 KiB PRG bank at $8000 (bits 0-5)
//   $8002  2 KiB CHR bank at PPU $0000, counted in 2 KiB
//   $8003  2 KiB CHR bank at PPU $0800
// No PRG RAM.

const PRG_BANK = 0x2000;
const CHR_PASS = 0x1000;   // two 2 KiB banks

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0x8000, bank);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local bank = 0; bank < chr_size / 0x800; bank += 2) {
    cpu_write(d, 0x8002, bank, 0x8003, bank + 1);
    ppu_read(d, 0x0000, CHR_PASS);
  }
}
