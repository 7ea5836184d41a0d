#include "operations/cartridge_list/cartridge_list.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

#include "operations/cartridge_list/cartridge_list_table.h"

namespace {

constexpr size_t kFieldCount = 14;

using Fields = std::array<std::string_view, kFieldCount>;

// Splits at tabs into `fields`; returns how many fields the line has (only
// the first kFieldCount are stored).
size_t splitTabs(std::string_view line, Fields* fields) {
  size_t count = 0;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    const std::string_view field = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
    if (count < kFieldCount) (*fields)[count] = field;
    ++count;
    if (tab == std::string_view::npos) return count;
    start = tab + 1;
  }
}

bool parseDecimal(std::string_view text, uint32_t* value) {
  if (text.empty() || text.size() > 10) return false;
  unsigned long long v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  if (v > UINT32_MAX) return false;
  *value = static_cast<uint32_t>(v);
  return true;
}

// Each character's lower-case hex digit, 0 for a character that is none.
struct HexDigits {
  char lower[256] = {};
  constexpr HexDigits() {
    for (int c = '0'; c <= '9'; ++c) lower[c] = static_cast<char>(c);
    for (int c = 'a'; c <= 'f'; ++c) lower[c] = lower[c - 'a' + 'A'] = static_cast<char>(c);
  }
};
constexpr HexDigits kHexDigits;

bool isHex(std::string_view text, size_t digits) {
  if (text.size() != digits) return false;
  for (const char c : text)
    if (kHexDigits.lower[static_cast<unsigned char>(c)] == 0) return false;
  return true;
}

uint32_t hexValue(std::string_view text) {
  uint32_t value = 0;
  for (const char c : text) {
    const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  return value;
}

// A SHA-1 field as 40 lower-case hex digits, checked and converted in one
// pass (the built-in list has over 8,000 of them to read at every start).
bool assignSha1(std::string_view text, std::string* sha1) {
  constexpr size_t kDigits = 40;
  if (text.size() != kDigits) return false;
  char digits[kDigits];
  for (size_t i = 0; i < kDigits; ++i) {
    digits[i] = kHexDigits.lower[static_cast<unsigned char>(text[i])];
    if (digits[i] == 0) return false;
  }
  sha1->assign(digits, kDigits);
  return true;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

bool parseChip(const std::string_view* f, ListedChip* chip, const char* which, std::string* error) {
  if (!parseDecimal(f[0], &chip->size)) {
    *error = std::string("bad ") + which + " size " + quoted(f[0]);
    return false;
  }
  if (!isHex(f[1], 8)) {
    *error = std::string("bad ") + which + " CRC-32 " + quoted(f[1]);
    return false;
  }
  chip->crc = hexValue(f[1]);
  if (f[2] == "-") {
    chip->sha1.clear();
  } else if (!assignSha1(f[2], &chip->sha1)) {
    *error = std::string("bad ") + which + " SHA-1 " + quoted(f[2]);
    return false;
  }
  if (f[3] != "good" && f[3] != "bad") {
    *error = std::string("bad ") + which + " status " + quoted(f[3]) + " (good or bad)";
    return false;
  }
  chip->badDump = f[3] == "bad";
  return true;
}

// parseLine() on a view of the line, so the built-in table is read without
// a copy of each line.
bool parseFields(std::string_view line, ListedCartridge* entry, std::string* error) {
  Fields f;
  const size_t count = splitTabs(line, &f);
  if (count != kFieldCount) {
    *error = std::to_string(count) + " fields, " + std::to_string(kFieldCount) + " expected";
    return false;
  }
  ListedCartridge e;
  e.name.assign(f[0]);
  e.title.assign(f[1]);
  e.board.assign(f[2]);
  e.pcb.assign(f[3]);
  if (f[4] != "0" && f[4] != "1" && f[4] != "2" && f[4] != "4") {
    *error = "bad mirroring " + quoted(f[4]) + " (0, 1, 2 or 4)";
    return false;
  }
  e.mirroring = f[4][0] - '0';
  if (f[5] != "0" && f[5] != "1") {
    *error = "bad battery " + quoted(f[5]) + " (0 or 1)";
    return false;
  }
  e.battery = f[5] == "1";
  if (!parseChip(&f[6], &e.prg, "PRG", error) || !parseChip(&f[10], &e.chr, "CHR", error)) return false;
  *entry = std::move(e);
  return true;
}

std::string hex8(uint32_t v) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(v));
  return text;
}

std::string chipFields(const ListedChip& chip) {
  return std::to_string(chip.size) + '\t' + hex8(chip.crc) + '\t' + (chip.sha1.empty() ? "-" : chip.sha1) + '\t' +
         (chip.badDump ? "bad" : "good");
}

}  // namespace

