// Mapper 221: NTDEC N625092 multicarts (400-in-1, 700-in-1, 1000-in-1).
//
// Two address latches; the written value does not matter. A write to
// $8000-$BFFF sets the mode from its address: bit 1 with bit 8 clear is the
// 32 KiB (NROM-256) layout, bits 5-7 the 128 KiB outer bank. A write to
// $C000-$FFFF sets the 16 KiB inner bank from address bits 0-2; in the
// 32 KiB layout bit 0 is ignored. CHR is 8 KiB of RAM (nothing to dump).

const BANK_32K = 0x8000;

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / BANK_32K; bank++) {
    cpu_write(d, 0x8002 | ((bank >> 2) << 5), 0);
    cpu_write(d, 0xC000 | ((bank & 3) << 1), 0);
    cpu_read(d, 0x8000, BANK_32K);
  }
}
