#pragma once

// Turns the entries of a cartridge software list into the lines of the
// program's cartridge list (operations/cartridge_list): per entry its PRG and
// CHR images (chips joined in the list's order, reloads and fills adding
// nothing), their CRC-32, SHA-1 where the image is one chip, bad-dump marks,
// mirroring and battery.

#include <map>
#include <string>
#include <vector>

#include "softlist_reader.h"

struct CartridgeLines {
  std::vector<std::string> lines;
  std::map<std::string, int> skipped;  // reason -> entries left out
};

CartridgeLines cartridgeLines(const std::vector<SoftwareEntry>& entries);

// The C++ source of the built-in list. inputs: the files it came from.
std::string cartridgeListSource(const std::vector<std::string>& lines, const std::string& input);
// The lines as a list file that CartridgeList::load() reads.
std::string cartridgeListText(const std::vector<std::string>& lines, const std::string& input);