bool CartridgeList::parseLine(const std::string& line, ListedCartridge* entry, std::string* error) {
  return parseFields(line, entry, error);
}

bool CartridgeList::parse(const std::string& text, CartridgeList* list, std::string* error) {
  CartridgeList parsed;
  // A text editor may have put a UTF-8 byte-order mark in front.
  static const std::string kByteOrderMark = "\xEF\xBB\xBF";
  std::istringstream lines(text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0
                               ? text.substr(kByteOrderMark.size())
                               : text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    ListedCartridge entry;
    std::string why;
    if (!parseLine(line, &entry, &why)) {
      *error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    parsed.add(std::move(entry));
  }
  *list = std::move(parsed);
  return true;
}

bool CartridgeList::load(const std::string& path, CartridgeList* list, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *error = path + ": cannot be read";
    return false;
  }
  // Read in pieces up to a bound far above any list (the whole cartridge
  // list is a few MiB), so that a device or a stream without end (say
  // /dev/zero) is refused instead of filling the memory.
  constexpr size_t kLargestList = size_t{64} << 20;
  std::string text;
  char piece[65536];
  while (file.read(piece, sizeof piece) || file.gcount() > 0) {
    text.append(piece, static_cast<size_t>(file.gcount()));
    if (text.size() > kLargestList) {
      *error = path + ": more than 64 MiB, far more than any cartridge list";
      return false;
    }
  }
  if (file.bad()) {
    *error = path + ": read error";
    return false;
  }
  if (!parse(text, list, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

const CartridgeList& CartridgeList::builtIn() {
  // Kept for the whole run and never destroyed: freeing its 4,000 entries
  // one by one at exit would only delay the end of the process.
  static const CartridgeList& list = *[] {
    auto* built = new CartridgeList;
    built->entries_.reserve(kBuiltInCartridgeCount);
    for (size_t i = 0; i < kBuiltInCartridgeCount; ++i) {
      ListedCartridge entry;
      std::string error;
      // The table is generated by the same rules parseLine() checks; a line
      // it refuses would be a generator fault and is left out.
      if (parseFields(kBuiltInCartridges[i], &entry, &error)) built->add(std::move(entry));
    }
    return built;
  }();
  return list;
}

namespace {

// Whether the line's PRG size and CRC-32 fields are these, without
// measuring or splitting the rest of the line.
bool prgFieldsAre(const char* line, uint32_t size, uint32_t crc) {
  constexpr int kPrgSizeField = 6;
  for (int field = 0; field < kPrgSizeField; ++field) {
    line = std::strchr(line, '\t');
    if (line == nullptr) return false;
    ++line;
  }
  const char* sizeEnd = std::strchr(line, '\t');
  if (sizeEnd == nullptr) return false;
  uint32_t listedSize = 0;
  if (!parseDecimal(std::string_view(line, static_cast<size_t>(sizeEnd - line)), &listedSize) || listedSize != size)
    return false;
  const std::string_view crcField(sizeEnd + 1, strnlen(sizeEnd + 1, 8));
  return isHex(crcField, 8) && hexValue(crcField) == crc;
}

}  // namespace

const CartridgeList& CartridgeList::builtInWithPrg(uint32_t size, uint32_t crc) {
  // Never destroyed, like the whole list: the entries are pointed at by
  // verdicts for as long as the run lasts.
  static std::mutex& lock = *new std::mutex;
  static auto& read = *new std::map<std::pair<uint32_t, uint32_t>, std::unique_ptr<CartridgeList>>;
  const std::lock_guard<std::mutex> held(lock);
  std::unique_ptr<CartridgeList>& found = read[{size, crc}];
  if (!found) {
    found = std::make_unique<CartridgeList>();
    for (size_t i = 0; i < kBuiltInCartridgeCount; ++i) {
      if (!prgFieldsAre(kBuiltInCartridges[i], size, crc)) continue;
      ListedCartridge entry;
      std::string error;
      // Lines parseFields() refuses are left out, as in builtIn().
      if (parseFields(kBuiltInCartridges[i], &entry, &error)) found->add(std::move(entry));
    }
  }
  return *found;
}

std::string CartridgeList::formatLine(const ListedCartridge& e) {
  return e.name + '\t' + e.title + '\t' + e.board + '\t' + e.pcb + '\t' + std::to_string(e.mirroring) + '\t' +
         (e.battery ? "1" : "0") + '\t' + chipFields(e.prg) + '\t' + chipFields(e.chr);
}
