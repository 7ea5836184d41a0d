#pragma once

// The common frame of the boards with mask ROM (or CHR RAM) and optional
// PRG RAM at $6000-$7FFF: a board maps bus addresses to offsets in its
// memories and decodes its register writes; this class does the rest.

#include "sim/boards/board.h"
#include "sim/boards/ines_image.h"

namespace sim {

class RomBoard : public Board {
 public:
  bool cpuDrives(uint16_t address) const override;
  uint8_t cpuRead(uint16_t address) override;
  void cpuWrite(uint16_t address, uint8_t value) override;
  uint8_t ppuRead(uint16_t address) override;
  void ppuWrite(uint16_t address, uint8_t value) override;
  std::vector<uint8_t>* batteryRam() override;

 protected:
  // chrRamSize is used when the image has no CHR ROM; prgRamSize 0 means no
  // PRG RAM. PRG RAM is battery-backed when the image says so.
  RomBoard(const InesImage& image, size_t chrRamSize, size_t prgRamSize);

  // Offset in PRG ROM of CPU address $8000-$FFFF.
  virtual size_t prgOffset(uint16_t address) const = 0;
  // Offset in CHR of PPU address $0000-$1FFF.
  virtual size_t chrOffset(uint16_t address) const = 0;
  // A CPU write to $8000-$FFFF.
  virtual void writeRegister(uint16_t address, uint8_t value) = 0;
  // Whether PRG RAM answers reads and takes writes right now.
  virtual bool ramEnabled() const { return true; }
  virtual bool ramWritable() const { return true; }

  // Offset of byte `offset` of bank `bank` when memory of memorySize bytes is
  // cut into banks of bankSize bytes; bank numbers wrap at the bank count,
  // as the unconnected high bank lines of a smaller chip do.
  static size_t bankOffset(size_t memorySize, size_t bankSize, unsigned bank, size_t offset);

  // The PRG ROM byte that CPU address $8000-$FFFF shows right now.
  uint8_t prgByte(uint16_t address) const { return prg_[prgOffset(address) % prg_.size()]; }

  size_t prgSize() const { return prg_.size(); }
  size_t chrSize() const { return chr_.size(); }
  // For boards that map PRG ROM or RAM outside the frame above ($6000 ROM
  // banks, RAM inside the mapper chip).
  const std::vector<uint8_t>& prgRom() const { return prg_; }
  std::vector<uint8_t>& prgRam() { return prgRam_; }

 private:
  bool hasRam() const { return !prgRam_.empty(); }

  std::vector<uint8_t> prg_;
  std::vector<uint8_t> chr_;
  bool chrIsRam_;
  std::vector<uint8_t> prgRam_;
  bool battery_;
};

}  // namespace sim
