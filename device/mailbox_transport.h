#pragma once

// The reader is a removable drive holding three files. Commands are written
// to CMD.CMD as batches of 512-byte sectors; answers are read from
// B-DRIVER.DMP and cartridge bus data from DUMP.ROM at byte offsets.
// Nothing here logs or throws: failures are a count of 0 or false.

#include <cstdint>
#include <string>

constexpr int kSectorSize = 512;
constexpr int kBounceSize = 1024;

// The drive root of the reader found by the last findDevice(): a drive
// ("E:") on Windows, a mount point on Linux. Paths are root + separator + name.
extern std::string deviceRoot;
// Receives every device read that asks for fewer than 1024 bytes.
extern uint8_t bounceBuffer[kBounceSize];

bool findDevice();

// What the probe findDevice() makes of a drive finds there: the bytes the
// read of the answer file delivered (0 when none) and the system's error
// number when it failed (0 when none was reported).
struct DriveProbe {
  std::string file;  // the answer file's path on that drive
  int delivered = 0;
  int systemError = 0;
};
DriveProbe probeDrive(const std::string& root);
// Whether `folder` holds the reader's three files, as a reader's drive does.
// The program writes no file of its own there: the reader takes commands
// through CMD.CMD alone. Nothing is read from the files.
bool holdsReaderFiles(const std::string& folder);
// Stamps marker and CRC into every sector of the batch (in place) and writes
// the batch as the whole new content of CMD.CMD. Returns bytes written.
int sendCommand(uint8_t* batch, int length);
int readDeviceData(uint32_t offset, void* buffer, uint32_t count);  // B-DRIVER.DMP
int readDumpData(uint32_t address, void* buffer, uint32_t count);   // DUMP.ROM
// Unbuffered read of an existing file; 0 when it cannot be opened.
int readAtOffset(const char* path, void* buffer, uint32_t count, uint32_t offset);
// Creates or truncates the file and writes count bytes; 0 when it cannot be created.
int writeNewFile(const char* path, const void* buffer, uint32_t count);
// CRC-16/XMODEM over bytes 0..509 of a sector.
uint16_t sectorCrc(const uint8_t* sector);
