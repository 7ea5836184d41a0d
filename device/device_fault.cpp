#include "device/device_fault.h"

namespace {

// One operation runs at a time and owns the device link meanwhile.
DeviceFault noted;

}  // namespace

void clearDeviceFault() { noted = DeviceFault(); }

void noteDeviceFault(const DeviceFault& fault) {
  if (!noted.file) noted = fault;
}

DeviceFault firstDeviceFault() { return noted; }
