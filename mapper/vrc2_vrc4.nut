// Konami VRC2 / VRC4, shared by 21.nut, 22.nut, 23.nut and 25.nut.
//
// Each register group is chosen by A12-A15 and its four registers by two
// more address lines, which differ from board to board. The mapper's script
// sets, before loading this file:
//   VRC_BIT0   the address lines that select register 1 (and 3)
//   VRC_BIT1   the address lines that select register 2 (and 3)
//   VRC_CHR_SHIFT  1 on VRC2a (mapper 22), whose CHR banks drop bit 0
// Where one mapper number stands for boards with different lines, the
// script sets the lines of all of them: each board ignores the others.
//
//   $8000  8 KiB PRG bank at $8000 (at $C000 in VRC4 swap mode)
//   $9000  registers 2/3: VRC4 PRG swap mode in bit 1 (VRC2: mirroring)
//   $B000-$E000  1 KiB CHR banks 0-7: group $B000 registers 0/1 take the
//          low/high nibble of bank 0, registers 2/3 those of bank 1; $C000
//          banks 2-3, $D000 4-5, $E000 6-7
// Battery RAM, where present, is 8 KiB at $6000-$7FFF.

const PRG_BANK = 0x2000;
const CHR_PASS = 0x2000;   // the eight 1 KiB banks at once

function vrc_register(group, number) {
  return group | ((number & 1) ? VRC_BIT0 : 0) | ((number & 2) ? VRC_BIT1 : 0);
}

function cpu_dump(d, prg_size, prg_size_again) {
  cpu_write(d, vrc_register(0x9000, 2), 0);   // VRC4: the bank register serves $8000
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    cpu_write(d, 0x8000, bank);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local first = 0; first < chr_size / 0x400; first += 8) {
    for (local pair = 0; pair < 4; pair++) {
      local group = 0xB000 + pair * 0x1000;
      local even = (first + pair * 2) << VRC_CHR_SHIFT;
      local odd = (first + pair * 2 + 1) << VRC_CHR_SHIFT;
      cpu_write(d, vrc_register(group, 0), even & 0x0F, vrc_register(group, 1), even >> 4,
                   vrc_register(group, 2), odd & 0x0F, vrc_register(group, 3), odd >> 4);
    }
    ppu_read(d, 0x0000, CHR_PASS);
  }
}

// Read RAM and Write RAM both call this; ram_read_write moves the bytes in
// the operation's direction.
function ram_dump(d, size, size_again) {
  ram_read_write(d, 0x6000, 0x2000);
}
