// Benchmark: a mapper script's Dump ROM, as the program runs it. The host
// calls cpu_dump and then ppu_dump bench_rounds times with the sizes below;
// its natives are stubs (writes are hashed, reads copy a pattern chosen by
// the last value written), so the time goes to the script's loops, its bank
// arithmetic and the native calls. Reads are 256 bytes each so that the
// calls, not the copying, dominate.
bench_rounds <- 200;
bench_prg_size <- 0x40000;  // 256 KiB PRG
bench_chr_size <- 0x20000;  // 128 KiB CHR

const PRG_BANK = 0x4000;  // 16 KiB at $8000
const CHR_BANK = 0x0400;  // 1 KiB at PPU $1000
const CHUNK = 0x100;

// Serial register write (MMC1 style): reset the shift register, then five
// writes of one bit each, lowest first.
function serial_write(d, address, value) {
  cpu_write(d, 0x8000, 0x80);
  for (local i = 0; i < 5; i++) cpu_write(d, address, (value >> i) & 1);
}

function cpu_dump(d, prg_size, prg_size_again) {
  serial_write(d, 0x8000, 0x0C);  // 16 KiB PRG banks switched at $8000
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    serial_write(d, 0xE000, bank & 0x0F);
    for (local offset = 0; offset < PRG_BANK; offset += CHUNK) cpu_read(d, 0x8000 | offset, CHUNK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local bank = 0; bank < chr_size / CHR_BANK; bank++) {
    // Bank select then bank data (MMC3 style): R2 maps 1 KiB at PPU $1000.
    cpu_write(d, 0x8000, 2, 0x8001, bank & 0xFF);
    for (local offset = 0; offset < CHR_BANK; offset += CHUNK) ppu_read(d, 0x1000 + offset, CHUNK);
  }
}
