#include "ui/device_calls.h"

#include <QDir>

#include "device/bus_commands.h"
#include "device/mailbox_transport.h"
#include "device/service_commands.h"

namespace {

int cpuReadThroughBusOps(uint32_t address, void* destination, uint32_t count) {
  if (!busOps.cpuRead) return 0;
  return busOps.cpuRead(address, destination, count);
}

QString chosenReader() { return QDir::toNativeSeparators(QString::fromLocal8Bit(deviceRoot.c_str())); }

}  // namespace

DeviceCalls deviceCalls = {findDevice,   initCartridgePort, cpuReadThroughBusOps, readAtOffset,
                           chosenReader, holdsReaderFiles,  readFirmwareVersion};
