#pragma once

// The cartridge bus commands (family 0x0E) and the flash cipher.

#include <cstdint>

// The eight cartridge bus operations, in slot order. Filled by
// initCartridgePort(); natives, erase polls and identification reach the
// cartridge only through this table.
struct BusOps {
  int (*cpuRead)(uint32_t address, void* destination, uint32_t count);
  int (*ppuRead)(uint32_t address, void* destination, uint32_t count);
  int (*ppuWrite)(const int* addresses, const int* values, int count);
  int (*cpuWrite)(const int* addresses, const int* values, int count);
  int (*cpuWriteFlash)(const int* addresses, const int* values, int count);
  int (*prgFlash)(uint32_t address, const uint8_t* source, int length);
  int (*chrFlash)(uint32_t address, const uint8_t* source, int length);
  int (*ramWrite)(uint32_t address, const uint8_t* source, int length);
};

extern BusOps busOps;

// Fills busOps, then sends PortInit with the old-adapter flag. Returns the
// sendCommand count (0: "Initialize device error.").
int initCartridgePort(bool oldAdapter);
// One FlashConfig sector with the four values (low 16 bits each).
int configureFlash(const int values[4]);
// Blowfish key schedule with the reader's 8-byte key.
void setFlashKey(const uint8_t key[8]);
// Enciphers ceil(length / 8) blocks in place, ECB, halves little-endian.
void encipherFlashBlocks(uint8_t* bytes, int length);
