// mapper/bank_table.nut, the bank writes of the scripts for boards with bus
// conflicts, against the fake bus: the searches find the first address that
// holds a value, and a value the ROM lacks is written anyway with a log
// line.

#include <sqstdio.h>

#include <QtTest>

#include "tests/scripting/script_harness.h"

class BankTableTest : public QObject {
  Q_OBJECT

 private slots:
  void writesGoWhereTheRomHoldsTheValue_data();
  void writesGoWhereTheRomHoldsTheValue();
};

void BankTableTest::writesGoWhereTheRomHoldsTheValue_data() {
  // The fake bus shows $80 $87 $8E $95 at $8000-$8003.
  QTest::addColumn<QString>("call");
  QTest::addColumn<int>("address");
  QTest::addColumn<int>("value");
  QTest::addColumn<QString>("log");
  QTest::newRow("found by the early search") << "write_bank(d, 0x8E, find_rom_byte(d, 0x8E, 0x8000, 4), 0x8000)"
                                             << 0x8002 << 0x8E << "";
  QTest::newRow("found in the table") << "write_bank(d, 0x95, rom_addresses(d, 0x8000, 4)[0x95], 0x8000)" << 0x8003
                                      << 0x95 << "";
  QTest::newRow("outside the window")
      << "write_bank(d, 0x95, find_rom_byte(d, 0x95, 0x8000, 3), 0xC000)" << 0xC000 << 0x95
      << "No ROM byte $95 to write the bank value to (bus conflict): wrote it to $C000; the bank read next may be "
         "wrong.\n";
  QTest::newRow("absent from the table")
      << "write_bank(d, 0x05, rom_addresses(d, 0x8000, 4)[0x05], 0x8000)" << 0x8000 << 0x05
      << "No ROM byte $05 to write the bank value to (bus conflict): wrote it to $8000; the bank read next may be "
         "wrong.\n";
}

void BankTableTest::writesGoWhereTheRomHoldsTheValue() {
  QFETCH(QString, call);
  QFETCH(int, address);
  QFETCH(int, value);
  QFETCH(QString, log);
  ScriptHarness h(DumpRom, 0x8000, 0, 16 + 0x8000);
  QVERIFY(SQ_SUCCEEDED(sqstd_dofile(h.v, HOLVIN_SOURCE_DIR "/mapper/bank_table.nut", SQFalse, SQTrue)));
  QCOMPARE(h.call(call + ";"), SQInteger(0));
  QCOMPARE(h.bus.pairs.size(), size_t(1));
  QCOMPARE(h.bus.pairs[0].addresses, std::vector<int>{address});
  QCOMPARE(h.bus.pairs[0].values, std::vector<int>{value});
  QCOMPARE(h.logs, log.isEmpty() ? QStringList() : QStringList{log});
  // The searches add nothing to the dump.
  QCOMPARE(h.worker.cpuDone, 0);
  QVERIFY(h.progress.isEmpty());
}

QTEST_GUILESS_MAIN(BankTableTest)
#include "bank_table_test.moc"
