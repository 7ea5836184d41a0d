#pragma once

#include <QObject>

// The reader serves one activity at a time: the device link keeps
// process-wide state without a lock. The cartridge page and the firmware page
// claim the reader here before starting their worker and release it when the
// worker's final result arrives; each page follows changed() to lock its
// buttons while the other page holds the reader.
class DeviceActivity : public QObject {
  Q_OBJECT

 public:
  enum User { Nobody, CartridgePage, FirmwarePage };

  static DeviceActivity* instance();

  User user() const { return current; }
  // Whether the holder's run writes to the cartridge or to the reader's
  // firmware (stopping it part-way leaves them half written).
  bool writing() const { return holderWrites; }
  // True when the reader was free (or already held by who); then who holds
  // it, for a run that writes when `writes` is true.
  bool claim(User who, bool writes = false);
  // Frees the reader when who holds it; otherwise nothing happens.
  void release(User who);

 signals:
  void changed(DeviceActivity::User user);

 private:
  DeviceActivity() = default;
  User current = Nobody;
  bool holderWrites = false;
};
