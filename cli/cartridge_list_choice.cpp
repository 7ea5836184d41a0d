#include "cli/cartridge_list_choice.h"

bool chooseCartridgeList(const QString& path, ChosenList* chosen, QString* error) {
  chosen->loaded.reset();
  chosen->list = nullptr;
  if (path.isEmpty()) return true;
  auto loaded = std::make_unique<CartridgeList>();
  std::string why;
  if (!CartridgeList::load(path.toStdString(), loaded.get(), &why)) {
    *error = QStringLiteral("Cannot use the cartridge list %1").arg(QString::fromStdString(why));
    return false;
  }
  // Against no entries every dump is "not in the list": the wrong file,
  // most likely (an empty one, or one of comments only).
  if (loaded->entries().empty()) {
    *error = QStringLiteral("Cannot use the cartridge list %1: it holds no entries").arg(path);
    return false;
  }
  chosen->loaded = std::move(loaded);
  chosen->list = chosen->loaded.get();
  return true;
}

DumpVerdict verifyAgainst(const ChosenList& chosen, const uint8_t* prg, size_t prgSize, const uint8_t* chr,
                          size_t chrSize) {
  if (chosen.list == nullptr) return verifyDumpAgainstBuiltIn(prg, prgSize, chr, chrSize);
  return verifyDump(*chosen.list, prg, prgSize, chr, chrSize);
}
