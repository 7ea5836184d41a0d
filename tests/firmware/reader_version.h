#pragma once

// The version record that the reader presents now, as text, read through the
// device link as the program reads it (finding the reader first).

#include <QString>

#include "device/mailbox_transport.h"
#include "device/service_commands.h"

inline QString readerFirmwareVersion() {
  char record[20] = {};
  if (!findDevice() || !readFirmwareVersion(reinterpret_cast<uint8_t*>(record), 20)) return "(unreadable)";
  return QString::fromLatin1(record, int(qstrnlen(record, 20)));
}
