// Mapper 11: Color Dreams (also Wisdom Tree, Bunch Games, AGCI).
//
// One register anywhere in $8000-$FFFF: bits 0-1 select the 32 KiB PRG bank
// at $8000-$FFFF, bits 4-7 the 8 KiB CHR bank at PPU $0000-$1FFF (bits 2-3
// drive the lockout defeat and are written as 0). Up to 128 KiB of each.
//
// The board has bus conflicts: each value is written where the PRG bank
// shown at the time holds it. The whole PRG switches, so the search is made
// anew for every write.

// The bank-table helpers (write_bank and its searches) live in
// bank_table.nut beside this script.
dofile(mapper_dir + "bank_table.nut");

const PRG_BANK = 0x8000;
const CHR_BANK = 0x2000;

function select(d, value) {
  write_bank(d, value, find_rom_byte(d, value, 0x8000, PRG_BANK), 0x8000);
}

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    select(d, bank & 0x03);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

// CHR banks are read with PRG bank 0 selected.
function ppu_dump(d, chr_size, chr_size_again) {
  for (local bank = 0; bank < chr_size / CHR_BANK; bank++) {
    select(d, (bank << 4) & 0xF0);
    ppu_read(d, 0x0000, CHR_BANK);
  }
}
