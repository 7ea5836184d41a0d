#include "cli/measured_key.h"

#include "operations/cartridge_list/cartridge_list.h"
#include "operations/game_database/game_database.h"

namespace {

QString keyText(uint32_t key) { return QStringLiteral("%1").arg(key, 8, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

MeasuredKeyOffer offerMeasuredKey(uint32_t key, const ListedCartridge& entry) {
  MeasuredKeyOffer offer;
  if (key == 0) return offer;
  const QString title = QString::fromStdString(entry.title);
  bool titled = false;
  bool known = true;
  for (const GameRecord& record : gameDatabase) {
    if (entry.title != record.title) continue;
    titled = true;
    if (record.keyCrc != key) known = false;
  }
  if (!titled) {
    offer.note = QStringLiteral("Identification key %1 measured, but the game table has no row titled \"%2\" to "
                                "take it.")
                     .arg(keyText(key), title);
    return offer;
  }
  if (known) {
    offer.note = QStringLiteral("The game table already knows identification key %1 for %2.").arg(keyText(key), title);
    return offer;
  }
  offer.line = title + QLatin1Char('\t') + keyText(key);
  offer.note = QStringLiteral("Measured identification key of %1 (list entry %2), as a line of "
                              "data/measured-keys.tsv:")
                   .arg(title, QString::fromStdString(entry.name));
  return offer;
}
