// Mapper 178: Waixing FS305, Nanjing NJ0430 and kin.
//
// Registers at $4800-$4803:
//   $4800  bits 1-2 the PRG mode; 2 (value 4) shows one 16 KiB bank at
//          $8000 and again at $C000
//   $4801  bits 0-2 of the 16 KiB bank
//   $4802  bits 3-10 of the 16 KiB bank
//   $4803  the 8 KiB PRG RAM bank
// CHR is 8 KiB of RAM (nothing to dump).
//
// Battery RAM is 8 KiB at $6000-$7FFF (bank 0), always enabled. (One
// cartridge carries 32 KiB in four banks; only the first is moved.)

const PRG_BANK = 0x4000;

function cpu_dump(d, prg_size, prg_size_again) {
  cpu_write(d, 0x4800, 4);
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0x4801, bank & 7, 0x4802, bank >> 3);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

// Read RAM and Write RAM both call this; ram_read_write moves the bytes in
// the operation's direction. The size argument (the PRG size) is not needed.
function ram_dump(d, size, size_again) {
  cpu_write(d, 0x4803, 0);
  ram_read_write(d, 0x6000, 0x2000);
}
