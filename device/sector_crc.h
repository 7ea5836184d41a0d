#pragma once

// CRC-16/XMODEM: polynomial 0x1021, initial value 0, no reflection, no final
// XOR. Every command sector carries it big-endian in its last two bytes.

#include <cstddef>
#include <cstdint>

uint16_t crc16Xmodem(const uint8_t* data, size_t length);
