#pragma once

// The built-in cartridge list, one line per entry in the format that
// CartridgeList::parseLine() reads. Generated: cartridge_list_table.cpp.

#include <cstddef>

extern const char* const kBuiltInCartridges[];
extern const size_t kBuiltInCartridgeCount;
