#include "scripting/natives.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "device/bus_commands.h"
#include "operations/buffer_regions.h"
#include "operations/famicom_thread.h"
#include "scripting/script_engine.h"

namespace {

constexpr int kMaxPairs = 10;

// Reads the integer at `index`; raises "argument type error" for any other
// type (floats, strings and null included).
bool readInteger(HSQUIRRELVM v, SQInteger index, SQInteger* out) {
  if (sq_gettype(v, index) != OT_INTEGER) return false;
  return SQ_SUCCEEDED(sq_getinteger(v, index, out));
}

using PairOperation = int (*)(const int* addresses, const int* values, int count);

SQInteger pairNative(HSQUIRRELVM v, PairOperation send) {
  const SQInteger top = sq_gettop(v);
  if (top < 4) return sq_throwerror(v, "argument number error");
  int addresses[kMaxPairs] = {};
  int values[kMaxPairs] = {};
  int pairs = 0;
  // A lone address after the last complete pair is ignored, and nothing
  // after the tenth pair is read.
  for (SQInteger index = 3; index < top && pairs < kMaxPairs; index += 2) {
    SQInteger address = 0;
    SQInteger value = 0;
    if (!readInteger(v, index, &address) || !readInteger(v, index + 1, &value)) {
      return sq_throwerror(v, "argument type error");
    }
    addresses[pairs] = static_cast<int>(address);
    values[pairs] = static_cast<int>(value);
    ++pairs;
  }
  return send(addresses, values, pairs) != 0 ? 0 : -1;
}

// Checks and reads the address and length of a block native, then the worker
// handle. Returns false when a script error has been raised.
bool blockArguments(HSQUIRRELVM v, SQInteger* address, SQInteger* length, FamicomThread** worker) {
  if (sq_gettop(v) < 4) {
    sq_throwerror(v, "argument number error");
    return false;
  }
  if (!readInteger(v, 3, address) || !readInteger(v, 4, length)) {
    sq_throwerror(v, "argument type error");
    return false;
  }
  return SQ_SUCCEEDED(getWorkerHandle(v, worker));
}

// Where `length` bytes at `done` bytes into `region` lie in the buffer.
// Raises a script error, and returns -1, when they do not fit.
long long placeInRegion(HSQUIRRELVM v, const BufferRegion& region, long long done, long long length) {
  const long long position = region.begin + done;
  if (length < 0) {
    char text[128];
    std::snprintf(text, sizeof text, "transfer length %lld is negative", length);
    sq_throwerror(v, text);
    return -1;
  }
  if (region.begin < 0 || done < 0 || position > region.end || length > region.end - position) {
    const long long room = region.end > region.begin ? region.end - region.begin : 0;
    char text[192];
    std::snprintf(text, sizeof text,
                  "transfer of %lld bytes at offset %lld of the %s region passes its end (%lld bytes); nothing was moved",
                  length, done, region.name, room);
    sq_throwerror(v, text);
    return -1;
  }
  return position;
}

enum class Counter { Cpu, Ppu };

int& counterOf(FamicomThread* worker, Counter counter) {
  return counter == Counter::Cpu ? worker->cpuDone : worker->ppuDone;
}

int totalOf(FamicomThread* worker, Counter counter) {
  return counter == Counter::Cpu ? worker->prgSize : worker->chrSize;
}

BufferRegion regionOf(FamicomThread* worker, Counter counter) {
  return counter == Counter::Cpu ? cpuRegion(*worker) : ppuRegion(*worker);
}

// Read RAM remembers where each byte came from, so that an empty bus (which
// shows the high byte of the address) can be told from RAM.
void noteRamAddresses(FamicomThread* worker, int done, SQInteger address, int count) {
  std::vector<uint16_t>& addresses = worker->ramAddresses;
  if (addresses.size() < static_cast<size_t>(done) + static_cast<size_t>(count)) {
    addresses.resize(static_cast<size_t>(done) + static_cast<size_t>(count), 0);
  }
  for (int i = 0; i < count; ++i) addresses[static_cast<size_t>(done + i)] = static_cast<uint16_t>(address + i);
}

using ReadOperation = int (*)(uint32_t address, void* destination, uint32_t count);
using FlashOperation = int (*)(uint32_t address, const uint8_t* source, int length);

// A transfer's progress: reported when the worker's interval has passed
// since the last report, and always at the end of a chip, so a run with
// thousands of small transfers does not send thousands of reports.
void reportProgress(FamicomThread* worker, int done, int total, int end) {
  const auto now = std::chrono::steady_clock::now();
  const bool shownBefore = worker->progressShown != std::chrono::steady_clock::time_point{};
  if (done < end && shownBefore &&
      now - worker->progressShown < std::chrono::milliseconds(worker->progressIntervalMs))
    return;
  worker->progressShown = now;
  emit worker->set_progress(done, total);
}

// cpu_read and ppu_read: the bus delivers into the region; the counter
// advances by what actually arrived.
SQInteger readNative(HSQUIRRELVM v, ReadOperation read, Counter counter, SQInteger addressMask) {
  SQInteger address = 0;
  SQInteger length = 0;
  FamicomThread* worker = nullptr;
  if (!blockArguments(v, &address, &length, &worker)) return -1;
  address &= addressMask;
  length &= 0xFFFF;
  int& done = counterOf(worker, counter);
  const long long position = placeInRegion(v, regionOf(worker, counter), done, length);
  if (position < 0) return -1;
  const int delivered = read(static_cast<uint32_t>(address), worker->dataBuffer.data() + position,
                             static_cast<uint32_t>(length));
  // The bus never reports more than it was asked for; the counter stays in
  // the region even if it did.
  const int arrived = delivered > 0 ? static_cast<int>(std::min<long long>(delivered, length)) : 0;
  if (worker->operation == ReadRam && counter == Counter::Cpu) noteRamAddresses(worker, done, address, arrived);
  done += arrived;
  reportProgress(worker, done, totalOf(worker, counter), totalOf(worker, counter));
  return 0;
}

// prg_flash and chr_flash: the bus takes bytes from the region; the counter
// advances by the length asked for. Past the region's end the file's chip
// starts over, as a smaller ROM repeats in a larger address space: a script
// fills a chip larger than the file's (a 16 KiB PRG on a 32 KiB NROM chip)
// by writing on. The chip's size is the request's, so a file that holds
// less than its header counts is still refused at its end; a transfer does
// not wrap within itself.
SQInteger flashNative(HSQUIRRELVM v, FlashOperation flash, Counter counter) {
  SQInteger address = 0;
  SQInteger length = 0;
  FamicomThread* worker = nullptr;
  if (!blockArguments(v, &address, &length, &worker)) return -1;
  address &= 0xFFFF;
  length &= 0xFFFF;
  int& done = counterOf(worker, counter);
  const int total = totalOf(worker, counter);
  const int from = total > 0 && done >= total ? done % total : done;
  const long long position = placeInRegion(v, regionOf(worker, counter), from, length);
  if (position < 0) return -1;
  flash(static_cast<uint32_t>(address), worker->dataBuffer.data() + position, static_cast<int>(length));
  done += static_cast<int>(length);
  reportProgress(worker, std::min(done, total), total, total);
  return 0;
}

}  // namespace

