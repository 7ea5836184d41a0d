// Mapper 91: MK2 (Street Fighter III, Mortal Kombat II, Dragon Ball Z and
// other Hong Kong fighting games).
//
// Registers in $6000-$7FFF:
//   $6000-$6003  2 KiB CHR banks at PPU $0000, $0800, $1000, $1800
//   $7000        8 KiB PRG bank at $8000
// $C000-$FFFF hold the last 16 KiB. No PRG RAM. (The JY830623C multicart,
// NES 2.0 submapper 1, adds an outer bank this script does not set.)

const PRG_BANK = 0x2000;
const CHR_BANK = 0x0800;

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0x7000, bank);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

// Four 2 KiB banks at a time: the whole pattern table.
function ppu_dump(d, chr_size, chr_size_again) {
  for (local bank = 0; bank < chr_size / CHR_BANK; bank += 4) {
    cpu_write(d, 0x6000, bank, 0x6001, bank + 1, 0x6002, bank + 2, 0x6003, bank + 3);
    ppu_read(d, 0x0000, 4 * CHR_BANK);
  }
}
