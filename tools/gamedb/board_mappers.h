#pragma once

// The board -> iNES mapper table (data/board-mappers.tsv) and the per-entry
// choice among the numbers a board family can carry.

#include <map>
#include <string>

#include "softlist_reader.h"

struct BoardTable {
  std::map<std::string, int> mapperBySlot;  // -1: the board has no iNES number
};

// Reads the tab-separated table (header line with at least the columns
// "slot" and "mapper"). False with *error on a fault.
bool readBoardTable(const std::string& path, BoardTable* table, std::string* error);

enum class MapperLookup { Found, NoSlot, UnknownSlot, NoNumber };

// The iNES mapper number of one entry: the table's number for its slot,
// refined from the entry's own pcb, pin and mirroring features where one
// board family spans several numbers.
MapperLookup mapperForEntry(const SoftwareEntry& entry, const BoardTable& table, int* mapper);
