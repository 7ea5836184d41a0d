#pragma once

#include <cstdint>

// Turns the iNES header a Dump wrote into a NES 2.0 header: the NES 2.0
// mark, the sizes' high bits, and what is known of the cartridge's memory.
// The header's mirroring, four-screen and battery bits stay as the Dump set
// them (from the cartridge list, for a verified dump).
// `batteryRamSize` 0: none known; on mapper 19, 128 is the Namco 163's own
// RAM, stated by the battery bit alone. With no CHR ROM the board has CHR RAM,
// 8 KiB on the boards the shipped scripts serve, 32 KiB on mapper 30.
// The submapper is left 0 (default behaviour).
void writeNes2Header(uint8_t header[16], int prgSize, int chrSize, int mapperNumber, int batteryRamSize);

// Whether a NES 2.0 header states `bytes` of RAM exactly: 64 bytes shifted
// by 1 to 15 (128 bytes to 2 MiB); any other size would be stated as the
// next one up.
bool nes2StatesRamSize(int bytes);
