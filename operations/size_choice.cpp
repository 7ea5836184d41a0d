#include "operations/size_choice.h"

// PRG and CHR labels carry a space before the K, the RAM labels none.
// Multicarts of the cartridge list reach 16 MiB of PRG and 4 MiB of CHR; a
// Dump of more than 255 units of either gets a NES 2.0 header.
const SizeChoice prgSizeTable[kPrgSizeRows] = {
    {0, 16384, "16 K"},      {1, 32768, "32 K"},      {2, 65536, "64 K"},     {3, 131072, "128 K"},
    {4, 262144, "256 K"},    {5, 524288, "512 K"},    {6, 1048576, "1024 K"}, {7, 2097152, "2048 K"},
    {8, 4194304, "4096 K"},  {9, 8388608, "8192 K"},  {10, 16777216, "16384 K"},
};

const SizeChoice chrSizeTable[kChrSizeRows] = {
    {0, 0, "NONE"},          {1, 8192, "8 K"},        {2, 16384, "16 K"},     {3, 32768, "32 K"},
    {4, 65536, "64 K"},      {5, 131072, "128 K"},    {6, 262144, "256 K"},   {7, 524288, "512 K"},
    {8, 1048576, "1024 K"},  {9, 2097152, "2048 K"},  {10, 4194304, "4096 K"},
};

// Saves smaller than 8 KiB: the 128 bytes inside the Taito X1-005 and the
// Namco 163, the 256-byte 24C02 EEPROM of Bandai's boards, the 2 KiB of the
// Namco 175 and of some discrete boards.
const SizeChoice ramSizeTable[kRamSizeRows] = {
    {0, 0, "NONE"},        {1, 128, "128B"},    {2, 256, "256B"},   {3, 2048, "2K"},
    {4, 8192, "8K"},       {5, 16384, "16K"},   {6, 32768, "32K"},
};

int32_t smallestRamSize() { return ramSizeTable[1].bytes; }
int32_t largestPrgSize() { return prgSizeTable[kPrgSizeRows - 1].bytes; }
int32_t largestChrSize() { return chrSizeTable[kChrSizeRows - 1].bytes; }
