#pragma once

// The virtual reader: the three files of its drive, the command sectors
// written to CMD.CMD, the cartridge port with its board, and the reader's
// controller (firmware, boot loader, keys).
//
// Files:
//   CMD.CMD       written by the host; every complete 512-byte sector is
//                 checked (marker 0x5A, CRC-16/XMODEM) and carried out at
//                 once, in order; a sector that fails the check or that the
//                 reader cannot carry out is rejected (counted and logged).
//   B-DRIVER.DMP  65536 bytes: the last answer at offset 0 (zeros after it),
//                 the version record at 8192, the probe area at 32768 (1024
//                 bytes beginning with the hardware identity).
//   DUMP.ROM      65536 bytes, offset = bus address: 0x0000-0x3FFF the PPU
//                 bus (14-bit), 0x4000-0xFFFF the CPU bus. CPU addresses
//                 that nothing on the cartridge drives ($4000-$401F always,
//                 elsewhere as the board says) read as open bus: the high
//                 byte of the address, the last value the bus carried. With
//                 the port unpowered (before PortInit, in the boot loader,
//                 after a mode change or Restart) every byte reads 0xFF.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/boards/board.h"
#include "sim/flash_decipher.h"
#include "sim/reader_controller.h"

namespace sim {

constexpr size_t kAnswerFileBytes = 0x10000;
constexpr size_t kDumpFileBytes = 0x10000;
constexpr size_t kCommandFileBytes = 512;
constexpr size_t kVersionRecordOffset = 8192;
constexpr size_t kProbeOffset = 32768;
constexpr size_t kProbeBytes = 1024;

// Cartridge bus command codes.
enum BusCode : uint8_t {
  kPortInit = 0x01,
  kCpuWrite = 0x05,
  kCpuWriteFlash = 0x06,
  kPpuWrite = 0x08,
  kPrgFlash = 0x09,
  kChrFlash = 0x0A,
  kFlashConfig = 0x0B,
};

// The four FlashConfig values: the bus addresses at which PrgFlash and
// ChrFlash give the flash chips their unlock cycles. PortInit restores the
// defaults, which suit a 32 KiB PRG chip at $8000 and an 8 KiB CHR chip at
// $0000 whose chips see addresses 0x5555 / 0x2AAA (29F/39SF parts).
struct FlashConfig {
  uint16_t prgUnlock1 = 0xD555;  // value 1: CPU address of cycles 1 and 3
  uint16_t prgUnlock2 = 0xAAAA;  // value 2: CPU address of cycle 2
  uint16_t chrUnlock1 = 0x1555;  // value 3: PPU address of cycles 1 and 3
  uint16_t chrUnlock2 = 0x0AAA;  // value 4: PPU address of cycle 2
};

class Reader {
 public:
  // One decoded line per executed or rejected sector.
  using LogSink = std::function<void(const std::string&)>;

  // The board stays owned by the caller (the cartridge) and must outlive
  // the reader.
  Reader(Board& board, const ControllerOptions& options, LogSink log = {});

  // CMD.CMD: a write session (open ... close) carries one batch. Bytes must
  // come in order; writeCommandBytes returns false for a write that does not
  // continue where the batch stands (offset 0 starts the batch afresh).
  void beginCommandFile();
  bool writeCommandBytes(uint64_t offset, const uint8_t* data, size_t size);
  void endCommandFile();
  // A whole batch at once.
  void executeBatch(const uint8_t* data, size_t size);

  // Reads of B-DRIVER.DMP and DUMP.ROM; return the bytes delivered (short at
  // the end of the file).
  size_t readAnswerFile(uint64_t offset, uint8_t* out, size_t count) const;
  size_t readDumpFile(uint64_t offset, uint8_t* out, size_t count);

  uint64_t executedSectors() const { return executed_; }
  uint64_t rejectedSectors() const { return rejected_; }
  bool portPowered() const { return powered_; }
  const FlashConfig& flashConfig() const { return flashConfig_; }
  ReaderController& controller() { return controller_; }
  Board& board() { return *board_; }

 private:
  void executeSector(const uint8_t* sector);
  // Returns the log text; sets `ok` false when the sector is rejected.
  std::string busCommand(const uint8_t* sector, bool& ok);
  std::string flashChunk(const uint8_t* sector, bool prg, bool& ok);
  void programByte(bool prg, uint16_t address, uint8_t value);
  void log(bool ok, const std::string& text);

  Board* board_;
  ReaderController controller_;
  LogSink log_;
  int lostWriteAddress_;  // -1: every write arrives
  int noisyReadAddress_;  // -1: every read is stable
  uint8_t noise_ = 0;
  FlashDecipher decipher_;
  FlashConfig flashConfig_;
  bool powered_ = false;
  std::vector<uint8_t> answer_;
  std::vector<uint8_t> pending_;  // the incomplete sector at the end of the batch
  uint64_t batchOffset_ = 0;       // bytes of the current batch received
  uint64_t sequence_ = 0;
  uint64_t executed_ = 0;
  uint64_t rejected_ = 0;
};

}  // namespace sim
