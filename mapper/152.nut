// Mapper 152: 74x161/161/32 (Bandai and Taito boards).
//
// One register anywhere in $8000-$FFFF: bits 4-6 select the 16 KiB PRG bank
// at $8000-$BFFF, bits 0-3 the 8 KiB CHR bank at PPU $0000-$1FFF, bit 7 the
// one-screen nametable page (written as 0). $C000-$FFFF holds the last PRG
// bank. Up to 128 KiB of each.
//
// The board has bus conflicts: each value is written where the fixed bank
// at $C000 already holds it, so one look at that bank serves every write.

// The bank-table helpers (write_bank and its searches) live in
// bank_table.nut beside this script.
dofile(mapper_dir + "bank_table.nut");

const PRG_BANK = 0x4000;
const CHR_BANK = 0x2000;

function select(d, table, value) {
  write_bank(d, value, table[value], 0xC000);
}

function cpu_dump(d, prg_size, prg_size_again) {
  local table = rom_addresses(d, 0xC000, PRG_BANK);
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    select(d, table, (bank << 4) & 0x70);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

// CHR banks are read with PRG bank 0 selected.
function ppu_dump(d, chr_size, chr_size_again) {
  local table = rom_addresses(d, 0xC000, PRG_BANK);
  for (local bank = 0; bank < chr_size / CHR_BANK; bank++) {
    select(d, table, bank & 0x0F);
    ppu_read(d, 0x0000, CHR_BANK);
  }
}
