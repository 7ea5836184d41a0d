#pragma once

// A cartridge board of the virtual reader: one small class per board with its
// registers and its address decoding. The reader core owns one board and
// drives its two buses; everything cartridge-specific happens here.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sim {

// How long a chip erase takes on the simulated flash chips. An erase is
// finished when either limit is reached (a limit of 0 is not used); while it
// runs, reads of the chip do not return 0xFF.
struct EraseTiming {
  unsigned polls = 3;        // reads of the chip while erasing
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

  // PPU bus, $0000-$3FFF (14-bit).
  virtual uint8_t ppuRead(uint16_t address) = 0;
  virtual void ppuWrite(uint16_t address, uint8_t value) = 0;

  // Battery-backed RAM; empty when the board has none.
  virtual std::vector<uint8_t>* batteryRam() { return nullptr; }
};

}  // namespace sim
