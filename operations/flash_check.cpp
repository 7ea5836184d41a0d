#include "operations/flash_check.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

#include "device/bus_commands.h"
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
constexpr uint32_t kVectors = 0xFFFA;  // NMI, reset and IRQ vectors
constexpr int kVectorCount = 6;

QString hexBytes(const uint8_t* bytes) {
  QStringList text;
  for (int i = 0; i < kVectorCount; ++i) text << QString("%1").arg(bytes[i], 2, 16, QLatin1Char('0')).toUpper();
  return text.join(' ');
}

}  // namespace

bool checkFlashed(FamicomThread* worker, QString* failure) {
  emit worker->log(
      QCoreApplication::translate("FamicomThread", "Reading the cartridge back to compare it with the file..."));
  const size_t size =
      static_cast<size_t>(kHeaderSize) + static_cast<size_t>(worker->prgSize) + static_cast<size_t>(worker->chrSize);
  OperationPass pass(worker, DumpRom);
  worker->dataSize = static_cast<int>(size);
  worker->dataBuffer.assign(size, 0);
  const bool ran = runScript(worker);
  if (!ran || worker->cpuDone < worker->prgSize || worker->ppuDone < worker->chrSize) {
    *failure = QCoreApplication::translate("FamicomThread",
                                           "The cartridge could not be read back, so what was written is not checked.");
    return false;
  }
  // File offsets where the cartridge differs from the file.
  const std::vector<uint8_t>& file = pass.runBuffer();
  QStringList listed;
  int count = 0;
  for (size_t i = kHeaderSize; i < size; ++i) {
    if (worker->dataBuffer[i] == file[i]) continue;
    if (count < kListedOffsets)
      listed << QString("0x%1").arg(static_cast<qulonglong>(i), 0, 16).toUpper().replace("0X", "0x");
    ++count;
  }
  if (count > 0) {
    // A chip smaller than the image shows its bytes again further on: both
    // halves of what was read back are the same where the file's are not.
    const uint8_t* read = worker->dataBuffer.data();
    const struct {
      const char* name;
      size_t at;
      size_t size;
    } chips[] = {{"PRG", kHeaderSize, static_cast<size_t>(worker->prgSize)},
                 {"CHR", kHeaderSize + static_cast<size_t>(worker->prgSize), static_cast<size_t>(worker->chrSize)}};
    for (const auto& chip : chips) {
      if (!secondHalfRepeats(read + chip.at, chip.size) || secondHalfRepeats(file.data() + chip.at, chip.size))
        continue;
      emit worker->log(QCoreApplication::translate("FamicomThread",
                                                   "The cartridge's %1 reads the same in both halves, the file's does "
                                                   "not: its flash chip is probably smaller than the image (%2 KiB).")
                           .arg(QLatin1String(chip.name))
                           .arg(chip.size / 1024));
    }
    if (count > kListedOffsets) listed << "...";
    *failure = QCoreApplication::translate("FamicomThread",
                                           "The cartridge reads back different from the file at %1 offsets (%2): "
                                           "it does not hold the file.")
                   .arg(count)
                   .arg(listed.join(", "));
    return false;
  }
  // What the console starts from: the vectors at $FFFA-$FFFF, which a board
  // shows from the end of its chip. Where the chip is larger than the image
  // they are not the file's even though every byte of the file read back.
  uint8_t vectors[kVectorCount] = {};
  const int got = busOps.cpuRead(kVectors, vectors, kVectorCount);
  const uint8_t* fileVectors = file.data() + kHeaderSize + worker->prgSize - kVectorCount;
  if (got < kVectorCount) {
    *failure = QCoreApplication::translate("FamicomThread",
                                           "The cartridge could not be read back, so what was written is not checked.");
    return false;
  }
  if (!std::equal(vectors, vectors + kVectorCount, fileVectors)) {
    *failure = QCoreApplication::translate(
                   "FamicomThread",
                   "The cartridge holds the file's bytes but will not start as the file does: CPU $FFFA-$FFFF, where "
                   "the console finds its start address, read %1 where the file's PRG ends in %2. The flash chip is "
                   "probably larger than the image; write an image of the chip's size.")
                   .arg(hexBytes(vectors), hexBytes(fileVectors));
    return false;
  }
  emit worker->log(QCoreApplication::translate("FamicomThread", "The cartridge reads back equal to the file."));
  return true;
}
