// Mapper 74: Waixing's MMC3 boards with 2 KiB of CHR RAM (43-393, 43-406,
// 860908C).
//
// An MMC3 (mmc3.nut) whose 1 KiB CHR banks 8 and 9 are a 2 KiB CHR RAM:
// a decoder on all eight CHR bank lines sends those two bank numbers to the
// RAM. So the CHR ROM's own banks 8 and 9 (bytes $2000-$27FF) show only
// where the ROM repeats itself: on a ROM smaller than 256 KiB, one ROM size
// further on. A 256 KiB CHR ROM has no such repeat; its 2 KiB there cannot
// be read on this board, and the dump stops saying so instead of saving a
// file with RAM bytes in their place.

dofile(mapper_dir + "mmc3.nut");

const RAM_PAIR = 8;      // the 1 KiB bank where the 2 KiB of CHR RAM begins
const CHR_PAIR = 0x800;  // 2 KiB: one pair of 1 KiB banks through R0

function ppu_dump(d, chr_size, chr_size_again) {
  local banks = chr_size / 0x400;
  for (local first = 0; first < banks; first += 2) {
    local shown = first;
    if (first == RAM_PAIR) {
      if (banks >= 256) {
        print("CHR ROM bytes $2000-$27FF (banks 8 and 9) cannot be read on this board: its CHR RAM answers there, "
              + "and a 256 KiB CHR ROM shows them nowhere else. Nothing was saved.\n");
        throw "CHR ROM banks 8 and 9 are out of reach";
      }
      shown = first + banks;  // the same ROM bytes, one ROM size further on
    }
    mmc3_chr_2k(d, shown);
    ppu_read(d, 0x0000, CHR_PAIR);
  }
}
