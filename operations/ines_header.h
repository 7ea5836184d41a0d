#pragma once

#include <cstdint>

// The 16-byte iNES header that a Dump writes in front of PRG and CHR:
// "NES" 0x1A, PRG in 16 KiB units, CHR in 8 KiB units (truncated), the
// mapper number's nibbles in bytes 6 and 7, vertical mirroring (code 2) in
// bit 0 and four-screen (code 4) in bit 3 of byte 6, zeros elsewhere.
// A count above 255 units does not fit byte 4 or 5: the header then turns
// NES 2.0 (byte 7 bits 2-3 = 2) with the counts' bits 8-11 in byte 9 (PRG
// low nibble, CHR high nibble), and 8 KiB of CHR RAM in byte 11 when there
// is no CHR ROM. Sizes beyond inesHeaderHolds() are cut to the low bits.
void writeInesHeader(uint8_t header[16], int prgSize, int chrSize, int mapperNumber, int mirroring);

// The largest unit count a NES 2.0 header gives as a plain number: a high
// nibble of 0xF means the exponent form, which no Dump writes.
constexpr int kLargestNes2Units = 0xEFF;

// Whether writeInesHeader describes these sizes (at most 0xEFF units each).
bool inesHeaderHolds(int prgSize, int chrSize);

// Sizes a Flash ROM run takes from a loaded image: byte 4 x 16384 and
// byte 5 x 8192. Nothing else of the header is looked at.
int inesPrgSize(const uint8_t header[16]);
int inesChrSize(const uint8_t header[16]);

// Whether the first four bytes are the iNES signature "NES" 0x1A.
bool inesHasSignature(const uint8_t header[16]);

// What of an iNES image's header a Flash ROM run cannot follow, for an image
// that carries the "NES" 0x1A signature (without it nothing is read from
// the header but the two counts): a 512-byte trainer before the PRG (byte 6
// bit 2), which would be written as PRG, and a NES 2.0 header (byte 7 bits
// 2-3 = 2) whose mapper number or unit counts go beyond bytes 4, 5 and the
// mapper nibbles (byte 8 bits 0-3, byte 9), which would be cut short.
bool inesHasTrainer(const uint8_t header[16]);
bool inesBeyondBytesFourAndFive(const uint8_t header[16]);

// Sets the battery bit (bit 1 of byte 6): the cartridge keeps battery-backed RAM.
void markInesBattery(uint8_t header[16]);
