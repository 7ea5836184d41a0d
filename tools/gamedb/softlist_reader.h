#pragma once

// Reads a cartridge software list (the XML format of data/nes-softlist.xml)
// into plain entries: texts, features and the ROM chips of each data area.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct RomChip {
  uint64_t offset = 0;
  uint32_t size = 0;
  bool hasCrc = false;
  uint32_t crc = 0;
  std::string loadflag;  // "" for an ordinary chip, "reload", "fill", ...
  std::string sha1;      // 40 lower-case hex digits, "" when the list gives none
  std::string status;    // "" for a good dump, "baddump", "nodump"
};

struct DataArea {
  std::string name;
  std::vector<RomChip> chips;
};

struct SoftwareEntry {
  std::string name;
  std::string description;
  std::string year;
  bool hasPublisher = false;
  std::string publisher;
  std::string altTitle;
  std::vector<std::pair<std::string, std::string>> features;
  std::vector<DataArea> areas;
  int partCount = 0;
  int line = 0;  // where the entry starts in the list

  // Value of the named feature, nullptr when the entry has none.
  const std::string* feature(const std::string& featureName) const;
  const DataArea* area(const std::string& areaName) const;
  // The "mirroring" feature as both generated tables code it: 1 horizontal,
  // 2 vertical, 4 four-screen, 0 none or any other value.
  int mirroringCode() const;
};

// Reads the whole list. On failure returns false and describes the fault in
// *error (file, line and what is wrong).
bool readSoftlist(const std::string& path, std::vector<SoftwareEntry>* entries,
                  std::string* error);

// Parses a size or offset attribute: decimal, or hexadecimal after "0x".
bool parseListNumber(const std::string& text, uint64_t* value);
