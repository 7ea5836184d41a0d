// Mapper 232: Camerica BF9096 (Quattro Adventure, Quattro Sports, ...).
//
//   $8000-$BFFF  bits 3-4 select the 64 KiB block (bit 3 PRG A16, bit 4 A17)
//   $C000-$FFFF  bits 0-1 select the 16 KiB bank of the block at $8000;
//                $C000-$FFFF holds the block's last bank
// CHR is RAM, no PRG RAM, no bus conflicts.
//
// The Aladdin Deck Enhancer (NES 2.0 submapper 1) wires the two block bits
// the other way round. Nothing on the cartridge's buses tells the two apart,
// so this script reads the BF9096's order: a 256 KiB Aladdin cartridge read
// with it comes out with its 64 KiB blocks 1 and 2 swapped (128 KiB and
// smaller ones come out right only on the BF9096).

const PRG_BANK = 0x4000;

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0x8000, (bank >> 2) << 3, 0xC000, bank & 3);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}
