#include "sim/reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "sim/command_sector.h"

namespace sim {

namespace {

constexpr size_t kFlashChunkMax = 480;
constexpr uint16_t kCartridgeSpaceStart = 0x4020;
constexpr size_t kPpuSpaceEnd = 0x4000;

std::string format(const char* pattern, unsigned a = 0, unsigned b = 0, unsigned c = 0, unsigned d = 0) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, a, b, c, d);
  return text;
}

std::string hexBytes(const uint8_t* bytes, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += format(i ? " %02X" : "%02X", bytes[i]);
  return text;
}

}  // namespace

Reader::Reader(Board& board, const ControllerOptions& options, LogSink log)
    : board_(&board), controller_(options), log_(std::move(log)),
      lostWriteAddress_(options.lostWriteAddress),
      noisyReadAddress_(options.noisyReadAddress) {
  decipher_.setKey(controller_.sessionKey().data());
}

void Reader::log(bool ok, const std::string& text) {
  ++(ok ? executed_ : rejected_);
  if (log_) log_("#" + std::to_string(sequence_) + (ok ? " " : " REJECTED ") + text);
}

void Reader::beginCommandFile() {
  pending_.clear();
  batchOffset_ = 0;
}

bool Reader::writeCommandBytes(uint64_t offset, const uint8_t* data, size_t size) {
  // Writing from the start again begins a new batch; an unfinished sector
  // of the old one is rejected.
  if (offset == 0 && batchOffset_ != 0) endCommandFile();
  if (offset != batchOffset_) return false;
  batchOffset_ += size;
  size_t at = 0;
  while (at < size) {
    const size_t take = std::min(size - at, kSectorBytes - pending_.size());
    pending_.insert(pending_.end(), data + at, data + at + take);
    at += take;
    if (pending_.size() == kSectorBytes) {
      executeSector(pending_.data());
      pending_.clear();
    }
  }
  return true;
}

void Reader::endCommandFile() {
  if (!pending_.empty()) {
    ++sequence_;
    log(false, "incomplete sector of " + std::to_string(pending_.size()) + " bytes at the end of the batch");
  }
  beginCommandFile();
}

void Reader::executeBatch(const uint8_t* data, size_t size) {
  beginCommandFile();
  writeCommandBytes(0, data, size);
  endCommandFile();
}

void Reader::executeSector(const uint8_t* sector) {
  ++sequence_;
  if (sector[0] != kSectorMarker) {
    log(false, format("bad marker $%02X (family $%02X code $%02X)", sector[0], sector[1], sector[2]));
    return;
  }
  const uint16_t stored = storedSectorCrc(sector);
  const uint16_t computed = computeSectorCrc(sector);
  if (stored != computed) {
    log(false, format("bad CRC $%04X, content gives $%04X (family $%02X code $%02X)", stored, computed, sector[1],
                      sector[2]));
    return;
  }
  if (sector[1] == kServiceFamily) {
    ReaderController::Outcome outcome = controller_.execute(sector);
    if (outcome.executed && outcome.answers) answer_ = std::move(outcome.answer);
    if (outcome.executed && outcome.powersSlotOff) powered_ = false;
    log(outcome.executed, outcome.description);
    return;
  }
  if (sector[1] == kBusFamily) {
    bool ok = true;
    const std::string text = busCommand(sector, ok);
    log(ok, text);
    return;
  }
  log(false, format("unknown command family $%02X (code $%02X)", sector[1], sector[2]));
}

