#include "table_builder.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace {

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  return fields;
}

template <typename T>
bool parseWhole(const std::string& text, T* value, int base = 10) {
  if (text.empty()) return false;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), *value, base);
  return parsed.ec == std::errc() && parsed.ptr == text.data() + text.size();
}

bool allDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](char c) { return c >= '0' && c <= '9'; });
}

// Reads the lines of a tab-separated data file, without comments ('#') and
// blank lines, remembering their line numbers.
bool readDataLines(const std::string& path, std::vector<std::pair<int, std::string>>* lines,
                   std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot open";
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    lines->emplace_back(number, line);
  }
  return true;
}

bool isPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

std::string publisherText(const SoftwareEntry& e) {
  if (!e.hasPublisher || e.publisher.empty()) return ">";
  const std::string& p = e.publisher;
  if (p.size() >= 2 && p.front() == '<' && p.back() == '>') {
    std::string inner = p.substr(1, p.size() - 2);
    inner.erase(0, inner.find_first_not_of(' '));
    inner.erase(inner.find_last_not_of(' ') + 1);
    if (inner == "unknown" || inner == "pirate") return ">";
  }
  return p;
}

bool applySetting(TableRow* row, const std::string& field, const std::string& value) {
  if (field == "title") row->title = value;
  else if (field == "year") row->year = value;
  else if (field == "publisher") row->publisher = value;
  else if (field == "altTitle") row->altTitle = value;
  else if (field == "board") row->board = value;
  else if (field == "mirroring") return parseWhole(value, &row->mirroring);
  else if (field == "mapperNumber") return parseWhole(value, &row->mapperNumber);
  else return false;
  return true;
}

}  // namespace

bool readPinnedRows(const std::string& path, std::vector<PinnedRow>* pinned, std::string* error) {
  std::vector<std::pair<int, std::string>> lines;
  if (!readDataLines(path, &lines, error)) return false;
  for (const auto& [number, line] : lines) {
    const std::string where = path + ": line " + std::to_string(number) + ": ";
    const std::vector<std::string> fields = splitTabs(line);
    PinnedRow p;
    if (fields.size() < 2 || !parseWhole(fields[0], &p.row) || p.row < 1) {
      *error = where + "expected a row number and an entry";
      return false;
    }
    if (!fields[1].empty() && fields[1][0] == '=') {
      if (!parseWhole(fields[1].substr(1), &p.copyOf) || p.copyOf < 1 || p.copyOf >= p.row) {
        *error = where + "a copy names an earlier row: \"=<row>\"";
        return false;
      }
    } else {
      p.entry = fields[1];
    }
    for (size_t i = 2; i < fields.size(); ++i) {
      const size_t eq = fields[i].find('=');
      if (eq == std::string::npos || p.copyOf != 0) {
        *error = where + "expected field=value after an entry name";
        return false;
      }
      p.settings.emplace_back(fields[i].substr(0, eq), fields[i].substr(eq + 1));
      TableRow probe;
      if (!applySetting(&probe, p.settings.back().first, p.settings.back().second)) {
        *error = where + "unknown field or bad value in \"" + fields[i] + "\"";
        return false;
      }
    }
    pinned->push_back(std::move(p));
  }
  return true;
}

