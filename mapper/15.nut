// Mapper 15: K-1029 / K-1030P ("100-in-1 Contra Function 16") and the
// Waixing conversions that use its number.
//
// One register anywhere in $8000-$FFFF; address bits 0-1 select the PRG
// mode, the value bits 0-5 the 16 KiB bank. Mode 3 ($8003) shows that bank
// at $8000 and again at $C000. CHR is 8 KiB of RAM (nothing to dump).
//
// Battery RAM, where present, is 8 KiB at $6000-$7FFF, always enabled.

const PRG_BANK = 0x4000;

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0x8003, bank);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

// Read RAM and Write RAM both call this; ram_read_write moves the bytes in
// the operation's direction. The size argument (the PRG size) is not needed.
function ram_dump(d, size, size_again) {
  ram_read_write(d, 0x6000, 0x2000);
}