SQInteger nativeCpuWrite(HSQUIRRELVM v) { return pairNative(v, busOps.cpuWrite); }
SQInteger nativeCpuWriteFlash(HSQUIRRELVM v) { return pairNative(v, busOps.cpuWriteFlash); }
SQInteger nativePpuWrite(HSQUIRRELVM v) { return pairNative(v, busOps.ppuWrite); }

SQInteger nativeFlashConfigure(HSQUIRRELVM v) {
  if (sq_gettop(v) < 6) return sq_throwerror(v, "argument number error");
  int values[4] = {};
  for (int i = 0; i < 4; ++i) {
    SQInteger value = 0;
    if (!readInteger(v, 3 + i, &value)) return sq_throwerror(v, "argument type error");
    values[i] = static_cast<int>(value);
  }
  return configureFlash(values) != 0 ? 0 : -1;
}

SQInteger nativeCpuRead(HSQUIRRELVM v) { return readNative(v, busOps.cpuRead, Counter::Cpu, 0xFFFF); }
SQInteger nativePpuRead(HSQUIRRELVM v) { return readNative(v, busOps.ppuRead, Counter::Ppu, 0x3FFF); }
SQInteger nativePrgFlash(HSQUIRRELVM v) { return flashNative(v, busOps.prgFlash, Counter::Cpu); }
SQInteger nativeChrFlash(HSQUIRRELVM v) { return flashNative(v, busOps.chrFlash, Counter::Ppu); }

// Write RAM: the .sav image from byte 0; address and length go to the bus
// unmasked, and progress counts against dataSize (the image plus 16).
SQInteger nativeRamWrite(HSQUIRRELVM v) {
  SQInteger address = 0;
  SQInteger length = 0;
  FamicomThread* worker = nullptr;
  if (!blockArguments(v, &address, &length, &worker)) return -1;
  const long long position = placeInRegion(v, cpuRegion(*worker), worker->cpuDone, length);
  if (position < 0) return -1;
  busOps.ramWrite(static_cast<uint32_t>(address), worker->dataBuffer.data() + position, static_cast<int>(length));
  worker->cpuDone += static_cast<int>(length);
  // The total counts 16 bytes beyond the image; its end is the image's end.
  reportProgress(worker, worker->cpuDone, worker->dataSize, worker->dataSize - 16);
  return 0;
}

