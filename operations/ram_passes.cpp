#include "operations/ram_passes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "device/device_fault.h"
#include "operations/atomic_save.h"
#include "operations/cartridge_list/dump_verifier.h"
#include "operations/famicom_thread.h"
#include "operations/operation_pass.h"
#include "operations/script_step.h"

namespace {

// The installed script step; false when none is installed.
bool runScript(FamicomThread* worker) {
  const ScriptStep step = scriptStep();
  return step && step(worker);
}

constexpr int kHeaderSize = 16;
constexpr int kListedOffsets = 8;

struct RamImage {
  bool complete = false;  // the script succeeded and delivered the whole RAM
  // The script succeeded, the reader answered every exchange, and yet fewer
  // bytes came than the RAM size asks for: the script moves the board's
  // RAM, which is smaller than the size chosen.
  bool boardHasLess = false;
  int delivered = 0;
  std::vector<uint8_t> bytes;
  std::vector<uint16_t> addresses;
};

RamImage readOnce(FamicomThread* worker) {
  OperationPass pass(worker, ReadRam);
  const size_t ramSize = static_cast<size_t>(worker->ramSize);
  worker->dataSize = kHeaderSize + worker->ramSize;
  worker->dataBuffer.assign(static_cast<size_t>(worker->dataSize), 0);
  worker->ramAddresses.clear();
  RamImage image;
  const bool ran = runScript(worker);
  image.complete = ran && worker->cpuDone >= worker->ramSize;
  image.delivered = std::min(worker->cpuDone, worker->ramSize);
  image.boardHasLess = ran && !image.complete && firstDeviceFault().file == nullptr;
  image.bytes.assign(worker->dataBuffer.begin() + kHeaderSize, worker->dataBuffer.end());
  image.addresses = std::move(worker->ramAddresses);
  image.addresses.resize(ramSize, 0);
  worker->ramAddresses.clear();
  return image;
}

bool writeOnce(FamicomThread* worker, const std::vector<uint8_t>& bytes) {
  OperationPass pass(worker, WriteRam);
  worker->dataBuffer = bytes;
  worker->dataSize = worker->ramSize + kHeaderSize;
  return runScript(worker);
}

QString offsetList(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int* count) {
  QStringList listed;
  for (const int offset : differingOffsets(a, b, kListedOffsets, count)) {
    listed << QString("0x%1").arg(offset, 4, 16, QChar('0')).toUpper().replace("0X", "0x");
  }
  if (*count > kListedOffsets) listed << "...";
  return listed.join(", ");
}

// A RAM of one byte throughout (a blank one) repeats nothing worth saying.
bool repeatsItsFirstHalf(const std::vector<uint8_t>& bytes) {
  if (std::all_of(bytes.begin(), bytes.end(), [&](uint8_t b) { return b == bytes.front(); })) return false;
  return secondHalfRepeats(bytes.data(), bytes.size());
}

QString addressRange(const std::vector<uint16_t>& addresses) {
  const auto [low, high] = std::minmax_element(addresses.begin(), addresses.end());
  return QString("$%1-$%2").arg(*low, 4, 16, QChar('0')).arg(*high, 4, 16, QChar('0')).toUpper();
}

// Beside the chosen file: "<name>-cartridge-<date>-<time>.sav", with a
// number added when a file of that name exists.
QString keptSavePath(const QString& chosen) {
  const QFileInfo info(chosen);
  const QString stem = info.absoluteDir().filePath(info.completeBaseName() + "-cartridge-" +
                                                   QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"));
  QString path = stem + ".sav";
  for (int n = 2; QFileInfo::exists(path); ++n) path = stem + QString("-%1.sav").arg(n);
  return path;
}

}  // namespace

bool looksLikeEmptyBus(const std::vector<uint8_t>& bytes, const std::vector<uint16_t>& addresses) {
  if (bytes.empty()) return false;
  const bool allFF = std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0xFF; });
  if (allFF) return true;
  if (addresses.size() < bytes.size()) return false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != static_cast<uint8_t>(addresses[i] >> 8)) return false;
  }
  return true;
}

QString emptyBusStretches(const std::vector<uint8_t>& bytes, const std::vector<uint16_t>& addresses) {
  constexpr size_t kPiece = 1024;
  if (bytes.size() <= kPiece || addresses.size() < bytes.size()) return QString();
  QStringList stretches;
  size_t start = 0;
  bool open = false;
  for (size_t piece = 0; piece <= bytes.size(); piece += kPiece) {
    bool empty = piece + kPiece <= bytes.size();
    for (size_t i = piece; empty && i < piece + kPiece; ++i)
      empty = bytes[i] == static_cast<uint8_t>(addresses[i] >> 8);
    if (empty && !open) start = piece;
    if (!empty && open)
      stretches << QString("0x%1-0x%2").arg(start, 4, 16, QChar('0')).arg(piece - 1, 4, 16, QChar('0')).toUpper()
                        .replace("0X", "0x");
    open = empty;
  }
  return stretches.join(", ");
}

