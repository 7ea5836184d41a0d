// Mapper 113: HES NTD-8 (HES 6-in-1, Mind Blower Pak, Total Funpak).
//
// One register in $4100-$5FFF (wherever address & $E100 is $4100; writes to
// $8000-$FFFF reach nothing), the NINA-03/06 latch of 79.nut with more bits:
//   bits 3-5  the 32 KiB PRG bank
//   bits 0-2  the 8 KiB CHR bank, bit 6 its bit 3
// No PRG RAM.

const PRG_BANK = 0x8000;
const CHR_BANK = 0x2000;

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0x4100, bank << 3);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local bank = 0; bank < chr_size / CHR_BANK; bank++) {
    cpu_write(d, 0x4100, (bank & 7) | ((bank & 8) << 3));
    ppu_read(d, 0x0000, CHR_BANK);
  }
}
