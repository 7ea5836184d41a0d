// The settings panel: its lists and values after construction, the user's
// choices, and the selections that identification and FLASH make.

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "ui/settings.h"
#include "operations/size_choice.h"

namespace {

QStringList items(QComboBox* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
  return texts;
}

}  // namespace

class SettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { panel_ = std::make_unique<Settings>(nullptr); }
  void cleanup() { panel_.reset(); }

  void stateAfterConstruction() {
    QCOMPARE(panel_->title(), QStringLiteral("Settings"));
    QCOMPARE(panel_->mmcList->count(), 256);
    QCOMPARE(panel_->mmcList->itemText(0), QStringLiteral("0"));
    QCOMPARE(panel_->mmcList->itemText(255), QStringLiteral("255"));
    QCOMPARE(items(panel_->prgList),
             (QStringList{"16 K", "32 K", "64 K", "128 K", "256 K", "512 K", "1024 K", "2048 K", "4096 K",
                          "8192 K", "16384 K"}));
    QCOMPARE(items(panel_->chrList), (QStringList{"NONE", "8 K", "16 K", "32 K", "64 K", "128 K",
                                                  "256 K", "512 K", "1024 K", "2048 K", "4096 K"}));
    QCOMPARE(items(panel_->ramList), (QStringList{"NONE", "128B", "256B", "2K", "8K", "16K", "32K"}));
    QCOMPARE(panel_->mapperNumber, 0);
    QCOMPARE(panel_->prgSize, 16384);
    QCOMPARE(panel_->chrSize, 0);
    QCOMPARE(panel_->ramSize, 0);
    QCOMPARE(panel_->mirroring, 0);
    QCOMPARE(panel_->oldAdapter, false);
    QVERIFY(!panel_->adapterCheck->isChecked());
    QCOMPARE(panel_->adapterCheck->text(), QStringLiteral("Enable old NES adapter support"));
    for (QComboBox* list : {panel_->mmcList, panel_->prgList, panel_->chrList, panel_->ramList})
      QCOMPARE(list->currentIndex(), 0);
    QStringList captions;
    for (int i = 0; i < panel_->labelColumn->count(); ++i)
      captions << qobject_cast<QLabel*>(panel_->labelColumn->itemAt(i)->widget())->text();
    QCOMPARE(captions, (QStringList{"MMC TYPE:", "PRG SIZE:", "CHR SIZE:", "RAM SIZE:"}));
  }

  void tablesNumberTheirRows() {
    for (int row = 0; row < kPrgSizeRows; ++row) QCOMPARE(prgSizeTable[row].id, row);
    for (int row = 0; row < kChrSizeRows; ++row) QCOMPARE(chrSizeTable[row].id, row);
    for (int row = 0; row < kRamSizeRows; ++row) QCOMPARE(ramSizeTable[row].id, row);
    QCOMPARE(prgSizeTable[kPrgSizeRows - 1].bytes, 16777216);
    QCOMPARE(chrSizeTable[kChrSizeRows - 1].bytes, 4194304);
  }

  // The user's choice in a list reaches the member through activated.
  void userChoices() {
    emit panel_->mmcList->activated(71);
    emit panel_->prgList->activated(3);
    emit panel_->chrList->activated(8);
    emit panel_->ramList->activated(6);
    QCOMPARE(panel_->getMmcType(), 71);
    QCOMPARE(panel_->getPrgSize(), 131072);
    QCOMPARE(panel_->getChrSize(), 1048576);
    QCOMPARE(panel_->getRamSize(), 32768);
    emit panel_->ramList->activated(0);
    QCOMPARE(panel_->ramSize, 0);
  }

  void adapterCheckBox() {
    panel_->adapterCheck->setChecked(true);
    QCOMPARE(panel_->oldAdapter, true);
    QCOMPARE(panel_->getCheckType(), true);
    panel_->adapterCheck->setChecked(false);
    QCOMPARE(panel_->oldAdapter, false);
  }

  void selectMmcTypeShowsItemWithoutActivation() {
    QSignalSpy activated(panel_->mmcList, QOverload<int>::of(&QComboBox::activated));
    panel_->selectMmcType(4);
    QCOMPARE(panel_->mapperNumber, 4);
    QCOMPARE(panel_->mmcList->currentText(), QStringLiteral("4"));
    QCOMPARE(activated.count(), 0);
  }

  // A byte count selects its row; one that no row holds changes nothing.
  void selectSizes_data() {
    QTest::addColumn<bool>("prg");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("member");
    // The panel starts from PRG "256 K" and CHR "64 K".
    QTest::newRow("PRG 32 K") << true << 32768 << "32 K" << 32768;
    QTest::newRow("PRG 2048 K") << true << 2097152 << "2048 K" << 2097152;
    QTest::newRow("PRG 4096 K") << true << 4194304 << "4096 K" << 4194304;
    QTest::newRow("PRG 8192 not listed") << true << 8192 << "256 K" << 262144;
    QTest::newRow("PRG 24576 not listed") << true << 24576 << "256 K" << 262144;
    QTest::newRow("PRG 81920 not listed") << true << 81920 << "256 K" << 262144;
    QTest::newRow("PRG 1310720 not listed") << true << 1310720 << "256 K" << 262144;
    QTest::newRow("CHR 0 is NONE") << false << 0 << "NONE" << 0;
    QTest::newRow("CHR 8 K") << false << 8192 << "8 K" << 8192;
    QTest::newRow("CHR 2097152") << false << 2097152 << "2048 K" << 2097152;
    QTest::newRow("CHR 2088960 not listed") << false << 2088960 << "64 K" << 65536;
    QTest::newRow("CHR 24576 not listed") << false << 24576 << "64 K" << 65536;
  }
  void selectSizes() {
    QFETCH(bool, prg);
    QFETCH(int, bytes);
    QFETCH(QString, shown);
    QFETCH(int, member);
    panel_->selectPrgSize(262144);
    panel_->selectChrSize(65536);
    emit panel_->ramList->activated(5);
    panel_->adapterCheck->setChecked(true);
    if (prg) {
      panel_->selectPrgSize(bytes);
      QCOMPARE(panel_->prgList->currentText(), shown);
      QCOMPARE(panel_->prgSize, member);
    } else {
      panel_->selectChrSize(bytes);
      QCOMPARE(panel_->chrList->currentText(), shown);
      QCOMPARE(panel_->chrSize, member);
    }
    // The user's RAM and adapter choices are never touched.
    QCOMPARE(panel_->ramSize, 16384);
    QCOMPARE(panel_->oldAdapter, true);
  }

  void mirrorKeepsItsValue() {
    panel_->setMirror(2);
    emit panel_->prgList->activated(1);
    panel_->selectMmcType(9);
    QCOMPARE(panel_->getMirror(), 2);
  }

 private:
  std::unique_ptr<Settings> panel_;
};

QTEST_MAIN(SettingsTest)
#include "test_settings.moc"
