// Mapper 112: NTDEC ASDER (Huang Di, San Guo Zhi, Fighting Hero III).
//
//   $8000  which register the next $A000 write loads
//   $A000  R0: 8 KiB PRG bank at $8000; R4-R7: 1 KiB CHR banks at PPU
//          $1000-$1C00
//   $C000  bits 4-7: CHR A18 of R4-R7, one bit each
// $C000-$FFFF hold the last 16 KiB. CHR is read 4 KiB at a time through
// R4-R7, which reach all 512 KiB.
//
// Battery RAM is 8 KiB at $6000-$7FFF, always enabled.

const PRG_BANK = 0x2000;
const CHR_PASS = 0x1000;

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0x8000, 0, 0xA000, bank);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local unit = 0; unit < chr_size / 0x400; unit += 4) {
    local a18 = (unit >> 8) & 1;
    cpu_write(d, 0xC000, a18 * 0xF0,
                 0x8000, 4, 0xA000, unit & 0xFF, 0x8000, 5, 0xA000, (unit + 1) & 0xFF,
                 0x8000, 6, 0xA000, (unit + 2) & 0xFF, 0x8000, 7, 0xA000, (unit + 3) & 0xFF);
    ppu_read(d, 0x1000, CHR_PASS);
  }
}

// Read RAM and Write RAM both call this; ram_read_write moves the bytes in
// the operation's direction. The size argument (the PRG size) is not needed.
function ram_dump(d, size, size_again) {
  ram_read_write(d, 0x6000, 0x2000);
}
