#include "ui/device_calls.h"

#include "device/bus_commands.h"
#include "device/mailbox_transport.h"

namespace {

int cpuReadThroughBusOps(uint32_t address, void* destination, uint32_t count) {
  if (!busOps.cpuRead) return 0;
  return busOps.cpuRead(address, destination, count);
}

}  // namespace

DeviceCalls deviceCalls = {findDevice, initCartridgePort, cpuReadThroughBusOps, readAtOffset};
