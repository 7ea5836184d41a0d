#include "ui/size_choice.h"

// PRG and CHR labels carry a space before the K, the RAM labels none.
const SizeChoice prgSizeTable[kPrgSizeRows] = {
    {0, 16384, "16 K"},    {1, 32768, "32 K"},     {2, 65536, "64 K"},
    {3, 131072, "128 K"},  {4, 262144, "256 K"},   {5, 524288, "512 K"},
    {6, 1048576, "1024 K"}, {7, 2097152, "2048 K"},
};

const SizeChoice chrSizeTable[kChrSizeRows] = {
    {0, 0, "NONE"},        {1, 8192, "8 K"},       {2, 16384, "16 K"},
    {3, 32768, "32 K"},    {4, 65536, "64 K"},     {5, 131072, "128 K"},
    {6, 262144, "256 K"},  {7, 524288, "512 K"},   {8, 1048576, "1024 K"},
};

const SizeChoice ramSizeTable[kRamSizeRows] = {
    {0, 0, "NONE"}, {1, 8192, "8K"}, {2, 16384, "16K"}, {3, 32768, "32K"},
};