std::vector<int> differingOffsets(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int limit, int* count) {
  std::vector<int> offsets;
  *count = 0;
  const size_t size = std::max(a.size(), b.size());
  for (size_t i = 0; i < size; ++i) {
    if (i < a.size() && i < b.size() && a[i] == b[i]) continue;
    if (static_cast<int>(offsets.size()) < limit) offsets.push_back(static_cast<int>(i));
    ++*count;
  }
  return offsets;
}

namespace {

// Two reads of the RAM, the second announced by `again`. `complete` false
// when either read fell short; otherwise `differing` counts the offsets
// where they disagree, the first ones listed in `offsets`.
struct TwoReads {
  bool complete = false;
  int differing = 0;
  QString offsets;
  RamImage first;
  RamImage shortRead;  // the read that fell short, when one did
};

TwoReads readTwice(FamicomThread* worker, const QString& again) {
  TwoReads reads;
  reads.first = readOnce(worker);
  if (!reads.first.complete) {
    reads.shortRead = reads.first;
    return reads;
  }
  emit worker->log(again);
  RamImage second = readOnce(worker);
  if (!second.complete) {
    reads.shortRead = std::move(second);
    return reads;
  }
  reads.complete = true;
  reads.offsets = offsetList(reads.first.bytes, second.bytes, &reads.differing);
  return reads;
}

// The lines of a checked read, for Read RAM's save and for Write RAM's read
// of the save it keeps (all in the "FamicomThread" context).
struct ReadLines {
  const char* again;         // before the second read
  const char* boardHasLess;  // %1 bytes the script moves, %2 the RAM size
  const char* incomplete;
  const char* differ;        // %1 count, %2 offsets
  const char* noRam;         // %1 addresses; null: an all-FF read is a save like any other
  const char* emptyStretch;  // %1 stretches, %2 KiB read
};

const ReadLines kReadRamLines = {
    QT_TRANSLATE_NOOP("FamicomThread", "Reading the RAM a second time to check the first read..."),
    QT_TRANSLATE_NOOP("FamicomThread",
                      "Read incomplete: the mapper script reads %1 of the %2 bytes of the RAM size chosen; the "
                      "cartridge's RAM is probably smaller. Nothing was saved."),
    QT_TRANSLATE_NOOP("FamicomThread",
                      "Read incomplete: fewer bytes were read than the RAM size asks for. Nothing was saved."),
    QT_TRANSLATE_NOOP("FamicomThread",
                      "The two reads of the RAM differ at %1 offsets (%2): the connection is not reliable. Clean "
                      "the contacts and try again; nothing was saved."),
    QT_TRANSLATE_NOOP("FamicomThread",
                      "The cartridge answered with no RAM at %1: every byte read is what an empty bus shows. "
                      "Nothing was saved."),
    // A kilobyte of bytes that each equal their address's high byte is no
    // save's content: a RAM size larger than the board's (16 KiB asked of
    // an 8 KiB MMC5 board).
    QT_TRANSLATE_NOOP("FamicomThread",
                      "Part of the RAM read is what an empty bus shows (bytes %1 of %2 KiB): the RAM size chosen is "
                      "probably larger than the cartridge's RAM. Nothing was saved."),
};

// A save kept from one unreliable read would be neither the cartridge's
// nor safe to write back; where part of it is an empty bus, what the write
// puts there is lost. A save of all FF, a blank one, is written to.
const ReadLines kCurrentSaveLines = {
    QT_TRANSLATE_NOOP("FamicomThread", "Reading the current save a second time to check the first read..."),
    QT_TRANSLATE_NOOP("FamicomThread",
                      "The mapper script reads %1 of the %2 bytes of the RAM size chosen from the cartridge's "
                      "current save; the cartridge's RAM is probably smaller. Nothing was written."),
    QT_TRANSLATE_NOOP("FamicomThread", "Could not read the cartridge's current save, so nothing was written."),
    QT_TRANSLATE_NOOP("FamicomThread",
                      "The two reads of the cartridge's current save differ at %1 offsets (%2): the connection is "
                      "not reliable. Clean the contacts and try again; nothing was written."),
    nullptr,
    QT_TRANSLATE_NOOP("FamicomThread",
                      "Part of the cartridge's current save is what an empty bus shows (bytes %1 of %2 KiB): the "
                      "RAM size chosen is probably larger than the cartridge's RAM, or it has none. Nothing was "
                      "written."),
};

QString text(const char* line) { return QCoreApplication::translate("FamicomThread", line); }

// Reads the RAM twice; true with *image the first read when both are whole,
// agree and are not an empty bus, else false with *failure its line.
bool readChecked(FamicomThread* worker, const ReadLines& lines, RamImage* image, QString* failure) {
  TwoReads reads = readTwice(worker, text(lines.again));
  if (!reads.complete) {
    *failure = reads.shortRead.boardHasLess
                   ? text(lines.boardHasLess).arg(reads.shortRead.delivered).arg(worker->ramSize)
                   : text(lines.incomplete);
    return false;
  }
  RamImage& first = reads.first;
  if (reads.differing > 0) {
    *failure = text(lines.differ).arg(reads.differing).arg(reads.offsets);
    return false;
  }
  if (lines.noRam && looksLikeEmptyBus(first.bytes, first.addresses)) {
    *failure = text(lines.noRam).arg(addressRange(first.addresses));
    return false;
  }
  const QString stretches = emptyBusStretches(first.bytes, first.addresses);
  if (!stretches.isEmpty()) {
    *failure = text(lines.emptyStretch).arg(stretches).arg(first.bytes.size() / 1024);
    return false;
  }
  *image = std::move(first);
  return true;
}

}  // namespace

