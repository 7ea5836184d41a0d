#include "ui/device_calls.h"

// Built while the device link is not part of the build: there is no reader.
namespace {
bool noReader() { return false; }
int noPort(bool) { return 0; }
int noRead(uint32_t, void*, uint32_t) { return 0; }
int noFile(const char*, void*, uint32_t, uint32_t) { return 0; }
QString noPath() { return QString(); }
bool noDrive(const std::string&) { return false; }
bool noRecord(uint8_t*, int) { return false; }
}  // namespace

DeviceCalls deviceCalls = {noReader, noPort, noRead, noFile, noPath, noDrive, noRecord};
