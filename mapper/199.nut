// Mapper 199: Waixing G boards (Dragon Ball Z 2 and Gaiden, San Guo Zhi 2).
//
// An MMC3 (mmc3.nut) whose 1 KiB CHR banks 0-7 are an 8 KiB CHR RAM, with
// R8-R11 besides (bank select values 8-11). The script reads PRG through R6
// like any MMC3 and CHR through R2 (1 KiB at PPU $1000; R2 has no role in
// the extra layout). The CHR ROM's own banks 0-7 (bytes $0000-$1FFF) show
// only where the ROM repeats itself: on a ROM smaller than 256 KiB, one ROM
// size further on. A 256 KiB CHR ROM has no such repeat; its first 8 KiB
// cannot be read on this board, and the dump stops saying so instead of
// saving a file with RAM bytes in their place.

dofile(mapper_dir + "mmc3.nut");

const RAM_BANKS = 8;      // 1 KiB banks 0-7 are the CHR RAM
const CHR_UNIT = 0x400;   // 1 KiB through R2

function ppu_dump(d, chr_size, chr_size_again) {
  local banks = chr_size / CHR_UNIT;
  if (banks >= 256) {
    print("CHR ROM bytes $0000-$1FFF (banks 0-7) cannot be read on this board: its CHR RAM answers there, "
          + "and a 256 KiB CHR ROM shows them nowhere else. Nothing was saved.\n");
    throw "CHR ROM banks 0-7 are out of reach";
  }
  for (local bank = 0; bank < banks; bank++) {
    // The same ROM bytes, one ROM size further on, for the banks the RAM hides.
    cpu_write(d, 0x8000, 2, 0x8001, bank < RAM_BANKS ? bank + banks : bank);
    ppu_read(d, 0x1000, CHR_UNIT);
  }
}
