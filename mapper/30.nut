// Mapper 30: UNROM-512, a self-flashable board with up to 512 KiB of PRG
// flash and CHR RAM.
//
// The bank latch answers at $C000-$FFFF: bits 0-4 select the 16 KiB PRG
// bank at $8000-$BFFF, bits 5-6 the CHR RAM bank, bit 7 the one-screen
// nametable. $C000-$FFFF always shows the last bank.
//
// Every CPU write to $8000-$BFFF reaches the flash chip at
// latch bank * 16 KiB + (address - $8000). The chip's JEDEC command
// addresses $5555 and $2AAA are therefore CPU $9555 with bank 1 latched and
// CPU $AAAA with bank 0 latched. For prg_flash the reader does that latching
// around every byte itself, given the two CPU addresses by flash_configure;
// the data cycle lands in the bank latched when prg_flash is called.
//
// There is no CHR ROM and no battery RAM.
//
// Boards built without the flash write path have bus conflicts on the latch
// (the battery bit of their images is clear): the dump writes each bank
// number where the fixed last bank already holds it, which suits both.

// The bank-table helpers (write_bank and its searches) live in
// bank_table.nut beside this script.
dofile(mapper_dir + "bank_table.nut");

const PRG_BANK = 0x4000;
const LATCH = 0xC000;
const UNLOCK_1 = 0x9555;   // chip $5555 with bank 1 latched
const UNLOCK_2 = 0xAAAA;   // chip $2AAA with bank 0 latched

// Dump ----------------------------------------------------------------------

function cpu_dump(d, prg_size, prg_size_again) {
  local table = rom_addresses(d, LATCH, PRG_BANK);
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    write_bank(d, bank & 0xFF, table[bank & 0xFF], LATCH);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

// Flash ---------------------------------------------------------------------

// One unlock sequence followed by a command byte at chip $5555.
function command(d, value) {
  cpu_write(d, LATCH, 1, UNLOCK_1, 0xAA,
               LATCH, 0, UNLOCK_2, 0x55,
               LATCH, 1, UNLOCK_1, value);
}

// Chip erase: unlock, 80, unlock, 10. The host then waits until $E000 (in
// the last bank, on the same chip) reads blank.
function cpu_erase(d, prg_size, prg_size_again) {
  command(d, 0x80);
  command(d, 0x10);
}

// The latch selects 32 banks of 16 KiB; there is no CHR ROM.
function image_refuses(d, prg_size, chr_size, flashing) {
  if (prg_size > 32 * PRG_BANK)
    return "an UNROM-512 board holds at most 512 KiB of PRG, not " + prg_size / 1024 + " KiB";
  return null;
}

function cpu_flash(d, prg_size, prg_size_again) {
  flash_configure(d, UNLOCK_1, UNLOCK_2, 0, 0);
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, LATCH, bank);
    prg_flash(d, 0x8000, PRG_BANK);
  }
}
