// gamedb_generate: writes the source of the built-in game table from the
// cartridge list, the board table, the pinned rows and the measured keys.
//
//   gamedb_generate --softlist data/nes-softlist.xml --boards data/board-mappers.tsv
//                   --pinned data/gamedb-pinned-rows.tsv [--keys data/measured-keys.tsv]
//                   --rows 4307 --output operations/game_database/game_database_table.cpp

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board_mappers.h"
#include "softlist_reader.h"
#include "table_builder.h"
#include "table_source.h"

namespace {

std::string baseName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int usage() {
  std::fprintf(stderr,
               "usage: gamedb_generate --softlist FILE --boards FILE --pinned FILE "
               "[--keys FILE] --rows N --output FILE\n");
  return 2;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "gamedb_generate: %s\n", message.c_str());
  return 1;
}

bool writeFileReplacing(const std::string& path, const std::string& text, std::string* error) {
  const std::string temporary = path + ".tmp";
  FILE* f = std::fopen(temporary.c_str(), "wb");
  if (f == nullptr) {
    *error = temporary + ": cannot create";
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    std::remove(temporary.c_str());
    *error = temporary + ": write error";
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    *error = path + ": cannot replace";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string softlistPath, boardsPath, pinnedPath, keysPath, outputPath;
  int rowCount = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    if (option == "--softlist") softlistPath = value;
    else if (option == "--boards") boardsPath = value;
    else if (option == "--pinned") pinnedPath = value;
    else if (option == "--keys") keysPath = value;
    else if (option == "--output") outputPath = value;
    else if (option == "--rows") rowCount = std::atoi(value.c_str());
    else return usage();
  }
  if (softlistPath.empty() || boardsPath.empty() || pinnedPath.empty() || outputPath.empty() ||
      rowCount <= 0) {
    return usage();
  }

  std::string error;
  std::vector<SoftwareEntry> entries;
  if (!readSoftlist(softlistPath, &entries, &error)) return fail(error);
  BoardTable boards;
  if (!readBoardTable(boardsPath, &boards, &error)) return fail(error);
  std::vector<PinnedRow> pinned;
  if (!readPinnedRows(pinnedPath, &pinned, &error)) return fail(error);
  std::vector<MeasuredKey> keys;
  if (!keysPath.empty() && !readMeasuredKeys(keysPath, &keys, &error)) return fail(error);

  std::vector<TableRow> rows;
  BuildReport report;
  if (!buildTable(entries, boards, pinned, keys, rowCount, &rows, &report, &error)) {
    return fail(error);
  }
  if (!checkTable(rows, &error)) return fail(error);

  std::vector<std::string> inputs = {baseName(softlistPath), baseName(boardsPath),
                                     baseName(pinnedPath)};
  if (!keysPath.empty()) inputs.push_back(baseName(keysPath));
  if (!writeFileReplacing(outputPath, tableSource(rows, inputs), &error)) return fail(error);

  int skipped = 0;
  for (const auto& [reason, count] : report.skipped) skipped += count;
  std::printf("gamedb_generate: %d rows: %d from the list (%zu entries read), %d pinned copies, "
              "%d copies added to complete the count; %d rows with a measured key\n",
              rowCount, report.fromList, entries.size(), report.pinnedCopies,
              report.copiesAdded, report.keyedRows);
  std::printf("gamedb_generate: %d list entries left out:\n", skipped);
  for (const auto& [reason, count] : report.skipped) {
    std::printf("  %4d  %s\n", count, reason.c_str());
  }
  return 0;
}
