// Every board of the virtual reader against FCEUX: an image whose bytes name
// their bank and offset, the board's registers set, the RAMs filled, then a
// few hundred random writes over all register ranges and the PRG RAM, and
// after each write three bytes of every CPU window $6000-$FFFF and every
// 1 KiB PPU window. The simulated board (holvin_sim_boards, no FUSE) and
// FCEUX must show the same bytes. A new board joins by adding a row.
//
// Not compared, and counted in the test's output: CPU bytes where the
// simulated board drives nothing (the reader shows open bus there; FCEUX's
// Lua read gives its own idea of it), and the samples before the register
// set-up, where the power-on states differ by design (docs/virtual-reader.md
// lists both).
//
// HOLVIN_ORACLE_KEEP=1 keeps each row's image, Lua script and FCEUX samples
// in its holvin-oracle.* directory for a closer look.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

#include "sim/boards/board_factory.h"
#include "sim/boards/latch_board.h"
#include "tests/oracle/fceux_oracle.h"
#include "tests/sim/boards/synthetic_image.h"

namespace oracle {
namespace {

using sim::Board;
using sim::InesImage;

enum class Registers { None, Latch, Mmc1, Mmc3, Unrom512 };

struct BoardRow {
  const char* name;
  unsigned mapper;
  unsigned submapper;  // a NES 2.0 header when not 0
  size_t prgKiB;
  size_t chrKiB;       // 0: CHR RAM
  bool battery;
  bool flash;          // BoardOptions::flash
  Registers registers;
  // Steps after the registers' set-up: the outer bank registers of the
  // multicart chips, so the random writes run inside a chosen outer bank;
  // CHR RAM banks mapped beside CHR ROM, and filled.
  std::vector<Step> extraSetUp = {};
  // ANDed into the random writes' addresses at $8000-$FFFF: address lines
  // that FCEUX decodes otherwise than the chip (docs/virtual-reader.md).
  uint16_t addressMask = 0xFFFF;
  // When not empty, the random writes at $8000-$FFFF go to these addresses
  // only: chips that FCEUX decodes at single addresses (and whose layout it
  // guesses from which of them a game writes).
  std::vector<uint16_t> writeAddresses = {};
};

Step write(uint16_t address, uint8_t value) { return {Step::Kind::Write, address, value}; }
Step fillChr(uint8_t tag) { return {Step::Kind::FillChr, 0, tag}; }

std::ostream& operator<<(std::ostream& out, const BoardRow& row) { return out << row.name; }

const BoardRow kBoards[] = {
    {"NROM_128", 0, 0, 16, 8, false, false, Registers::None},
    {"NROM_256_battery", 0, 0, 32, 8, true, false, Registers::None},
    {"NROM_flash", 0, 0, 32, 8, false, true, Registers::None},
    {"MMC1_256K_128K", 1, 0, 256, 128, true, false, Registers::Mmc1},
    {"MMC1_128K_chr_ram", 1, 0, 128, 0, false, false, Registers::Mmc1},
    {"MMC1_SUROM", 1, 0, 512, 0, true, false, Registers::Mmc1},
    {"UxROM_ines", 2, 0, 256, 0, false, false, Registers::Latch},
    {"UxROM_submapper_1", 2, 1, 128, 0, false, false, Registers::Latch},
    // FCEUX maps PRG RAM on UxROM only when a NES 2.0 header declares it.
    {"UxROM_submapper_2_battery", 2, 2, 128, 0, true, false, Registers::Latch},
    {"CNROM_ines", 3, 0, 32, 32, false, false, Registers::Latch},
    {"CNROM_16K", 3, 0, 16, 16, true, false, Registers::Latch},
    {"CNROM_submapper_1", 3, 1, 32, 32, false, false, Registers::Latch},
    {"MMC3_256K_256K", 4, 0, 256, 256, true, false, Registers::Mmc3},
    {"MMC3_512K_chr_ram", 4, 0, 512, 0, false, false, Registers::Mmc3},
    {"AxROM_ines", 7, 0, 256, 0, false, false, Registers::Latch},
    {"ANROM_submapper_1", 7, 1, 128, 0, false, false, Registers::Latch},
    {"AxROM_submapper_2", 7, 2, 128, 0, false, false, Registers::Latch},
    {"UNROM512_flash", 30, 0, 512, 0, true, false, Registers::Unrom512},
    {"GxROM", 66, 0, 128, 32, false, false, Registers::Latch},
    // MMC3 banks inside the second 512 KiB of PRG (256 KiB outer banks) and
    // the second 256 KiB of CHR.
    {"FK23C_MMC3_in_outer_banks", 176, 0, 1024, 512, false, false, Registers::Mmc3,
     {write(0x5010, 0x01), write(0x5011, 0x20), write(0x5012, 0x20)}},
    // R0 shows the CHR RAM (banks 8 and 9) until a random write moves it.
    {"Waixing_A_256K_128K", 74, 0, 256, 128, true, false, Registers::Mmc3,
     {write(0x8000, 0x00), write(0x8001, 0x08), fillChr(1)}},
    // R0 on the CHR RAM; the random writes keep to the registers' own
    // addresses, as FCEUX takes R8-R11 only at $8001 itself.
    {"Waixing_G_512K_128K", 199, 0, 512, 128, true, false, Registers::Mmc3,
     {write(0x8000, 0x00), write(0x8001, 0x02), fillChr(2)}, 0xE001},
    // The outer register set and locked, so the random writes at $6000 reach
    // the RAM; they leave $A000/$A001 alone, whose RAM enable FCEUX ignores.
    {"Realtec_8213_128K_blocks", 52, 0, 1024, 1024, false, false, Registers::Mmc3, {write(0x6000, 0xDF)}, 0xC001},
    {"Realtec_8213_256K_blocks", 52, 0, 512, 512, false, false, Registers::Mmc3, {write(0x6000, 0xA2)}, 0xC001},
    // Every register is in the random writes' range; the set-up starts them
    // from the second 512 KiB of PRG and CHR in 256 KiB blocks.
    {"JY_Company_1024K_512K", 90, 0, 1024, 512, false, false, Registers::None,
     {write(0xD000, 0x1E), write(0xD003, 0x03)}, 0xF1FF},
    // Cony: FCEUX switches to the 16 KiB PRG layout on a $8000 write and to
    // the 8 KiB one on $8300-$8302 (the chip: $8100 bits 3-4), and uses
    // 2 KiB CHR banks once $8000 was written unless one of $8312-$8315 was
    // (the chip: the board's wiring). Each row sets both alike and writes
    // only the registers of its layout.
    {"Cony_1K_chr_16K_prg", 83, 0, 256, 256, false, false, Registers::None,
     {write(0x8100, 0x00), write(0x8000, 0x00), write(0x8312, 0x00)}, 0xFFFF,
     {0x8000, 0x8310, 0x8311, 0x8312, 0x8313, 0x8314, 0x8315, 0x8316, 0x8317}},
    {"Cony_1K_chr_8K_prg", 83, 0, 128, 256, false, false, Registers::None,
     {write(0x8100, 0x10), write(0x8300, 0x00), write(0x8312, 0x00)}, 0xFFFF,
     {0x8300, 0x8301, 0x8302, 0x8310, 0x8311, 0x8312, 0x8313, 0x8314, 0x8315, 0x8316, 0x8317}},
    {"Cony_2K_chr", 83, 0, 256, 512, false, false, Registers::None, {write(0x8100, 0x00), write(0x8000, 0x00)}, 0xFFFF,
     {0x8000, 0x8310, 0x8311, 0x8316, 0x8317}},
    {"Cony_outer_banks_and_ram", 83, 0, 1024, 1024, true, false, Registers::None,
     {write(0x8100, 0x00), write(0x8000, 0x00), write(0x8312, 0x00)}, 0xFFFF,
     {0x8000, 0x8310, 0x8311, 0x8312, 0x8313, 0x8314, 0x8315, 0x8316, 0x8317}},
    // Kay: the random writes leave out $8003 and its mirrors (A1 clear),
    // where FCEUX runs the protection latch, and $A000-$BFFF (A13 clear),
    // whose RAM enable and protect FCEUX ignores for this board. The A9713
    // row starts in the second outer bank.
    {"Kay_A9711_256K_256K", 121, 0, 256, 256, false, false, Registers::Mmc3, {}, 0xDFFD},
    {"Kay_A9713_512K_512K", 121, 0, 512, 512, false, false, Registers::Mmc3, {write(0x5180, 0x80)}, 0xDFFD},
};

// The test image: bytes that name their bank and offset, and at the end of
// every 8 KiB of PRG a JMP to itself with every vector pointing at it, so
// the CPU idles in place whatever bank is mapped at $E000 and never writes.
InesImage imageFor(const BoardRow& row) {
  InesImage image = sim::testing::syntheticImage(row.mapper, row.prgKiB, row.chrKiB, row.battery);
  image.submapper = row.submapper;
  for (size_t bank = 0; bank < image.prg.size(); bank += 0x2000) {
    const uint8_t idle[] = {0x4C, 0xF0, 0xFF};
    std::copy(std::begin(idle), std::end(idle), image.prg.begin() + long(bank + 0x1FF0));
    for (size_t v = 0x1FFA; v < 0x2000; v += 2) {
      image.prg[bank + v] = 0xF0;
      image.prg[bank + v + 1] = 0xFF;
    }
  }
  return image;
}

std::vector<uint8_t> nesFile(const InesImage& image) {
  const bool nes2 = image.submapper != 0;
  std::vector<uint8_t> bytes = {'N', 'E', 'S', 0x1A, uint8_t(image.prg.size() / 16384),
                                uint8_t(image.chr.size() / 8192),
                                uint8_t((image.mapper & 0x0F) << 4 | (image.battery ? 0x02 : 0)),
                                uint8_t((image.mapper & 0xF0) | (nes2 ? 0x08 : 0)), 0, 0, 0, 0, 0, 0, 0, 0};
  if (nes2) {
    bytes[8] = uint8_t(image.submapper << 4 | image.mapper >> 8);
    bytes[10] = image.battery ? 0x70 : 0x00;   // 8 KiB of battery-backed PRG RAM
    bytes[11] = image.chr.empty() ? 0x07 : 0;  // 8 KiB of CHR RAM
  }
  bytes.insert(bytes.end(), image.prg.begin(), image.prg.end());
  bytes.insert(bytes.end(), image.chr.begin(), image.chr.end());
  return bytes;
}

// Every register to a known state, then the RAMs filled. These steps are
// not compared: the power-on states differ by design.
std::vector<Step> setUp(const BoardRow& row, bool hasRam, size_t chrRamBanks) {
  std::vector<Step> steps;
  auto write = [&](uint16_t address, uint8_t value) { steps.push_back({Step::Kind::Write, address, value}); };
  auto mmc1 = [&](uint16_t address, uint8_t value) {
    for (int bit = 0; bit < 5; ++bit) write(address, uint8_t((value >> bit) & 1));
  };
  switch (row.registers) {
    case Registers::None: break;
    case Registers::Latch: write(0x8000, 0x00); break;
    case Registers::Unrom512: write(0xC000, 0x00); break;
    case Registers::Mmc1:
      write(0x8000, 0x80);
      mmc1(0x8000, 0x1C);
      mmc1(0xA000, 0x00);
      mmc1(0xC000, 0x01);
      mmc1(0xE000, 0x00);
      break;
    case Registers::Mmc3:
      // R0-R5 cover all of an 8 KiB CHR RAM, so the fill reaches every byte.
      for (uint8_t r = 0; r < 8; ++r) {
        const uint8_t banks[8] = {0, 2, 4, 5, 6, 7, 0, 1};
        write(0x8000, r);
        write(0x8001, banks[r]);
      }
      write(0x8000, 0x00);
      write(0xA001, 0x80);
      break;
  }
  steps.insert(steps.end(), row.extraSetUp.begin(), row.extraSetUp.end());
  if (hasRam) steps.push_back({Step::Kind::FillRam, 0, 0});
  for (size_t bank = 0; bank < chrRamBanks; ++bank) {
    if (row.registers == Registers::Unrom512) write(0xC000, uint8_t(bank << 5));
    if (row.registers == Registers::Mmc1 && chrRamBanks > 1) mmc1(0xA000, uint8_t(bank));
    steps.push_back({Step::Kind::FillChr, 0, uint8_t(bank)});
  }
  return steps;
}

// A few hundred writes over all of the board's register ranges and, where
// it has some, the PRG RAM, with values of every kind (MMC1: mostly bit 0,
// now and then a reset; MMC3: every register, RAM enable and protect bits).
std::vector<Step> randomWrites(const BoardRow& row, bool hasRam, unsigned seed) {
  std::mt19937 random(seed);
  auto below = [&](unsigned n) { return unsigned(random() % n); };
  std::vector<Step> steps;
  for (int i = 0; i < 300; ++i) {
    Step s;
    if (hasRam && below(100) < 15) {
      s.address = uint16_t(0x6000 + below(0x2000));
      s.value = uint8_t(below(256));
    } else {
      s.address = uint16_t((0x8000 + below(0x8000)) & row.addressMask);
      if (!row.writeAddresses.empty()) s.address = row.writeAddresses[below(unsigned(row.writeAddresses.size()))];
      s.value = uint8_t(below(256));
      if (row.registers == Registers::Mmc1) s.value = below(12) == 0 ? (s.value | 0x80) : (s.value & 0x7F);
      // UNROM-512: most writes to the latch; those to $8000-$BFFF reach the
      // flash chip and must leave it alone.
      if (row.registers == Registers::Unrom512 && below(4) != 0) s.address |= 0xC000;
    }
    steps.push_back(s);
  }
  return steps;
}

std::vector<std::vector<uint8_t>> runOnSimulator(Board& board, const std::vector<Step>& steps,
                                                 std::vector<std::vector<bool>>& driven) {
  std::vector<std::vector<uint8_t>> samples;
  auto sample = [&](size_t index) {
    std::vector<uint8_t> row;
    std::vector<bool> drives;
    for (const SamplePoint& p : samplePoints(index)) {
      row.push_back(p.ppu ? board.ppuRead(p.address) : board.cpuRead(p.address));
      drives.push_back(p.ppu || board.cpuDrives(p.address));
    }
    samples.push_back(row);
    driven.push_back(drives);
  };
  sample(0);
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    if (s.kind == Step::Kind::Write) {
      board.cpuWrite(s.address, s.value);
    } else if (s.kind == Step::Kind::FillRam) {
      for (uint32_t a = 0x6000; a < 0x8000; ++a) board.cpuWrite(uint16_t(a), ramFillByte(uint16_t(a)));
    } else {
      for (uint16_t a = 0; a < 0x2000; ++a) board.ppuWrite(a, chrFillByte(a, s.value));
    }
    sample(i + 1);
  }
  return samples;
}

std::string hex(unsigned value, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    std::string pattern = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/holvin-oracle.XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TemporaryDirectory() {
    if (!path_.empty()) if (!std::getenv("HOLVIN_ORACLE_KEEP")) std::system(("rm -rf '" + path_ + "'").c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class AgainstFceux : public ::testing::TestWithParam<BoardRow> {};

TEST_P(AgainstFceux, BoardAnswersLikeFceux) {
  const BoardRow& row = GetParam();
  const InesImage image = imageFor(row);
  sim::BoardOptions options;
  options.flash = row.flash;
  std::string error;
  auto board = sim::createBoard(image, options, error);
  ASSERT_TRUE(board) << error;

  const bool hasRam = board->cpuDrives(0x6000) || row.registers == Registers::Mmc3;
  const size_t chrRamBanks = !image.chr.empty() ? 0 : row.mapper == 30 ? 4 : 1;
  Program program;
  program.steps = setUp(row, hasRam, chrRamBanks);
  const size_t compareFrom = program.steps.size();
  const std::vector<Step> writes = randomWrites(row, hasRam, 1000 + row.mapper * 16 + row.submapper);
  program.steps.insert(program.steps.end(), writes.begin(), writes.end());
  const auto* mapperBoard = dynamic_cast<const sim::LatchBoard*>(board.get());
  program.busConflicts = mapperBoard && mapperBoard->busConflicts() == sim::BusConflicts::And;

  TemporaryDirectory dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string imagePath = dir.path() + "/" + row.name + ".nes";
  {
    const std::vector<uint8_t> bytes = nesFile(image);
    std::ofstream out(imagePath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
  }
  std::vector<std::vector<uint8_t>> fceux;
  ASSERT_TRUE(runOnFceux(program, imagePath, fceux, error)) << error;

  std::vector<std::vector<bool>> driven;
  const auto simulated = runOnSimulator(*board, program.steps, driven);
  size_t compared = 0, openBus = 0, powerOnDifferences = 0, mismatches = 0;
  for (size_t index = 0; index < simulated.size(); ++index) {
    const auto points = samplePoints(index);
    ASSERT_EQ(fceux[index].size(), points.size());
    for (size_t k = 0; k < points.size(); ++k) {
      const bool same = simulated[index][k] == fceux[index][k];
      if (index <= compareFrom) {
        powerOnDifferences += !same;
        continue;
      }
      if (!driven[index][k]) {
        ++openBus;
        continue;
      }
      ++compared;
      if (same) continue;
      if (++mismatches <= 10) {
        const Step& s = program.steps[index - 1];
        ADD_FAILURE() << "after step " << index << " (" << (s.kind == Step::Kind::Write ? "write $" + hex(s.address, 4) + " <- $" + hex(s.value, 2) : "fill") << "): "
                      << (points[k].ppu ? "PPU $" : "CPU $") << hex(points[k].address, 4) << " simulator $"
                      << hex(simulated[index][k], 2) << ", FCEUX $" << hex(fceux[index][k], 2);
      }
    }
  }
  EXPECT_EQ(mismatches, 0u);
  std::printf("%s: %zu bytes agree; %zu not compared where the board drives nothing (open bus); %zu differences "
              "before the registers were set\n",
              row.name, compared, openBus, powerOnDifferences);
}

INSTANTIATE_TEST_SUITE_P(Boards, AgainstFceux, ::testing::ValuesIn(kBoards),
                         [](const ::testing::TestParamInfo<BoardRow>& info) { return info.param.name; });

}  // namespace
}  // namespace oracle
