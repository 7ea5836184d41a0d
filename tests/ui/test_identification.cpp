// The Info button: the reader line, the three device steps with their
// failure lines, the lookup of the bank at $E000 in the game database, the report and the
// filling of the settings panel.

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>
#include <cstring>
#include <memory>
#include <vector>

#include "operations/game_database/game_database.h"
#include "page_probe.h"
#include "tests/support/crc32_forge.h"
#include "ui/device_calls.h"
#include "ui/main_tab.h"
#include "ui/settings.h"

namespace {

constexpr uint32_t kRow84Key = 0xD79B6C3D;

// A reader of this test: what findDevice, initCartridgePort and cpuRead answer.
struct FakeReader {
  bool found = true;
  int portInit = 512;
  int readCount = 8192;
  std::vector<uint8_t> bank = std::vector<uint8_t>(8192, 0);
  QByteArray version = "NES_PCB02_FW302";
  uint32_t readAddress = 0;
  bool oldAdapter = false;
};
FakeReader reader;

bool fakeFind() { return reader.found; }
QString fakeReaderPath() { return QStringLiteral("/virtual-reader"); }
const QString kReaderLine = QStringLiteral("Reader in use: /virtual-reader");
int fakeInit(bool oldAdapter) {
  reader.oldAdapter = oldAdapter;
  return reader.portInit;
}
bool fakeVersion(uint8_t* record, int size) {
  std::memset(record, 0, static_cast<size_t>(size));
  std::memcpy(record, reader.version.constData(), std::min<size_t>(static_cast<size_t>(size), reader.version.size()));
  return true;
}
int fakeRead(uint32_t address, void* destination, uint32_t count) {
  reader.readAddress = address;
  std::memcpy(destination, reader.bank.data(), std::min<size_t>(count, reader.bank.size()));
  return reader.readCount;
}

// Rewrites the last four bytes of the bank so that its CRC-32 is `target`.
void forgeCrc(std::vector<uint8_t>& bank, uint32_t target) {
  test_support::forceCrc32(bank.data(), bank.size(), target);
}

GameRecord record(const char* altTitle, uint32_t prgSize, uint32_t chrSize, int mirroring, int mapper) {
  return GameRecord{"Some Cartridge (Jpn)", "1987?", ">", altTitle, "board", mirroring, 0x1111,
                    prgSize, 0x2222, chrSize, 0x3333, mapper};
}

}  // namespace

class IdentificationTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    deviceCalls = {fakeFind,       fakeInit, fakeRead, deviceCalls.readAtOffset, fakeReaderPath, deviceCalls.holdsReaderFiles,
                   fakeVersion};
  }
  void init() {
    reader = FakeReader{};
    tab_ = std::make_unique<MainTab>();
  }
  void cleanup() { tab_.reset(); }

  void forgedBankHasTheKey() {
    std::vector<uint8_t> bank(8192, 0x37);
    forgeCrc(bank, kRow84Key);
    QCOMPARE(crc32(bank.data(), bank.size()), kRow84Key);
  }

  void row84IsReportedAndFillsThePanel() {
    forgeCrc(reader.bank, kRow84Key);
    tab_->settings->adapterCheck->setChecked(true);
    emit tab_->settings->ramList->activated(4);
    QTest::mouseClick(tab_->infoButton, Qt::LeftButton);
    QCOMPARE(reader.readAddress, 0xE000u);
    QCOMPARE(reader.oldAdapter, true);
    QCOMPARE(consoleLines(tab_->console).mid(1),
             (QStringList{kReaderLine, "", "--Cartridge information--", "Description: Super Mario Bros. (World)",
                          QString::fromUtf8("Title: スーパーマリオブラザーズ"), "Year: 1985",
                          "Publisher: Nintendo", "PRG Size: 32KB", "CHR Size: 8KB", kRule}));
    Settings* panel = tab_->settings;
    QCOMPARE(panel->mapperNumber, 0);
    QCOMPARE(panel->mmcList->currentText(), QStringLiteral("0"));
    QCOMPARE(panel->prgList->currentText(), QStringLiteral("32 K"));
    QCOMPARE(panel->prgSize, 32768);
    QCOMPARE(panel->chrList->currentText(), QStringLiteral("8 K"));
    QCOMPARE(panel->chrSize, 8192);
    QCOMPARE(panel->mirroring, 2);
    QCOMPARE(panel->ramSize, 8192);
    QCOMPARE(panel->oldAdapter, true);
    // Identification never touches the buttons.
    QVERIFY(tab_->infoButton->isEnabled());
    QVERIFY(!tab_->cancelButton->isEnabled());
  }

  // Uniform banks are real keys of the table and report their first rows.
  void uniformBanks_data() {
    QTest::addColumn<int>("fill");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("mapper");
    QTest::newRow("all 0x00") << 0x00 << "Description: Bao Xiao Tien Guo (Chi, Alt)" << 15;
    QTest::newRow("all 0xFF") << 0xFF << "Description: BioHazard (Chi, Decrypted WXN)" << 227;
  }
  void uniformBanks() {
    QFETCH(int, fill);
    QFETCH(QString, title);
    QFETCH(int, mapper);
    reader.bank.assign(8192, static_cast<uint8_t>(fill));
    tab_->push_info();
    QCOMPARE(consoleLines(tab_->console).value(4), title);
    QCOMPARE(tab_->settings->mapperNumber, mapper);
  }

  // Each failure adds its one line, after the reader line when a reader was
  // found, no rule, and leaves the panel alone.
  void failures_data() {
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("portInit");
    QTest::addColumn<int>("readCount");
    QTest::addColumn<uint32_t>("key");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("version");
    const QByteArray current = "NES_PCB02_FW302";
    QTest::newRow("no reader") << false << 512 << 8192 << kRow84Key << "Can not found Holvin." << current;
    QTest::newRow("port") << true << 0 << 8192 << kRow84Key << "Initialize device error." << current;
    QTest::newRow("short read") << true << 512 << 8191 << kRow84Key << "Read ROM error." << current;
    QTest::newRow("long read") << true << 512 << 8193 << kRow84Key << "Read ROM error." << current;
    QTest::newRow("unknown bank") << true << 512 << 8192 << 0x12345678u
                                  << "Can not auto detect cartridge information." << current;
    // Unknown keys are stored as 0; a bank whose CRC-32 is 0 must not match them.
    QTest::newRow("bank with CRC 0") << true << 512 << 8192 << 0u
                                     << "Can not auto detect cartridge information." << current;
    // A reader in its boot loader has no cartridge port: whatever its reads
    // give (0xFF everywhere, a key of the table) is no cartridge's bank.
    QTest::newRow("boot loader") << true << 512 << 8192 << kRow84Key
                                 << "The reader is in its boot loader, which cannot reach the cartridge. Update the "
                                    "firmware on the firmware page to leave it, then try again."
                                 << QByteArray("BOOT0301");
  }
  void failures() {
    QFETCH(bool, found);
    QFETCH(int, portInit);
    QFETCH(int, readCount);
    QFETCH(uint32_t, key);
    QFETCH(QString, line);
    QFETCH(QByteArray, version);
    reader.found = found;
    reader.version = version;
    reader.portInit = portInit;
    reader.readCount = readCount;
    forgeCrc(reader.bank, key);
    tab_->settings->selectMmcType(99);
    tab_->settings->selectPrgSize(524288);
    tab_->push_info();
    const QStringList added = found ? QStringList{kReaderLine, line} : QStringList{line};
    QCOMPARE(consoleLines(tab_->console).mid(1), added);
    QCOMPARE(tab_->settings->mapperNumber, 99);
    QCOMPARE(tab_->settings->prgSize, 524288);
    QCOMPARE(tab_->settings->mirroring, 0);
  }

  // The report of a record, line by line, and what it leaves in the panel.
  void report_data() {
    QTest::addColumn<QString>("altTitle");
    QTest::addColumn<uint32_t>("prg");
    QTest::addColumn<uint32_t>("chr");
    QTest::addColumn<QStringList>("sizeLines");
    QTest::addColumn<QString>("prgShown");
    QTest::addColumn<QString>("chrShown");
    QTest::newRow("no alt title, CHR RAM") << "" << 131072u << 0u
                                           << QStringList{"PRG Size: 128KB", "CHR Size: 0KB"}
                                           << "128 K" << "NONE";
    QTest::newRow("PRG 80KB not listed") << QString::fromUtf8("魂斗羅") << 81920u << 8192u
                                         << QStringList{"PRG Size: 80KB", "CHR Size: 8KB"}
                                         << "512 K" << "8 K";
    QTest::newRow("CHR 2040KB not listed") << "" << 524288u << 2088960u
                                           << QStringList{"PRG Size: 512KB", "CHR Size: 2040KB"}
                                           << "512 K" << "64 K";
  }
  void report() {
    QFETCH(QString, altTitle);
    QFETCH(uint32_t, prg);
    QFETCH(uint32_t, chr);
    QFETCH(QStringList, sizeLines);
    QFETCH(QString, prgShown);
    QFETCH(QString, chrShown);
    tab_->settings->selectPrgSize(524288);
    tab_->settings->selectChrSize(65536);
    const QByteArray alt = altTitle.toUtf8();
    tab_->showCartridgeRecord(record(alt.constData(), prg, chr, 4, 153));
    QStringList expected{"", "--Cartridge information--", "Description: Some Cartridge (Jpn)"};
    if (!altTitle.isEmpty()) expected << "Title: " + altTitle;
    expected << "Year: 1987?" << "Publisher: >" << sizeLines << kRule;
    QCOMPARE(consoleLines(tab_->console).mid(1), expected);
    QCOMPARE(tab_->settings->prgList->currentText(), prgShown);
    QCOMPARE(tab_->settings->chrList->currentText(), chrShown);
    QCOMPARE(tab_->settings->mmcList->currentText(), QStringLiteral("153"));
    QCOMPARE(tab_->settings->mirroring, 4);
  }

  // Rows 84, 85 and 86 share a key; the first one in the table is reported.
  void firstOfEqualKeysWins() {
    int rows = 0;
    for (const GameRecord& row : gameDatabase) rows += row.keyCrc == kRow84Key;
    QVERIFY(rows >= 3);
    forgeCrc(reader.bank, kRow84Key);
    tab_->push_info();
    QCOMPARE(consoleLines(tab_->console).value(4),
             QStringLiteral("Description: Super Mario Bros. (World)"));
  }

 private:
  std::unique_ptr<MainTab> tab_;
};

QTEST_MAIN(IdentificationTest)
#include "test_identification.moc"
