// Mapper 71: Camerica / Codemasters BF909x.
//
// $C000-$FFFF: bits 0-3 select the 16 KiB PRG bank at $8000; $C000-$FFFF
// holds the last bank. ($9000 on the BF9097 only picks a nametable.) CHR is
// RAM, no PRG RAM.

const PRG_BANK = 0x4000;

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0xC000, bank);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}
