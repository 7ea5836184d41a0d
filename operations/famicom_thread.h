#pragma once

#include <QString>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "operations/script_step.h"

class CartridgeList;

// The four cartridge operations the worker carries out.
enum OperationKind { DumpRom = 0, FlashRom = 1, ReadRam = 2, WriteRam = 3 };

// How long Flash ROM waits for a chip erase before giving up: the slowest
// chip erase of the flash chips the mapper scripts drive is 64 s (see
// docs/mapper-scripts.md), doubled for margin.
constexpr int kEraseWaitLimitSeconds = 128;

// How often at most the natives report the progress of a transfer; the end
// of each chip is always reported.
constexpr int kProgressIntervalMs = 4;

// The line that ends a run on a reader whose firmware is older than the
// operations need (translated in the "FamicomThread" context).
constexpr const char* kFirmwareGateLine =
    QT_TRANSLATE_NOOP("FamicomThread", "Some function not support this version of the firmware.");

// The largest buffer a run works with (header and chips, or a RAM image).
// No cartridge comes near it; a larger request fails like an allocation
// that failed, and a larger input file is not read whole.
constexpr long long kMaximumDataSize = 64LL * 1024 * 1024;

// The operation worker: one object serves every cartridge operation of the
// program's run. The cartridge page fills the request fields while the thread
// is not running and starts it; run() reports only through the three signals
// and ends every path with set_progress(1, 1) followed by exactly one error().
class FamicomThread : public QThread {
  Q_OBJECT

 public:
  explicit FamicomThread(QObject* parent = nullptr) : QThread(parent) {}

  std::atomic<int> cancelRequested{0};
  QString filePath;    // .nes or .sav to write (reading ops) or read (writing ops)
  QString scriptPath;  // <program dir>/mapper/<n>.nut
  int dataSize = 0;
  int operation = 0;   // OperationKind
  int mapperNumber = 0;
  int prgSize = 0;
  int chrSize = 0;
  int ramSize = 0;
  int mirroring = 0;   // 0 by mapper, 1 horizontal, 2 vertical, 4 four-screen
  bool oldAdapter = false;
  int cpuDone = 0;
  int ppuDone = 0;
  std::vector<uint8_t> dataBuffer;  // the run's image; holds data only while run() runs
  // The list a dump is checked against; null for the list the program carries.
  const CartridgeList* cartridgeList = nullptr;
  // Flash ROM gives up an erase wait after this many one-second polls.
  int eraseWaitLimitSeconds = kEraseWaitLimitSeconds;
  // Read RAM: the CPU address each byte of the RAM image was read from
  // (filled by the read native, so an empty bus can be recognised).
  std::vector<uint16_t> ramAddresses;
  // Progress reports of the natives: at most one per interval (0: one per
  // transfer), and when the last one went out.
  int progressIntervalMs = kProgressIntervalMs;
  std::chrono::steady_clock::time_point progressShown{};
  // What the script host made ready for this run's first script step; held
  // only while run() runs, and released after the run's result is saved.
  std::unique_ptr<PreparedScript> preparedScript;

 signals:
  void log(QString);
  void set_progress(int ile, int max);
  void error(int err);

 public slots:
  void canceled() { cancelRequested = 1; }

 protected:
  void run() override;
};
