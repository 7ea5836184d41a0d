#pragma once

#include <cstdint>

// The 16-byte iNES header that a Dump writes in front of PRG and CHR:
// "NES" 0x1A, PRG in 16 KiB units, CHR in 8 KiB units (truncated, low 8 bits),
// the mapper number's nibbles in bytes 6 and 7, vertical mirroring (code 2)
// in bit 0 and four-screen (code 4) in bit 3 of byte 6, zeros elsewhere.
void writeInesHeader(uint8_t header[16], int prgSize, int chrSize, int mapperNumber, int mirroring);

// Sizes a Flash ROM run takes from a loaded image: byte 4 x 16384 and
// byte 5 x 8192. Nothing else of the header is looked at.
int inesPrgSize(const uint8_t header[16]);
int inesChrSize(const uint8_t header[16]);

// Sets the battery bit (bit 1 of byte 6): the cartridge keeps battery-backed RAM.
void markInesBattery(uint8_t header[16]);
