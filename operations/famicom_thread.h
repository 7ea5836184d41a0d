#pragma once

#include <QString>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <vector>

// The four cartridge operations the worker carries out.
enum OperationKind { DumpRom = 0, FlashRom = 1, ReadRam = 2, WriteRam = 3 };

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

 signals:
  void log(QString);
  void set_progress(int ile, int max);
  void error(int err);

 public slots:
  void canceled() { cancelRequested = 1; }

 protected:
  void run() override;
};
