#include "cli/cartridge_list_choice.h"

bool chooseCartridgeList(const QString& path, ChosenList* chosen, QString* error) {
  chosen->loaded.reset();
  if (path.isEmpty()) {
    chosen->list = &CartridgeList::builtIn();
    return true;
  }
  auto loaded = std::make_unique<CartridgeList>();
  std::string why;
  if (!CartridgeList::load(path.toStdString(), loaded.get(), &why)) {
    *error = QStringLiteral("Cannot use the cartridge list %1").arg(QString::fromStdString(why));
    return false;
  }
  chosen->loaded = std::move(loaded);
  chosen->list = chosen->loaded.get();
  return true;
}
