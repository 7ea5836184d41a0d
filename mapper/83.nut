// Mapper 83: Cony / Yoko (Street Blaster, World Heroes 2, Dragon Ball Party
// and kin).
//
//   $8000        bits 0-3 16 KiB PRG bank at $8000; on the boards with
//                1 MiB of CHR, bits 4-5 pick the 256 KiB outer bank of PRG
//                and CHR and bits 6-7 the RAM bank
//   $8100        mode: bits 3-4 = 0 give the 16 KiB bank at $8000 (the last
//                one at $C000); bit 5 clear keeps PRG ROM off $6000
//   $8310-$8317  CHR banks: eight 1 KiB banks, or on the boards with 512 KiB
//                of CHR 2 KiB banks from $8310, $8311, $8316 and $8317
//
// The boards differ by CHR size, and the script goes by it: 512 KiB of CHR
// means 2 KiB banks, any other size 1 KiB banks (in 256 KiB outer banks when
// there is more). A write to $8312 before the 1 KiB reads and to $8000
// before the 2 KiB reads changes nothing on the chip; an emulator that tells
// the two layouts apart from the registers a game writes sees which one it is.
// Battery RAM (Dragon Ball Party) is 8 KiB at $6000.

function cpu_dump(d, prg_size, prg_size_again) {
  cpu_write(d, 0x8100, 0x00);
  for (local bank = 0; bank < prg_size / 0x4000; bank++) {
    cpu_write(d, 0x8000, bank);  // above 15: the outer bank in bits 4-5
    cpu_read(d, 0x8000, 0x4000);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  if (chr_size == 0x80000) {
    cpu_write(d, 0x8000, 0x00);
    for (local bank = 0; bank < 0x100; bank++) {
      cpu_write(d, 0x8310, bank);
      ppu_read(d, 0x0000, 0x800);
    }
    return;
  }
  cpu_write(d, 0x8312, 0x00);
  local outer_banks = chr_size / 0x40000;
  for (local outer = 0; outer < (outer_banks > 0 ? outer_banks : 1); outer++) {
    cpu_write(d, 0x8000, outer << 4);
    for (local bank = 0; bank < (outer_banks > 0 ? 0x100 : chr_size / 0x400); bank++) {
      cpu_write(d, 0x8310, bank);
      ppu_read(d, 0x0000, 0x400);
    }
  }
}

// Read RAM and Write RAM both call this; the size argument (the PRG size)
// is not needed.
function ram_dump(d, size, size_again) {
  cpu_write(d, 0x8100, 0x00, 0x8000, 0x00);  // no ROM at $6000, RAM bank 0
  ram_read_write(d, 0x6000, 0x2000);
}
