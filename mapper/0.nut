// Mapper 0: NROM, and NROM boards with flash chips in place of the ROMs.
//
// 16 or 32 KiB of PRG at $8000-$FFFF (a 16 KiB PRG appears twice) and
// 8 KiB of CHR at PPU $0000-$1FFF. There are no registers. Some boards add
// 8 KiB of battery RAM at $6000-$7FFF.
//
// On the rewritable board both chips speak the JEDEC command set of
// 29F/39SF parts (unlock: AA at chip address $5555, 55 at $2AAA):
//  - the PRG chip sits at CPU $8000 and is reached only through the reader's
//    flash write strobe (cpu_write_flash), so its unlock addresses are
//    CPU $D555 and $AAAA;
//  - the CHR chip sits at PPU $0000 and is reached by PPU writes
//    (ppu_write), so its unlock addresses are PPU $1555 and $0AAA.
// flash_configure hands the reader these four addresses; the reader then
// wraps every byte of prg_flash and chr_flash in the chip's program command.

const PRG_UNLOCK_1 = 0xD555;
const PRG_UNLOCK_2 = 0xAAAA;
const CHR_UNLOCK_1 = 0x1555;
const CHR_UNLOCK_2 = 0x0AAA;

// Largest piece moved by one native call; a smaller piece gives the
// progress bar more steps.
const PIECE = 0x2000;

// The board addresses 32 KiB of PRG and 8 KiB of CHR: a larger dump would
// read what is not the cartridge's, a larger image would be erased onto the
// cartridge and then not fit. An image without CHR is a game that draws
// into CHR RAM; on a board whose CHR is a flash chip it would show that
// chip's old graphics.
function image_refuses(d, prg_size, chr_size, flashing) {
  if (prg_size > 0x8000)
    return "an NROM board holds at most 32 KiB of PRG, not " + prg_size / 1024 + " KiB";
  if (chr_size > 0x2000)
    return "an NROM board holds at most 8 KiB of CHR, not " + chr_size / 1024 + " KiB";
  if (flashing && chr_size == 0 && !chr_is_ram(d))
    return "the image has no CHR (its game draws into CHR RAM), but this board keeps its graphics in a CHR " +
           "flash chip, which would still hold the old game's";
  return null;
}

// Whether PPU $0000 takes a plain write (RAM) or not (ROM, or flash outside
// its command sequences); the byte is put back.
function chr_is_ram(d) {
  local old = ppu_peek(d, 0, 1)[0];
  ppu_write(d, 0, old ^ 0xFF);
  local now = ppu_peek(d, 0, 1)[0];
  ppu_write(d, 0, old);
  return now == (old ^ 0xFF);
}

// Dump ----------------------------------------------------------------------

function cpu_dump(d, prg_size, prg_size_again) {
  for (local done = 0; done < prg_size; done += PIECE) {
    cpu_read(d, 0x8000 + done, PIECE);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local done = 0; done < chr_size; done += PIECE) {
    ppu_read(d, done, PIECE);
  }
}

// Battery RAM ---------------------------------------------------------------

// Read RAM and Write RAM both call this; ram_read_write moves the bytes in
// the operation's direction. Boards of this kind that carry battery RAM
// have 8 KiB of it at $6000-$7FFF, always enabled. The size argument (the
// PRG size) is not needed.
function ram_dump(d, size, size_again) {
  ram_read_write(d, 0x6000, 0x2000);
}

// Flash ---------------------------------------------------------------------

// Chip erase: unlock, 80, unlock, 10. The host then waits until $E000
// (or PPU $0000) reads blank.
function cpu_erase(d, prg_size, prg_size_again) {
  cpu_write_flash(d, PRG_UNLOCK_1, 0xAA, PRG_UNLOCK_2, 0x55, PRG_UNLOCK_1, 0x80,
                     PRG_UNLOCK_1, 0xAA, PRG_UNLOCK_2, 0x55, PRG_UNLOCK_1, 0x10);
}

function ppu_erase(d, chr_size, chr_size_again) {
  ppu_write(d, CHR_UNLOCK_1, 0xAA, CHR_UNLOCK_2, 0x55, CHR_UNLOCK_1, 0x80,
               CHR_UNLOCK_1, 0xAA, CHR_UNLOCK_2, 0x55, CHR_UNLOCK_1, 0x10);
}

// The whole 32 KiB at $8000-$FFFF is written: a 16 KiB PRG goes in twice
// (prg_flash starts over at the file's PRG), as it appears twice on an
// NROM-128 board. On a 32 KiB chip the console then finds its vectors at
// $FFFA; on a 16 KiB chip the second pass writes the same bytes again.
function cpu_flash(d, prg_size, prg_size_again) {
  flash_configure(d, PRG_UNLOCK_1, PRG_UNLOCK_2, CHR_UNLOCK_1, CHR_UNLOCK_2);
  for (local done = 0; done < 0x8000; done += PIECE) {
    prg_flash(d, 0x8000 + done, PIECE);
  }
}

function ppu_flash(d, chr_size, chr_size_again) {
  flash_configure(d, PRG_UNLOCK_1, PRG_UNLOCK_2, CHR_UNLOCK_1, CHR_UNLOCK_2);
  for (local done = 0; done < chr_size; done += PIECE) {
    chr_flash(d, done, PIECE);
  }
}
