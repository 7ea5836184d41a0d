#include "board_mappers.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  if (!line.empty() && line.back() == '\t') fields.emplace_back();
  return fields;
}

bool has(const SoftwareEntry& e, const char* name, const char* value) {
  const std::string* v = e.feature(name);
  return v != nullptr && *v == value;
}

bool pins(const SoftwareEntry& e, const char* pinA, const char* valueA, const char* pinB,
          const char* valueB) {
  return has(e, pinA, valueA) && has(e, pinB, valueB);
}

bool hardWiredMirroring(const SoftwareEntry& e) {
  return has(e, "mirroring", "horizontal") || has(e, "mirroring", "vertical");
}

int refine(const std::string& slot, const SoftwareEntry& e, int mapper) {
  if (slot == "cnrom") {
    // CHR-enable diode protection.
    if (e.feature("chr-pin26") != nullptr || e.feature("chr-pin27") != nullptr) return 185;
  } else if (slot == "namcot_3433") {
    const std::string* pcb = e.feature("pcb");
    if (pcb != nullptr) {
      if (*pcb == "NAMCOT-3433" || *pcb == "NAMCOT-3443") return 88;
      if (*pcb == "NAMCOT-3453") return 154;  // with mirroring control
      return 206;  // the other Namcot, Nintendo DxROM and Tengen boards of the family
    }
  } else if (slot == "nina006") {
    if (has(e, "pcb", "UNL-SA-016-1M")) return 146;
  } else if (slot == "vrc2") {
    if (pins(e, "vrc2-pin3", "PRG A1", "vrc2-pin4", "PRG A0")) return 23;
    if (pins(e, "vrc2-pin3", "PRG A0", "vrc2-pin4", "PRG A1")) {
      return has(e, "vrc2-pin21", "NC") ? 22 : 25;
    }
  } else if (slot == "vrc4") {
    if (pins(e, "vrc4-pin3", "PRG A0", "vrc4-pin4", "PRG A1") ||
        pins(e, "vrc4-pin3", "PRG A2", "vrc4-pin4", "PRG A3")) {
      return 25;
    }
    if (pins(e, "vrc4-pin3", "PRG A1", "vrc4-pin4", "PRG A0") ||
        pins(e, "vrc4-pin3", "PRG A3", "vrc4-pin4", "PRG A2")) {
      return 23;
    }
    if (pins(e, "vrc4-pin3", "PRG A2", "vrc4-pin4", "PRG A1") ||
        pins(e, "vrc4-pin3", "PRG A7", "vrc4-pin4", "PRG A6")) {
      return 21;
    }
  } else if (slot == "vrc6") {
    if (has(e, "vrc6-pin9", "PRG A0")) return 26;
    if (has(e, "vrc6-pin9", "PRG A1")) return 24;
  } else if (slot == "x1_005") {
    if (has(e, "x1-pin17", "CIRAM A10")) return 207;  // alternate mirroring wiring
  } else if (slot == "sunsoft2") {
    return hardWiredMirroring(e) ? 93 : 89;
  } else if (slot == "discrete_74x161") {
    return hardWiredMirroring(e) ? 70 : 152;
  }
  return mapper;
}

}  // namespace

bool readBoardTable(const std::string& path, BoardTable* table, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot open";
    return false;
  }
  std::string line;
  if (!std::getline(in, line)) {
    *error = path + ": empty";
    return false;
  }
  const std::vector<std::string> header = splitTabs(line);
  int slotColumn = -1;
  int mapperColumn = -1;
  for (size_t i = 0; i < header.size(); ++i) {
    if (header[i] == "slot") slotColumn = static_cast<int>(i);
    if (header[i] == "mapper") mapperColumn = static_cast<int>(i);
  }
  if (slotColumn < 0 || mapperColumn < 0) {
    *error = path + ": the header needs the columns slot and mapper";
    return false;
  }
  int lineNumber = 1;
  table->mapperBySlot.clear();
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::vector<std::string> fields = splitTabs(line);
    const std::string where = path + ": line " + std::to_string(lineNumber) + ": ";
    if (fields.size() <= static_cast<size_t>(std::max(slotColumn, mapperColumn))) {
      *error = where + "too few columns";
      return false;
    }
    const std::string& slot = fields[static_cast<size_t>(slotColumn)];
    const std::string& number = fields[static_cast<size_t>(mapperColumn)];
    int mapper = 0;
    const auto parsed = std::from_chars(number.data(), number.data() + number.size(), mapper);
    if (number.empty() || parsed.ec != std::errc() || parsed.ptr != number.data() + number.size()) {
      *error = where + "bad mapper number \"" + number + "\"";
      return false;
    }
    if (mapper < -1 || mapper > 255) {
      *error = where + "mapper number out of range";
      return false;
    }
    if (!table->mapperBySlot.emplace(slot, mapper).second) {
      *error = where + "slot \"" + slot + "\" listed twice";
      return false;
    }
  }
  return true;
}

MapperLookup mapperForEntry(const SoftwareEntry& entry, const BoardTable& table, int* mapper) {
  const std::string* slot = entry.feature("slot");
  if (slot == nullptr) return MapperLookup::NoSlot;
  const auto it = table.mapperBySlot.find(*slot);
  if (it == table.mapperBySlot.end()) return MapperLookup::UnknownSlot;
  if (it->second < 0) return MapperLookup::NoNumber;
  *mapper = refine(*slot, entry, it->second);
  return MapperLookup::Found;
}
