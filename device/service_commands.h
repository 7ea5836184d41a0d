#pragma once

// The reader's service commands (family 0xF0): version, key, status, mode,
// and the block-wise rewriting of its firmware.

#include <cstdint>

constexpr uint32_t kFirmwareBase = 0x08004000;
constexpr int kFirmwareBlockSize = 1024;
constexpr int kFirmwareBlocks = 48;

// The 20-byte version record at offset 8192 of B-DRIVER.DMP.
constexpr int kVersionRecordSize = 20;
bool readFirmwareVersion(uint8_t* buffer, int n);

// The version rule shared by the operation worker and the updater: a record
// that begins with "NES_PCB02_FW30" is Older when its byte 14 is below '2'
// and Current otherwise; any other record is NotJudged.
enum class FirmwareAge { Older, Current, NotJudged };
FirmwareAge judgeFirmwareVersion(const uint8_t* record);
// Whether a version record says the reader runs its boot loader ("BOOT"),
// which has no cartridge port.
bool isBootLoaderRecord(const uint8_t* record);

bool readDeviceKey(uint8_t* buffer, int n);
bool readDeviceStatus(uint8_t* buffer, int n);
bool setDeviceMode(const uint8_t tag[4]);
bool readUpdateRecord(uint8_t* buffer, int n);
bool sendUpdateRecord(const uint8_t* bytes, int n);
bool prepareFirmwareWrite();
bool eraseFirmwareBlock(uint32_t address);
bool readBlockChecksum(uint32_t address, uint16_t* out);
bool writeFirmwareData(uint32_t address, const uint8_t* bytes, int length);
int restartDevice();

bool enterBootMode();
bool leaveBootMode();
