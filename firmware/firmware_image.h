#pragma once

// The reader firmware that the updater carries, compiled into the program.
//
// The image is kept in its stored form: the bytes written to the reader are
// the stored bytes XORed with the 8-byte key that the boot loader hands out
// (byte i with key byte i mod 8). The updater applies that XOR in place for
// the block loop and once more afterwards, so outside an update the image
// always holds its stored bytes.

#include <cstdint>

#include "device/service_commands.h"

constexpr int kFirmwareImageSize = kFirmwareBlocks * kFirmwareBlockSize;  // 49,152
// Bytes 4..15 of the boot loader's status record name the hardware.
constexpr int kHardwareIdentitySize = 12;

// Block k belongs at reader flash address kFirmwareBase + 1024 * k.
extern uint8_t firmwareImage[kFirmwareImageSize];

// Entry k is the checksum the boot loader reports for block k once it holds
// the bytes the update writes there.
extern const uint16_t blockChecksums[kFirmwareBlocks];

// The hardware the image was built for, as its boot loader names itself after
// "BOOT" in the status record: zero-terminated, at most 12 characters.
extern const char firmwareHardwareIdentity[];
