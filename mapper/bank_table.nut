// Bank writes on boards with bus conflicts. Loaded by the scripts of such
// boards (2.nut, 3.nut, 7.nut, 11.nut, 30.nut, 34.nut, 66.nut, 152.nut) from the directory they live in; it
// is not a mapper script of its own.
//
// On most discrete-logic boards (UNROM, UOROM, CNROM, AMROM, AOROM, GxROM
// and their kin) the PRG ROM keeps driving the data bus while the CPU writes
// a register in $8000-$FFFF, so the latch takes the written value AND the
// ROM byte at that address. Software on such a board writes every bank
// number to an address where the ROM already holds that number (a bank
// table); so do these helpers. They find the address with cpu_peek, which
// reads the ROM without adding to the dump.
//
// Where the ROM window holds no byte equal to the value, the value is
// written anyway, to the fallback address, and a log line says that the
// bank selected may be wrong: the dump then needs checking against a known
// good one.

const BANK_TABLE_PIECE = 0x1000;
const HEX_DIGITS = "0123456789ABCDEF";

// The first address of [first, first + size) at which each byte value
// stands in the ROM, as an array of 256 entries (null where a value does
// not occur). For windows that stay put while banks change, such as the
// fixed bank of UxROM: read once, use for every bank.
function rom_addresses(d, first, size) {
  local addresses = array(256, null);
  for (local at = first; at < first + size; at += BANK_TABLE_PIECE) {
    local piece = first + size - at < BANK_TABLE_PIECE ? first + size - at : BANK_TABLE_PIECE;
    local bytes = cpu_peek(d, at, piece);
    foreach (i, value in bytes) {
      if (addresses[value] == null) addresses[value] = at + i;
    }
  }
  return addresses;
}

// The first address of [first, first + size) whose ROM byte equals value,
// or null. Reads only as far as it must: for windows that change with the
// bank, such as the 32 KiB window of AxROM.
function find_rom_byte(d, value, first, size) {
  for (local at = first; at < first + size; at += BANK_TABLE_PIECE) {
    local piece = first + size - at < BANK_TABLE_PIECE ? first + size - at : BANK_TABLE_PIECE;
    local index = cpu_peek(d, at, piece).find(value);
    if (index != null) return at + index;
  }
  return null;
}

function hex_byte(value) {
  return HEX_DIGITS[(value >> 4) & 0x0F].tochar() + HEX_DIGITS[value & 0x0F].tochar();
}

// Writes value (0..255) to `at`, an address whose ROM byte equals it, or,
// when `at` is null, to `fallback` with a line in the log.
function write_bank(d, value, at, fallback) {
  if (at == null) {
    print("No ROM byte $" + hex_byte(value) + " to write the bank value to (bus conflict): wrote it to $" +
          hex_byte(fallback >> 8) + hex_byte(fallback & 0xFF) + "; the bank read next may be wrong.\n");
    at = fallback;
  }
  cpu_write(d, at, value);
}