bool readRamChecked(FamicomThread* worker, std::vector<uint8_t>* ram, QString* failure) {
  RamImage image;
  if (!readChecked(worker, kReadRamLines, &image, failure)) return false;
  emit worker->log(QCoreApplication::translate("FamicomThread", "Both reads of the RAM agree."));
  // A board whose RAM is smaller than the size chosen may show it again
  // further on (the MMC5's one chip in every bank). A save may hold two
  // equal halves of its own, so this is said, not refused; a blank RAM
  // (one byte throughout) says nothing.
  if (repeatsItsFirstHalf(image.bytes))
    emit worker->log(QCoreApplication::translate(
        "FamicomThread",
        "The RAM's second half repeats its first: the RAM size chosen may be larger than the cartridge's RAM, "
        "whose bytes then appear twice in the file. Compare with a read of half the size."));
  *ram = std::move(image.bytes);
  return true;
}

bool writeRamProtected(FamicomThread* worker, QString* failure) {
  const std::vector<uint8_t> image(worker->dataBuffer.begin(), worker->dataBuffer.begin() + worker->ramSize);

  emit worker->log(
      QCoreApplication::translate("FamicomThread", "Reading the cartridge's current save before writing..."));
  RamImage current;
  if (!readChecked(worker, kCurrentSaveLines, &current, failure)) return false;
  const QString keptPath = keptSavePath(worker->filePath);
  int saveError = 0;
  if (!saveAtomically(keptPath, current.bytes.data(), static_cast<int>(current.bytes.size()), &saveError)) {
    const QString reason = saveFailureLine(keptPath, saveError);
    if (!reason.isEmpty()) emit worker->log(reason);
    *failure = QCoreApplication::translate("FamicomThread",
                                           "Could not keep the cartridge's current save in %1, so nothing was written.")
                   .arg(QDir::toNativeSeparators(keptPath));
    return false;
  }
  emit worker->log(QCoreApplication::translate("FamicomThread", "The cartridge's current save is kept in %1")
                       .arg(QDir::toNativeSeparators(keptPath)));

  const bool written = writeOnce(worker, image);
  if (written) {
    emit worker->log(
        QCoreApplication::translate("FamicomThread", "Reading the save back to compare it with the file..."));
    const RamImage back = readOnce(worker);
    int count = 0;
    const QString offsets = offsetList(image, back.bytes, &count);
    if (back.complete && count == 0) {
      emit worker->log(QCoreApplication::translate("FamicomThread", "The save read back equals the file."));
      return true;
    }
    if (!back.complete) {
      emit worker->log(QCoreApplication::translate("FamicomThread", "The save could not be read back to check it."));
    } else {
      emit worker->log(
          QCoreApplication::translate("FamicomThread", "The save read back differs from the file at %1 offsets: %2")
              .arg(count)
              .arg(offsets));
    }
  }

  emit worker->log(QCoreApplication::translate("FamicomThread", "Writing the kept save back to the cartridge..."));
  const bool restored = writeOnce(worker, current.bytes);
  const RamImage after = restored ? readOnce(worker) : RamImage();
  int count = 0;
  offsetList(current.bytes, after.bytes, &count);
  if (restored && after.complete && count == 0) {
    *failure = QCoreApplication::translate(
        "FamicomThread", "The cartridge holds its previous save again; the file was not written to it.");
  } else if (!restored || !after.complete) {
    *failure = QCoreApplication::translate(
                   "FamicomThread",
                   "The kept save could not be written back to the cartridge and read again; the previous save is "
                   "in %1")
                   .arg(QDir::toNativeSeparators(keptPath));
  } else {
    *failure =
        QCoreApplication::translate(
            "FamicomThread", "Writing the kept save back did not read back equal either; the previous save is in %1")
            .arg(QDir::toNativeSeparators(keptPath));
  }
  return false;
}
