// cartlist_generate: writes the program's cartridge list from a cartridge
// software list, as C++ source (the built-in list) or as a list file that the
// dump check can load instead.
//
//   cartlist_generate --softlist data/nes-softlist.xml --output FILE [--text]

#include <cstdio>
#include <string>
#include <vector>

#include "cartridge_list_source.h"
#include "softlist_reader.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: cartlist_generate --softlist FILE --output FILE [--text]\n");
  return 2;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "cartlist_generate: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string softlistPath, outputPath;
  bool text = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--text") {
      text = true;
      continue;
    }
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    if (option == "--softlist")
      softlistPath = value;
    else if (option == "--output")
      outputPath = value;
    else
      return usage();
  }
  if (softlistPath.empty() || outputPath.empty()) return usage();

  std::string error;
  std::vector<SoftwareEntry> entries;
  if (!readSoftlist(softlistPath, &entries, &error)) return fail(error);
  const CartridgeLines result = cartridgeLines(entries);
  const size_t slash = softlistPath.find_last_of("/\\");
  const std::string input = slash == std::string::npos ? softlistPath : softlistPath.substr(slash + 1);
  const std::string content = text ? cartridgeListText(result.lines, input) : cartridgeListSource(result.lines, input);

  const std::string temporary = outputPath + ".tmp";
  FILE* f = std::fopen(temporary.c_str(), "wb");
  if (f == nullptr) return fail(temporary + ": cannot create");
  const bool written = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  if (std::fclose(f) != 0 || !written) {
    std::remove(temporary.c_str());
    return fail(temporary + ": write error");
  }
  if (std::rename(temporary.c_str(), outputPath.c_str()) != 0) {
    std::remove(temporary.c_str());
    return fail(outputPath + ": cannot replace");
  }
  std::printf("cartlist_generate: %zu cartridges from %zu list entries\n", result.lines.size(), entries.size());
  for (const auto& [reason, count] : result.skipped) std::printf("  %4d left out: %s\n", count, reason.c_str());
  return 0;
}
