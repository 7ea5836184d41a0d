#include "softlist_reader.h"

#include <expat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <type_traits>

const std::string* SoftwareEntry::feature(const std::string& featureName) const {
  for (const auto& f : features) {
    if (f.first == featureName) return &f.second;
  }
  return nullptr;
}

int SoftwareEntry::mirroringCode() const {
  const std::string* m = feature("mirroring");
  if (m == nullptr) return 0;
  if (*m == "horizontal") return 1;
  if (*m == "vertical") return 2;
  if (*m == "4screen") return 4;
  return 0;
}

const DataArea* SoftwareEntry::area(const std::string& areaName) const {
  for (const auto& a : areas) {
    if (a.name == areaName) return &a;
  }
  return nullptr;
}

bool parseListNumber(const std::string& text, uint64_t* value) {
  if (text.empty()) return false;
  int base = 10;
  size_t start = 0;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    start = 2;
  }
  uint64_t v = 0;
  for (size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    if (v > (UINT64_MAX - static_cast<uint64_t>(digit)) / static_cast<uint64_t>(base)) return false;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
  }
  *value = v;
  return true;
}

namespace {

bool parseCrc(const std::string& text, uint32_t* value) {
  if (text.size() != 8) return false;
  uint64_t v = 0;
  if (!parseListNumber("0x" + text, &v)) return false;
  *value = static_cast<uint32_t>(v);
  return true;
}

struct ParseState {
  XML_Parser parser = nullptr;
  std::vector<SoftwareEntry>* entries = nullptr;
  bool inSoftware = false;
  bool inPart = false;
  std::string textElement;  // "description", "year", "publisher" while inside one
  std::string text;
  std::string error;
};

const char* attribute(const XML_Char** attrs, const char* name) {
  for (int i = 0; attrs[i] != nullptr; i += 2) {
    if (std::strcmp(attrs[i], name) == 0) return attrs[i + 1];
  }
  return nullptr;
}

void fail(ParseState* s, const std::string& what) {
  if (!s->error.empty()) return;
  s->error = "line " + std::to_string(XML_GetCurrentLineNumber(s->parser)) + ": " + what;
  XML_StopParser(s->parser, XML_FALSE);
}

void onStart(void* data, const XML_Char* name, const XML_Char** attrs) {
  auto* s = static_cast<ParseState*>(data);
  const std::string element = name;
  if (element == "software") {
    SoftwareEntry entry;
    const char* n = attribute(attrs, "name");
    if (n == nullptr) return fail(s, "software without a name");
    entry.name = n;
    entry.line = static_cast<int>(XML_GetCurrentLineNumber(s->parser));
    s->entries->push_back(std::move(entry));
    s->inSoftware = true;
    return;
  }
  if (!s->inSoftware) return;
  SoftwareEntry& entry = s->entries->back();
  if (element == "description" || element == "year" || element == "publisher") {
    s->textElement = element;
    s->text.clear();
  } else if (element == "info") {
    const char* n = attribute(attrs, "name");
    const char* v = attribute(attrs, "value");
    if (n != nullptr && v != nullptr && std::strcmp(n, "alt_title") == 0) entry.altTitle = v;
  } else if (element == "part") {
    ++entry.partCount;
    s->inPart = true;
  } else if (element == "feature" && s->inPart) {
    const char* n = attribute(attrs, "name");
    const char* v = attribute(attrs, "value");
    if (n == nullptr || v == nullptr) return fail(s, entry.name + ": feature without name or value");
    entry.features.emplace_back(n, v);
  } else if (element == "dataarea" && s->inPart) {
    const char* n = attribute(attrs, "name");
    if (n == nullptr) return fail(s, entry.name + ": data area without a name");
    DataArea area;
    area.name = n;
    entry.areas.push_back(std::move(area));
  } else if (element == "rom" && s->inPart) {
    if (entry.areas.empty()) return fail(s, entry.name + ": rom outside a data area");
    RomChip chip;
    uint64_t number = 0;
    const char* size = attribute(attrs, "size");
    if (size == nullptr || !parseListNumber(size, &number) || number > UINT32_MAX) {
      return fail(s, entry.name + ": rom with a missing or bad size");
    }
    chip.size = static_cast<uint32_t>(number);
    if (const char* offset = attribute(attrs, "offset")) {
      if (!parseListNumber(offset, &chip.offset)) return fail(s, entry.name + ": rom with a bad offset");
    }
    if (const char* crc = attribute(attrs, "crc")) {
      if (!parseCrc(crc, &chip.crc)) return fail(s, entry.name + ": rom with a bad crc");
      chip.hasCrc = true;
    }
    if (const char* flag = attribute(attrs, "loadflag")) chip.loadflag = flag;
    if (const char* sha1 = attribute(attrs, "sha1")) {
      chip.sha1 = sha1;
      for (char& c : chip.sha1) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (chip.sha1.size() != 40 || chip.sha1.find_first_not_of("0123456789abcdef") != std::string::npos) {
        return fail(s, entry.name + ": rom with a bad sha1");
      }
    }
    if (const char* status = attribute(attrs, "status")) chip.status = status;
    entry.areas.back().chips.push_back(chip);
  }
}

void onEnd(void* data, const XML_Char* name) {
  auto* s = static_cast<ParseState*>(data);
  const std::string element = name;
  if (element == "software") {
    s->inSoftware = false;
  } else if (element == "part") {
    s->inPart = false;
  } else if (s->inSoftware && element == s->textElement) {
    SoftwareEntry& entry = s->entries->back();
    if (element == "description") entry.description = s->text;
    else if (element == "year") entry.year = s->text;
    else {
      entry.publisher = s->text;
      entry.hasPublisher = true;
    }
    s->textElement.clear();
  }
}

void onText(void* data, const XML_Char* text, int length) {
  auto* s = static_cast<ParseState*>(data);
  if (!s->textElement.empty()) s->text.append(text, static_cast<size_t>(length));
}

}  // namespace

bool readSoftlist(const std::string& path, std::vector<SoftwareEntry>* entries,
                  std::string* error) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    *error = path + ": cannot open";
    return false;
  }
  std::unique_ptr<std::remove_pointer_t<XML_Parser>, void (*)(XML_Parser)> parser(
      XML_ParserCreate("UTF-8"), &XML_ParserFree);
  if (!parser) {
    *error = "out of memory";
    return false;
  }
  ParseState state;
  state.parser = parser.get();
  state.entries = entries;
  entries->clear();
  XML_SetUserData(parser.get(), &state);
  XML_SetElementHandler(parser.get(), onStart, onEnd);
  XML_SetCharacterDataHandler(parser.get(), onText);

  char buffer[65536];
  for (;;) {
    const size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    if (std::ferror(file.get())) {
      *error = path + ": read error";
      return false;
    }
    const bool last = got < sizeof buffer;
    if (XML_Parse(parser.get(), buffer, static_cast<int>(got), last ? XML_TRUE : XML_FALSE) ==
        XML_STATUS_ERROR) {
      if (!state.error.empty()) {
        *error = path + ": " + state.error;
      } else {
        *error = path + ": line " + std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
                 XML_ErrorString(XML_GetErrorCode(parser.get()));
      }
      return false;
    }
    if (last) break;
  }
  return true;
}
