#pragma once

#include <QString>
#include <cstdint>
#include <string>

// The device-link calls that the cartridge page makes itself (identification
// and the ROM header peek before flashing). They point at the device link;
// tests point them at a reader of their own.
struct DeviceCalls {
  bool (*findDevice)();
  int (*initCartridgePort)(bool oldAdapter);
  // Reads from the CPU bus through the table initCartridgePort installed.
  int (*cpuRead)(uint32_t address, void* destination, uint32_t count);
  int (*readAtOffset)(const char* path, void* buffer, uint32_t count, uint32_t offset);
  // The reader findDevice chose, as the user finds it: a mount point on
  // Linux, a drive ("E:") on Windows.
  QString (*readerPath)();
  // Whether a folder is a reader's drive, where no file of the program's may go.
  bool (*holdsReaderFiles)(const std::string& folder);
  // The reader's version record (device/service_commands.h).
  bool (*readFirmwareVersion)(uint8_t* record, int size);
};

extern DeviceCalls deviceCalls;