std::string Reader::busCommand(const uint8_t* sector, bool& ok) {
  const uint8_t code = sector[2];
  const uint16_t address = readLe16(sector + 4);
  const uint16_t length = readLe16(sector + 8);
  ok = false;
  if (controller_.inBootLoader()) return format("bus command $%02X: the boot loader has no cartridge port", code);
  if (code == kPortInit) {
    if (sector[3] > 1) return format("PortInit: adapter flag %u is neither 0 nor 1", sector[3]);
    board_->powerOn();
    powered_ = true;
    flashConfig_ = FlashConfig{};
    ok = true;
    return format("PortInit old-adapter=%u", sector[3]) + " (" + board_->name() + ")";
  }
  if (code == kFlashConfig) {
    if (!powered_) return "FlashConfig: cartridge port not initialised (no PortInit)";
    flashConfig_.prgUnlock1 = readLe16(sector + 12);
    flashConfig_.prgUnlock2 = readLe16(sector + 16);
    flashConfig_.chrUnlock1 = readLe16(sector + 20);
    flashConfig_.chrUnlock2 = readLe16(sector + 24);
    ok = true;
    return format("FlashConfig PRG unlock $%04X/$%04X, CHR unlock $%04X/$%04X", flashConfig_.prgUnlock1,
                  flashConfig_.prgUnlock2, flashConfig_.chrUnlock1, flashConfig_.chrUnlock2);
  }
  const char* name = code == kCpuWrite        ? "CpuWrite"
                     : code == kCpuWriteFlash ? "CpuWriteFlash"
                     : code == kPpuWrite      ? "PpuWrite"
                     : code == kPrgFlash      ? "PrgFlash"
                     : code == kChrFlash      ? "ChrFlash"
                                              : nullptr;
  if (!name) return format("unknown bus command $%02X", code);
  if (!powered_) return std::string(name) + ": cartridge port not initialised (no PortInit)";
  if (code == kPrgFlash || code == kChrFlash) return flashChunk(sector, code == kPrgFlash, ok);

  if (length != 1) return std::string(name) + format(" $%04X: length %u, a single write carries 1", address, length);
  const uint8_t value = sector[12];
  ok = true;
  if (code == kPpuWrite) {
    const uint16_t ppuAddress = address & 0x3FFF;
    board_->ppuWrite(ppuAddress, value);
    return format("PpuWrite $%04X <- $%02X", ppuAddress, value);
  }
  const std::string text = std::string(name) + format(" $%04X <- $%02X", address, value);
  if (address < kCartridgeSpaceStart) return text + " (not cartridge space, ignored)";
  if (address == lostWriteAddress_) return text + " (! injected fault: the write is lost)";
  if (code == kCpuWrite)
    board_->cpuWrite(address, value);
  else
    board_->cpuWriteFlash(address, value);
  return text;
}

std::string Reader::flashChunk(const uint8_t* sector, bool prg, bool& ok) {
  const char* name = prg ? "PrgFlash" : "ChrFlash";
  const uint16_t address = readLe16(sector + 4);
  const uint16_t length = readLe16(sector + 8);
  if (length < 1 || length > kFlashChunkMax)
    return std::string(name) + format(" $%04X: length %u outside 1..480", address, length);
  uint8_t chunk[kFlashChunkMax];
  std::memcpy(chunk, sector + 12, kFlashChunkMax);
  // The first 8 bytes travel enciphered as one block whatever the length.
  decipher_.decipherBlock(chunk);
  const uint16_t mask = prg ? 0xFFFF : 0x3FFF;
  for (size_t i = 0; i < length; ++i)
    programByte(prg, static_cast<uint16_t>((address + i) & mask), chunk[i]);
  ok = true;
  return std::string(name) + format(" $%04X length %u: ", address & mask, length) +
         hexBytes(chunk, std::min<size_t>(length, 8)) + (length > 8 ? " ..." : "");
}

void Reader::programByte(bool prg, uint16_t address, uint8_t value) {
  // The board gives the JEDEC byte program sequence (AA, 55, A0, byte) at
  // the unlock addresses of the last FlashConfig; PRG cycles carry the flash
  // write strobe.
  if (prg)
    board_->programPrgByte(address, value, flashConfig_.prgUnlock1, flashConfig_.prgUnlock2);
  else
    board_->programChrByte(address, value, flashConfig_.chrUnlock1 & 0x3FFF, flashConfig_.chrUnlock2 & 0x3FFF);
}

size_t Reader::readAnswerFile(uint64_t offset, uint8_t* out, size_t count) const {
  if (offset >= kAnswerFileBytes) return 0;
  const size_t n = std::min<size_t>(count, kAnswerFileBytes - offset);
  const auto version = controller_.versionRecord();
  const char* identity = kHardwareIdentity;
  const size_t identityBytes = std::strlen(identity);
  for (size_t i = 0; i < n; ++i) {
    const size_t at = static_cast<size_t>(offset) + i;
    uint8_t byte = 0;
    if (at < answer_.size())
      byte = answer_[at];
    else if (at >= kVersionRecordOffset && at < kVersionRecordOffset + version.size())
      byte = version[at - kVersionRecordOffset];
    else if (at >= kProbeOffset && at < kProbeOffset + identityBytes)
      byte = static_cast<uint8_t>(identity[at - kProbeOffset]);
    out[i] = byte;
  }
  return n;
}

size_t Reader::readDumpFile(uint64_t offset, uint8_t* out, size_t count) {
  if (offset >= kDumpFileBytes) return 0;
  const size_t n = std::min<size_t>(count, kDumpFileBytes - offset);
  for (size_t i = 0; i < n; ++i) {
    const uint16_t address = static_cast<uint16_t>(offset + i);
    if (!powered_ || controller_.inBootLoader())
      out[i] = 0xFF;
    else if (address < kPpuSpaceEnd)
      out[i] = board_->ppuRead(address);
    else if (address >= kCartridgeSpaceStart && board_->cpuDrives(address))
      out[i] = board_->cpuRead(address);
    else
      out[i] = static_cast<uint8_t>(address >> 8);
    if (address == noisyReadAddress_) out[i] = static_cast<uint8_t>(out[i] ^ ++noise_);
  }
  return n;
}

}  // namespace sim
