#pragma once

// GK-A multicarts (mapper 57: GK 47-in-1, 6-in-1 (SuperGK), 54-in-1 and
// kin). Two data latches told apart by A11 (mask $8800), cleared at
// power-on:
//  $8000: [CH.. ..AA]  C CHR layout (0: CNROM, CHR bank HBAA; 1: NROM,
//                      CHR bank HBbb), H CHR A16, A CHR A13-A14 (CNROM)
//  $8800: [PPPO MBbb]  P the 16 KiB PRG bank (PRG A14-A16), O 1: 32 KiB
//                      layout (bank P >> 1), M mirroring (no effect: the
//                      nametable RAM is in the console), B CHR A15,
//                      b CHR A13-A14 (NROM)
// In the 16 KiB layout bank P shows at $8000 and again at $C000. No PRG
// RAM; the multicarts' menu DIP switch read at $6000 is not modelled. No
// bus conflicts are documented for these boards and none are simulated.
// Largest: 128 KiB PRG, 128 KiB CHR.

#include "sim/boards/rom_board.h"

namespace sim {

class GkABoard : public RomBoard {
 public:
  explicit GkABoard(const InesImage& image) : RomBoard(image, 8192, 0) {}
  std::string name() const override { return "GK-A"; }
  void powerOn() override { chr_ = prg_ = 0; }

 protected:
  void writeRegister(uint16_t address, uint8_t value) override {
    if (address & 0x0800)
      prg_ = value;
    else
      chr_ = value;
  }
  size_t prgOffset(uint16_t address) const override {
    const unsigned bank = prg_ >> 5;
    if (prg_ & 0x10) return bankOffset(prgSize(), 0x8000, bank >> 1, address);
    return bankOffset(prgSize(), 0x4000, bank, address);
  }
  size_t chrOffset(uint16_t address) const override {
    const unsigned low = (chr_ & 0x80) ? (prg_ & 3) : (chr_ & 3);
    const unsigned bank = (chr_ & 0x40) >> 3 | (prg_ & 4) | low;
    return bankOffset(chrSize(), 0x2000, bank, address);
  }

 private:
  uint8_t chr_ = 0;
  uint8_t prg_ = 0;
};

}  // namespace sim
