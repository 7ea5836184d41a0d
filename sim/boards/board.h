#pragma once

// A cartridge board of the virtual reader: one small class per board with its
// registers and its address decoding. The reader core owns one board and
// drives its two buses; everything cartridge-specific happens here.
//
// How the reader core uses a board (see also cartridge.h, which opens a
// .nes image, builds the board and keeps its battery RAM in a .sav file):
//  - PortInit calls powerOn(). Right after it, $E000-$FFFF shows the bank
//    that holds the 6502 vectors on every board (MMC1 and MMC3 fix their last
//    bank there; the discrete latches of UxROM, CNROM, AxROM, GxROM and
//    UNROM-512 power on holding all ones, so AxROM and GxROM show their last
//    32 KiB bank too).
//  - DUMP.ROM reads go through cpuRead()/ppuRead() one byte at a time;
//    cpuDrives() tells where the reader must show open bus instead.
//  - CpuWrite -> cpuWrite(), CpuWriteFlash -> cpuWriteFlash(),
//    PpuWrite -> ppuWrite().
//  - PrgFlash / ChrFlash: after deciphering the chunk, the reader programs it
//    byte by byte with programPrgByte() / programChrByte(), passing the two
//    unlock addresses that the host's FlashConfig gave (the boards expect
//    FlashConfig value 1 and 2 as the PRG unlock addresses on the CPU bus and
//    values 3 and 4 as the CHR unlock addresses on the PPU bus; see
//    docs/virtual-reader.md). Chunk byte i goes to address + i.
//
// The rewritable boards. Their flash chips follow the JEDEC command set of
// 29F/39SF parts, decoding the command addresses on chip address lines
// A0..A14 (fewer on chips smaller than 32 KiB):
//    unlock     AA at chip 0x5555, 55 at chip 0x2AAA
//    program    unlock, A0 at 0x5555, then the data byte at its address
//               (programming only clears bits: the cell becomes old AND new)
//    chip erase unlock, 80 at 0x5555, unlock, 10 at 0x5555
//    sector     unlock, 80 at 0x5555, unlock, 30 at any address of the
//    erase      4 KiB sector
//    ID mode    unlock, 90 at 0x5555; F0 anywhere (or unlock, F0) leaves it
// A blank cell reads 0xFF. An erase completes after EraseTiming; until then
// every read of that chip returns a status byte (bit 7 low, bit 6 toggling
// from read to read), never 0xFF, and writes to the chip are ignored.
//  - "NROM flash" (mapper 0 with BoardOptions::flash): PRG on a flash chip
//    the size of the image's PRG (16 or 32 KiB, mirrored over $8000-$FFFF),
//    CHR on an 8 KiB flash chip. Only the reader's flash write strobe
//    (cpuWriteFlash) reaches the PRG chip; ordinary CPU writes do not (the
//    cartridge connector has no PRG write line). PPU writes reach the CHR
//    chip. Chip address = CPU address - $8000 (modulo the chip size) and PPU
//    address $0000-$1FFF, so the unlock addresses are CPU $D555/$AAAA and
//    PPU $1555/$0AAA.
//  - "UNROM-512" (mapper 30): a 512 KiB-class PRG flash chip, 16 KiB bank
//    latch at $C000-$FFFF (bits 0-4 PRG bank at $8000, bits 5-6 CHR RAM bank,
//    bit 7 one-screen page), last bank fixed at $C000. Every CPU write to
//    $8000-$BFFF, ordinary or with the flash strobe, reaches the chip at
//    latch bank * 16 KiB + (address - $8000). The unlock cycles therefore
//    need the latch: programPrgByte() sets it to 1 for the 0x5555 cycles and
//    to 0 for the 0x2AAA cycle (unlock addresses $9555 and $AAAA), then
//    restores it for the data cycle, as the board's self-flashing code does.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sim {

// How long a chip erase takes on the simulated flash chips. An erase is
// finished when either limit is reached (a limit of 0 is not used; both 0:
// the erase finishes at once); while it runs, reads of the chip do not return
// 0xFF.
struct EraseTiming {
  unsigned polls = 3;        // reads of the chip answered busy before it is done
  unsigned milliseconds = 0; // wall-clock time since the erase command
};

class Board {
 public:
  virtual ~Board() = default;

  // The board's name for logs ("NROM", "MMC1", ...).
  virtual std::string name() const = 0;

  // Registers to their power-on state (PortInit powers the slot).
  virtual void powerOn() = 0;

  // CPU bus, $4020-$FFFF. A board returns false from cpuDrives() where
  // nothing on the cartridge answers, so the reader shows open bus there.
  virtual bool cpuDrives(uint16_t address) const = 0;
  virtual uint8_t cpuRead(uint16_t address) = 0;
  // An ordinary CPU write cycle (CpuWrite): mapper registers, PRG RAM.
  virtual void cpuWrite(uint16_t address, uint8_t value) = 0;
  // A write cycle with the reader's flash write strobe (CpuWriteFlash): it
  // reaches the PRG flash chip's command interface on rewritable boards.
  // Boards without flash treat it as an ordinary write.
  virtual void cpuWriteFlash(uint16_t address, uint8_t value) { cpuWrite(address, value); }

  // PPU bus, $0000-$3FFF (14-bit). $0000-$1FFF is the cartridge's CHR; the
  // console's nametable RAM is not in the reader, so $2000-$3FFF reads 0xFF.
  virtual uint8_t ppuRead(uint16_t address) = 0;
  virtual void ppuWrite(uint16_t address, uint8_t value) = 0;

  // One byte of a PrgFlash / ChrFlash chunk: the JEDEC byte program sequence
  // (AA at unlock1, 55 at unlock2, A0 at unlock1, value at address) as flash
  // write strobes on the CPU bus or as PPU writes. Boards whose unlock cycles
  // need more (UNROM-512) override it. On boards without flash the cycles
  // are plain writes, as a real reader's would be.
  virtual void programPrgByte(uint16_t address, uint8_t value, uint16_t unlock1, uint16_t unlock2) {
    cpuWriteFlash(unlock1, 0xAA);
    cpuWriteFlash(unlock2, 0x55);
    cpuWriteFlash(unlock1, 0xA0);
    cpuWriteFlash(address, value);
  }
  virtual void programChrByte(uint16_t address, uint8_t value, uint16_t unlock1, uint16_t unlock2) {
    ppuWrite(unlock1, 0xAA);
    ppuWrite(unlock2, 0x55);
    ppuWrite(unlock1, 0xA0);
    ppuWrite(address, value);
  }

  // Battery-backed RAM; null when the board has none. Cartridge keeps it in
  // the .sav file beside the image.
  virtual std::vector<uint8_t>* batteryRam() { return nullptr; }
};

}  // namespace sim