bool readMeasuredKeys(const std::string& path, std::vector<MeasuredKey>* keys, std::string* error) {
  std::vector<std::pair<int, std::string>> lines;
  if (!readDataLines(path, &lines, error)) return false;
  for (const auto& [number, line] : lines) {
    const std::string where = path + ": line " + std::to_string(number) + ": ";
    const size_t tab = line.rfind('\t');
    if (tab == std::string::npos || tab == 0) {
      *error = where + "expected a row number or title, a tab and a key";
      return false;
    }
    MeasuredKey k;
    k.line = number;
    const std::string who = line.substr(0, tab);
    std::string hex = line.substr(tab + 1);
    if (hex.size() > 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X')) hex.erase(0, 2);
    if (hex.size() != 8 || !parseWhole(hex, &k.key, 16)) {
      *error = where + "the key must be 8 hexadecimal digits";
      return false;
    }
    if (k.key == 0) {
      *error = where + "0 stands for an unknown key and cannot be measured";
      return false;
    }
    if (allDigits(who)) {
      if (!parseWhole(who, &k.row) || k.row < 1) {
        *error = where + "bad row number";
        return false;
      }
    } else {
      k.title = who;
    }
    keys->push_back(std::move(k));
  }
  return true;
}

bool prgSizeFits(uint32_t size) {
  if (size < 16384 || size > 2097152) return false;
  return isPowerOfTwo(size) || size == 81920 || size == 98304 || size == 655360 ||
         size == 1310720;
}

bool chrSizeFits(uint32_t size) {
  return size == 0 || isPowerOfTwo(size) || size == 24576 || size == 57344 || size == 2088960;
}

bool romImage(const DataArea* area, uint32_t* size, uint32_t* crc, std::string* reason) {
  *size = 0;
  *crc = 0;
  if (area == nullptr) return true;
  std::vector<RomChip> chips = area->chips;
  std::stable_sort(chips.begin(), chips.end(),
                   [](const RomChip& a, const RomChip& b) { return a.offset < b.offset; });
  uint64_t total = 0;
  uLong combined = crc32(0L, Z_NULL, 0);
  for (const RomChip& chip : chips) {
    if (chip.loadflag == "reload" || chip.loadflag == "fill") continue;
    if (!chip.loadflag.empty()) {
      *reason = "a ROM chip loaded as \"" + chip.loadflag + "\"";
      return false;
    }
    if (!chip.hasCrc) {
      *reason = "a ROM chip without a CRC";
      return false;
    }
    combined = crc32_combine(combined, chip.crc, static_cast<z_off_t>(chip.size));
    total += chip.size;
  }
  if (total > UINT32_MAX) {
    *reason = "a ROM image over 4 GiB";
    return false;
  }
  *size = static_cast<uint32_t>(total);
  *crc = static_cast<uint32_t>(combined);
  return true;
}

bool rowFromEntry(const SoftwareEntry& entry, const BoardTable& boards, TableRow* row,
                  std::string* reason) {
  TableRow r;
  r.origin = entry.name;
  r.title = entry.description;
  r.year = entry.year;
  r.publisher = publisherText(entry);
  r.altTitle = entry.altTitle;
  if (const std::string* slot = entry.feature("slot")) r.board = *slot;
  r.mirroring = entry.mirroringCode();
  if (r.title.empty() || r.year.empty()) {
    *reason = "no description or year";
    return false;
  }
  if (entry.partCount != 1) {
    *reason = "not exactly one cartridge part";
    return false;
  }
  switch (mapperForEntry(entry, boards, &r.mapperNumber)) {
    case MapperLookup::Found: break;
    case MapperLookup::NoSlot: *reason = "no board (slot) given"; return false;
    case MapperLookup::UnknownSlot: *reason = "board missing from the board table"; return false;
    case MapperLookup::NoNumber: *reason = "board without an iNES mapper number"; return false;
  }
  if (!romImage(entry.area("prg"), &r.prgSize, &r.prgCrc, reason)) return false;
  if (!romImage(entry.area("chr"), &r.chrSize, &r.chrCrc, reason)) return false;
  if (!prgSizeFits(r.prgSize)) {
    *reason = "PRG size outside 16 KiB..2 MiB or not a size the table takes";
    return false;
  }
  if (!chrSizeFits(r.chrSize)) {
    *reason = "CHR size not a size the table takes";
    return false;
  }
  *row = std::move(r);
  return true;
}

bool buildTable(const std::vector<SoftwareEntry>& entries, const BoardTable& boards,
                const std::vector<PinnedRow>& pinned, const std::vector<MeasuredKey>& keys,
                int rowCount, std::vector<TableRow>* rows, BuildReport* report,
                std::string* error) {
  *report = BuildReport();
  rows->assign(static_cast<size_t>(rowCount), TableRow());
  std::vector<bool> filled(static_cast<size_t>(rowCount), false);
  std::vector<int> copyOf(static_cast<size_t>(rowCount), 0);

  std::map<std::string, const SoftwareEntry*> byName;
  for (const SoftwareEntry& e : entries) byName.emplace(e.name, &e);

  std::set<std::string> pinnedEntries;
  std::vector<bool> pinnedRow(static_cast<size_t>(rowCount), false);
  for (const PinnedRow& p : pinned) {
    if (p.row > rowCount) {
      *error = "pinned row " + std::to_string(p.row) + " lies beyond the table";
      return false;
    }
    const size_t at = static_cast<size_t>(p.row - 1);
    if (pinnedRow[at]) {
      *error = "row " + std::to_string(p.row) + " is pinned twice";
      return false;
    }
    pinnedRow[at] = true;
    if (p.copyOf != 0) {
      copyOf[at] = p.copyOf;
      continue;
    }
    const auto it = byName.find(p.entry);
    if (it == byName.end()) {
      *error = "pinned row " + std::to_string(p.row) + ": no entry \"" + p.entry + "\" in the list";
      return false;
    }
    std::string reason;
    TableRow row;
    if (!rowFromEntry(*it->second, boards, &row, &reason)) {
      *error = "pinned row " + std::to_string(p.row) + " (" + p.entry + "): " + reason;
      return false;
    }
    for (const auto& [field, value] : p.settings) applySetting(&row, field, value);
    (*rows)[at] = std::move(row);
    filled[at] = true;
    pinnedEntries.insert(p.entry);
    ++report->fromList;
  }

  // The other entries in list order, into the free rows from the top.
  size_t next = 0;
  for (const SoftwareEntry& e : entries) {
    if (pinnedEntries.count(e.name) != 0) continue;
    TableRow row;
    std::string reason;
    if (!rowFromEntry(e, boards, &row, &reason)) {
      ++report->skipped[reason];
      continue;
    }
    while (next < filled.size() && pinnedRow[next]) ++next;
    if (next == filled.size()) {
      *error = "the list has more usable entries than the table has rows";
      return false;
    }
    (*rows)[next] = std::move(row);
    filled[next] = true;
    ++next;
    ++report->fromList;
  }

  // Measured keys, before copies are made so that a copy keeps its key.
  std::vector<bool> keyed(static_cast<size_t>(rowCount), false);
  auto setKey = [&](size_t at, const MeasuredKey& k) {
    if (keyed[at] && (*rows)[at].keyCrc != k.key) {
      *error = "measured keys, line " + std::to_string(k.line) + ": row " +
               std::to_string(at + 1) + " already has a different key";
      return false;
    }
    (*rows)[at].keyCrc = k.key;
    keyed[at] = true;
    return true;
  };
  for (const MeasuredKey& k : keys) {
    if (k.row != 0) {
      const size_t at = static_cast<size_t>(k.row - 1);
      if (k.row > rowCount || !filled[at]) {
        *error = "measured keys, line " + std::to_string(k.line) + ": row " +
                 std::to_string(k.row) + " is not a list entry (a copy takes its source's key)";
        return false;
      }
      if (!setKey(at, k)) return false;
      continue;
    }
    bool found = false;
    for (size_t at = 0; at < rows->size(); ++at) {
      if (filled[at] && (*rows)[at].title == k.title) {
        found = true;
        if (!setKey(at, k)) return false;
      }
    }
    if (!found) {
      *error = "measured keys, line " + std::to_string(k.line) + ": no row has the title \"" +
               k.title + "\"";
      return false;
    }
  }

  // Copies: pinned ones of their named row, the rest of rows 1, 2, 3, ... in turn.
  int nextSource = 1;
  for (size_t at = 0; at < rows->size(); ++at) {
    if (filled[at]) continue;
    int source = copyOf[at];
    if (source != 0) {
      ++report->pinnedCopies;
    } else {
      source = nextSource++;
      ++report->copiesAdded;
    }
    TableRow row = (*rows)[static_cast<size_t>(source - 1)];
    row.origin = "copy of row " + std::to_string(source);
    (*rows)[at] = std::move(row);
    filled[at] = true;
  }
  for (size_t at = 0; at < rows->size(); ++at) {
    if ((*rows)[at].keyCrc != 0) ++report->keyedRows;
  }
  return true;
}

bool checkTable(const std::vector<TableRow>& rows, std::string* error) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const TableRow& r = rows[i];
    const std::string where = "row " + std::to_string(i + 1) + " (" + r.origin + "): ";
    if (r.title.empty() || r.year.empty() || r.publisher.empty() || r.board.empty()) {
      *error = where + "an empty title, year, publisher or board";
      return false;
    }
    if (r.mirroring != 0 && r.mirroring != 1 && r.mirroring != 2 && r.mirroring != 4) {
      *error = where + "mirroring code " + std::to_string(r.mirroring);
      return false;
    }
    if (r.mapperNumber < 0 || r.mapperNumber > 255) {
      *error = where + "mapper number " + std::to_string(r.mapperNumber);
      return false;
    }
    if (!prgSizeFits(r.prgSize) || !chrSizeFits(r.chrSize)) {
      *error = where + "PRG or CHR size outside the table's sizes";
      return false;
    }
    if (r.chrSize == 0 && r.chrCrc != 0) {
      *error = where + "a CHR CRC without CHR ROM";
      return false;
    }
  }
  return true;
}
