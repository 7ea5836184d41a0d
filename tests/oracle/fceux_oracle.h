#pragma once

// FCEUX as an independent oracle for the virtual reader's boards: a program
// of CPU writes is run on FCEUX through a generated Lua script (one write per
// frame, as a running game would space them) and on a simulated board, and
// both answer with the same samples of the CPU and PPU windows after every
// step. tools/fceux-run starts FCEUX headless and cleans up after it.

#include <cstdint>
#include <string>
#include <vector>

namespace oracle {

// One step of a program. Kind::Write is one CPU write; the fills put known
// bytes into the PRG RAM (address to last, byte = ramFillByte(address)) and
// into the CHR RAM bank shown at PPU $0000-$1FFF (byte = chrFillByte(address,
// tag)), the latter through the PPU's $2006/$2007 ports on FCEUX.
// Kind::PpuRead is one read of the PPU bus, for boards that watch the PPU's
// address lines (FCEUX offers a Lua PPU read to the board like the PPU's own
// fetches).
struct Step {
  enum class Kind { Write, FillRam, FillChr, PpuRead } kind = Kind::Write;
  uint16_t address = 0;
  uint8_t value = 0;  // Write: the value; FillChr: the tag
  uint16_t last = 0;  // FillRam: the last address filled
};

inline uint8_t ramFillByte(uint16_t address) { return uint8_t(address * 5 + 0x3C); }
inline uint8_t chrFillByte(uint16_t address, uint8_t tag) { return uint8_t(address * 3 + tag * 0x41 + 0x11); }

// The addresses sampled after step `index` (0 is the power-on state before
// the first step): three bytes of every 1 KiB CPU window $6000-$FFFF, then
// three bytes of every 1 KiB PPU window $0000-$1FFF. Offsets 0 and 1 carry
// the unit number in the test images; the third moves from step to step.
struct SamplePoint {
  bool ppu;
  uint16_t address;
};
std::vector<SamplePoint> samplePoints(size_t index);

// Sample points neither side reads (reads there would have side effects on
// the board that differ between the two); they show 0 in the samples.
struct Unread {
  bool ppu = false;
  uint16_t first = 0;
  uint16_t last = 0;
};

struct Program {
  std::vector<Step> steps;
  std::vector<Unread> unread;
  // Mappers with AND-type bus conflicts: FCEUX does not model them, so the
  // script ANDs each value written to $8000-$FFFF with the ROM byte that
  // FCEUX itself shows at the address.
  bool busConflicts = false;
};

// The Lua script that runs `program` and writes one line of hex bytes per
// sample (power-on, then after each step) to `resultPath`.
std::string luaScript(const Program& program, const std::string& resultPath);

// Runs `program` on FCEUX with the .nes file at imagePath. Returns one row of
// bytes per sample, or sets error.
bool runOnFceux(const Program& program, const std::string& imagePath, std::vector<std::vector<uint8_t>>& samples,
                std::string& error);

}  // namespace oracle
