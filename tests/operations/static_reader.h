#pragma once

// A reader made of three plain files in a temporary directory: B-DRIVER.DMP
// with a version record and the probe area, a DUMP.ROM whose bytes follow a
// known pattern, and CMD.CMD, which simply receives the last batch. It does
// not bank or flash anything, but it answers every read, so the worker's
// run can be followed up to its output file. The transport is pointed at it
// through its drive-root seam.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "tests/support/reader_roots.h"

class StaticReader {
 public:
  explicit StaticReader(const QByteArray& versionRecord = "NES_PCB02_FW302");
  ~StaticReader();

  QString root() const { return dir_.filePath("drive"); }
  // A scratch directory beside the drive for scripts and output files.
  QString path(const QString& name) const { return dir_.filePath(name); }
  // DUMP.ROM's byte at a bus address.
  static uint8_t busByte(uint32_t address) { return static_cast<uint8_t>((address >> 8) ^ (address * 3)); }
  // The last batch written to CMD.CMD.
  QByteArray lastBatch() const;
  // Makes CMD.CMD impossible to write (a directory takes its place).
  void breakCommandFile();
  // Writes a script file and returns its path.
  QString writeScript(const QString& name, const QByteArray& source) const;
  // Points the transport at this reader, or (false) at no reader at all.
  void attach(bool present = true);

 private:
  QTemporaryDir dir_;
  std::unique_ptr<test_support::ReaderRoots> roots_;
};
