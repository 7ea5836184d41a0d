#pragma once

// Lays out the game table: list entries in list order around the rows that
// stand at fixed positions, measured keys, and plain copies of earlier rows
// where the list runs short.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board_mappers.h"
#include "softlist_reader.h"

struct TableRow {
  std::string title;
  std::string year;
  std::string publisher;
  std::string altTitle;
  std::string board;
  int32_t mirroring = 0;
  uint32_t prgCrc = 0;
  uint32_t prgSize = 0;
  uint32_t chrCrc = 0;
  uint32_t chrSize = 0;
  uint32_t keyCrc = 0;  // 0: never measured
  int32_t mapperNumber = 0;
  std::string origin;  // the list entry's short name, or "copy of row N"
};

// A row at a fixed position: a list entry (with settings that replace what
// the list gives) or a copy of an earlier row.
struct PinnedRow {
  int row = 0;
  std::string entry;
  int copyOf = 0;
  std::vector<std::pair<std::string, std::string>> settings;  // field, value
};

// A key measured from a real cartridge, for one row or for every row with a title.
struct MeasuredKey {
  int row = 0;  // 0 when given by title
  std::string title;
  uint32_t key = 0;
  int line = 0;
};

bool readPinnedRows(const std::string& path, std::vector<PinnedRow>* pinned, std::string* error);
bool readMeasuredKeys(const std::string& path, std::vector<MeasuredKey>* keys, std::string* error);

// Value sets every row keeps to.
bool prgSizeFits(uint32_t size);
bool chrSizeFits(uint32_t size);

// Size and CRC-32 of a data area's ROM image: its chips in offset order,
// concatenated; reloads (mirrors) and fills add nothing. An absent area
// gives 0 and 0. False with *reason for chips it cannot account for.
bool romImage(const DataArea* area, uint32_t* size, uint32_t* crc, std::string* reason);

// The record one list entry gives. False with *reason when the entry cannot
// stand in the table (no iNES mapper number, sizes outside the table's range).
bool rowFromEntry(const SoftwareEntry& entry, const BoardTable& boards, TableRow* row,
                  std::string* reason);

struct BuildReport {
  int fromList = 0;       // rows filled from list entries, pinned ones included
  int pinnedCopies = 0;   // pinned rows that copy an earlier row
  int copiesAdded = 0;    // copies that complete the count
  int keyedRows = 0;      // rows with a measured key
  std::map<std::string, int> skipped;  // list entries left out, by reason
};

bool buildTable(const std::vector<SoftwareEntry>& entries, const BoardTable& boards,
                const std::vector<PinnedRow>& pinned, const std::vector<MeasuredKey>& keys,
                int rowCount, std::vector<TableRow>* rows, BuildReport* report,
                std::string* error);

// Checks every row against the table's value sets.
bool checkTable(const std::vector<TableRow>& rows, std::string* error);