// ram_store (Read RAM): bytes the script got from a save chip that is not
// on the CPU bus as memory (a serial EEPROM), appended to the RAM region
// like a cpu_read. They count as coming from $FFxx, so only a chip read as
// all $FF looks like an empty bus.
SQInteger nativeRamStore(HSQUIRRELVM v) {
  if (sq_gettop(v) < 3) return sq_throwerror(v, "argument number error");
  if (sq_gettype(v, 3) != OT_ARRAY) return sq_throwerror(v, "argument type error");
  const SQInteger count = sq_getsize(v, 3);
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(count));
  for (SQInteger i = 0; i < count; ++i) {
    sq_pushinteger(v, i);
    if (SQ_FAILED(sq_get(v, 3))) return sq_throwerror(v, "argument type error");
    SQInteger value = 0;
    const bool integer = readInteger(v, -1, &value);
    sq_pop(v, 1);
    if (!integer || value < 0 || value > 0xFF) return sq_throwerror(v, "ram_store takes an array of bytes (0..255)");
    bytes.push_back(static_cast<uint8_t>(value));
  }
  FamicomThread* worker = nullptr;
  if (SQ_FAILED(getWorkerHandle(v, &worker))) return -1;
  const long long position = placeInRegion(v, cpuRegion(*worker), worker->cpuDone, count);
  if (position < 0) return -1;
  std::copy(bytes.begin(), bytes.end(), worker->dataBuffer.begin() + position);
  noteRamAddresses(worker, worker->cpuDone, 0xFF00, static_cast<int>(count));
  worker->cpuDone += static_cast<int>(count);
  reportProgress(worker, worker->cpuDone, worker->prgSize, worker->prgSize);
  return 0;
}

// ram_take (Write RAM): the next `length` bytes of the .sav image handed to
// the script as an array, for it to write into such a chip.
SQInteger nativeRamTake(HSQUIRRELVM v) {
  if (sq_gettop(v) < 3) return sq_throwerror(v, "argument number error");
  SQInteger length = 0;
  if (!readInteger(v, 3, &length)) return sq_throwerror(v, "argument type error");
  FamicomThread* worker = nullptr;
  if (SQ_FAILED(getWorkerHandle(v, &worker))) return -1;
  const long long position = placeInRegion(v, cpuRegion(*worker), worker->cpuDone, length);
  if (position < 0) return -1;
  sq_newarray(v, 0);
  for (SQInteger i = 0; i < length; ++i) {
    sq_pushinteger(v, worker->dataBuffer[static_cast<size_t>(position + i)]);
    sq_arrayappend(v, -2);
  }
  worker->cpuDone += static_cast<int>(length);
  reportProgress(worker, worker->cpuDone, worker->dataSize, worker->dataSize - 16);
  return 1;
}

namespace {

// cpu_peek and ppu_peek: bytes of the cartridge as a bus shows them right
// now, returned to the script as an array of integers (0..255). The data
// buffer, its counters and the progress stay as they are, so a script can
// look at the cartridge (for a bank table, or to tell CHR RAM from CHR ROM)
// between the reads of a dump. `busSize` is where the bus's addresses end.
SQInteger peekNative(HSQUIRRELVM v, ReadOperation read, const char* name, const char* bus, SQInteger busSize) {
  if (sq_gettop(v) < 4) return sq_throwerror(v, "argument number error");
  SQInteger address = 0;
  SQInteger length = 0;
  if (!readInteger(v, 3, &address) || !readInteger(v, 4, &length)) return sq_throwerror(v, "argument type error");
  FamicomThread* worker = nullptr;
  if (SQ_FAILED(getWorkerHandle(v, &worker))) return -1;
  address &= busSize - 1;
  if (length < 0 || length > busSize - address) {
    char text[128];
    std::snprintf(text, sizeof text, "%s of %lld bytes at $%04llX passes the end of the %s bus", name,
                  static_cast<long long>(length), static_cast<long long>(address), bus);
    return sq_throwerror(v, text);
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  const int delivered =
      length == 0 ? 0 : read(static_cast<uint32_t>(address), bytes.data(), static_cast<uint32_t>(length));
  if (delivered < length) {
    char text[128];
    std::snprintf(text, sizeof text, "%s at $%04llX: the reader delivered %d of %lld bytes", name,
                  static_cast<long long>(address), delivered < 0 ? 0 : delivered, static_cast<long long>(length));
    return sq_throwerror(v, text);
  }
  sq_newarray(v, 0);
  for (uint8_t byte : bytes) {
    sq_pushinteger(v, byte);
    sq_arrayappend(v, -2);
  }
  return 1;
}

}  // namespace

SQInteger nativeCpuPeek(HSQUIRRELVM v) { return peekNative(v, busOps.cpuRead, "cpu_peek", "CPU", 0x10000); }
SQInteger nativePpuPeek(HSQUIRRELVM v) { return peekNative(v, busOps.ppuRead, "ppu_peek", "PPU", 0x4000); }
