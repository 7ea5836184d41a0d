// The Info button: reads the bank that the cartridge shows at CPU
// $E000-$FFFF, looks its CRC-32 up in the game database and fills the
// settings panel. It runs synchronously in the GUI thread without the worker.

#include <vector>

#include "operations/game_database/game_database.h"
#include "ui/console.h"
#include "ui/device_calls.h"
#include "ui/main_tab.h"
#include "ui/settings.h"

namespace {

constexpr uint32_t kVectorBank = 0xE000;
constexpr uint32_t kBankSize = 8192;

}  // namespace

void MainTab::push_info() {
  if (readerBusyElsewhere()) return;
  std::vector<uint8_t> bank(kBankSize, 0);
  if (!deviceCalls.findDevice()) {
    info(tr("Can not found Holvin."));
    return;
  }
  if (!deviceCalls.initCartridgePort(settings->oldAdapter)) {
    info(tr("Initialize device error."));
    return;
  }
  if (deviceCalls.cpuRead(kVectorBank, bank.data(), kBankSize) != static_cast<int>(kBankSize)) {
    info(tr("Read ROM error."));
    return;
  }
  identifyBank(bank.data());
}

bool MainTab::identifyBank(const uint8_t* bank) {
  GameRecord record{};
  if (findGameRecord(bank, &record) == -1) {
    info(tr("Can not auto detect cartridge information."));
    return false;
  }
  showCartridgeRecord(record);
  return true;
}

void MainTab::showCartridgeRecord(const GameRecord& record) {
  info(tr("\r\n--Cartridge information--"));
  info(tr("Description: ") + QString::fromUtf8(record.title));
  if (record.altTitle && record.altTitle[0] != '\0')
    info(tr("Title: ") + QString::fromUtf8(record.altTitle));
  info(tr("Year: ") + QString::fromUtf8(record.year));
  info(tr("Publisher: ") + QString::fromUtf8(record.publisher));
  info(tr("PRG Size: ") + QString::number(record.prgSize / 1024) + tr("KB"));
  info(tr("CHR Size: ") + QString::number(record.chrSize / 1024) + tr("KB"));

  settings->selectMmcType(record.mapperNumber);
  settings->selectPrgSize(static_cast<int>(record.prgSize));
  settings->selectChrSize(static_cast<int>(record.chrSize));
  settings->setMirror(record.mirroring);
  appendSeparator(console);
}
