#!/usr/bin/env python3
"""tools/coverage on a small source tree of its own: which entries count."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "coverage")
K = 1024

# name, slot, PRG chips, CHR chips, counted. Slot "txrom" is mapper 4, whose
# dump rows (DUMP_TABLE) reach 1024 KiB of PRG and 256 KiB of CHR; "waixing"
# is mapper 74, whose 256 KiB CHR the refusal list leaves out; "pxrom" is
# mapper 9 (a dump row but no script); "unknown" has no mapper number and so
# is not in the figure at all.
ENTRIES = [
    ("within", "txrom", [128 * K], [128 * K], True),
    ("at_the_rows", "txrom", [256 * K], [256 * K], True),
    ("chr_ram", "txrom", [1024 * K], [], True),
    ("split_prg", "txrom", [128 * K, 128 * K], [64 * K], True),
    ("reload_adds_nothing", "txrom", [128 * K, (128 * K, "reload")], [8 * K], True),
    ("prg_too_large", "txrom", [2048 * K], [128 * K], False),
    ("split_chr_too_large", "txrom", [128 * K], [256 * K, 256 * K], False),
    ("chr_ram_prg_too_large", "txrom", [2048 * K], [], False),
    ("size_not_offered", "txrom", [32 * K], [24 * K], False),
    ("waixing_small", "waixing", [512 * K], [128 * K], True),
    ("waixing_refused", "waixing", [512 * K], [256 * K], False),
    ("no_script", "pxrom", [128 * K], [128 * K], False),
    ("no_mapper", "unknown", [32 * K], [8 * K], None),
]

DUMP_TABLE = """\
#include <QtTest>
constexpr int K = 1024;
void FixtureTest::dumpGivesTheImageBack_data() {
  QTest::addColumn<int>("mapper");
  QTest::addColumn<int>("submapper");
  QTest::addColumn<int>("prg");
  QTest::addColumn<int>("chr");
  QTest::newRow("4 MMC3 256K/256K") << 4 << 0 << 256 * K << 0x40000;
  QTest::newRow("4 MMC3 with CHR RAM 1024K") << 4 << 0 << 1024 * K << 0;
  QTest::newRow("74 Waixing A 512K/256K") << 74 << 0 << 512 * K << 256 * K;
  QTest::newRow("9 MMC2 (no script) 128K/128K") << 9 << 0 << 128 * K << 128 * K;
}
void FixtureTest::batteryRamRoundTrips_data() {
  QTest::newRow("4 MMC3 4096K") << 4 << 0 << 4096 * K << 4096 * K;
}
"""

SIZE_CHOICE = """\
const SizeChoice prgSizeTable[kPrgSizeRows] = {
    {0, 16384, "16 K"}, {1, 32768, "32 K"}, {2, 65536, "64 K"}, {3, 131072, "128 K"},
    {4, 262144, "256 K"}, {5, 524288, "512 K"}, {6, 1048576, "1024 K"}, {7, 2097152, "2048 K"},
};
const SizeChoice chrSizeTable[kChrSizeRows] = {
    {0, 0, "NONE"}, {1, 8192, "8 K"}, {2, 16384, "16 K"}, {3, 32768, "32 K"},
    {4, 65536, "64 K"}, {5, 131072, "128 K"}, {6, 262144, "256 K"}, {7, 524288, "512 K"},
};
"""

REFUSALS = "# why\nmapper\tprg\tchr\treason\n74\t*\t262144\tbanks 8 and 9 are out of reach\n"

COUNTED = sum(1 for entry in ENTRIES if entry[4])
TOTAL = sum(1 for entry in ENTRIES if entry[4] is not None)
FIGURE = "%.1f" % (100.0 * COUNTED / TOTAL)


def area(name, chips):
    roms = []
    offset = 0
    for chip in chips:
        size, flag = chip if isinstance(chip, tuple) else (chip, None)
        roms.append('<rom name="%s%d" size="%d" crc="00000000" offset="0x%x"%s/>'
                    % (name, offset, size, offset, ' loadflag="%s"' % flag if flag else ""))
        offset += size
    return '<dataarea name="%s" size="%d">%s</dataarea>' % (name, offset, "".join(roms)) if chips else ""


def softlist():
    parts = []
    for name, slot, prg, chr_chips, _ in ENTRIES:
        parts.append('<software name="%s"><part name="cart" interface="nes_cart">'
                     '<feature name="slot" value="%s"/>%s%s</part></software>'
                     % (name, slot, area("prg", prg), area("chr", chr_chips)))
    return '<?xml version="1.0"?>\n<softwarelist name="nes">%s</softwarelist>\n' % "".join(parts)


class CoverageToolTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        self.write("mapper/4.nut", "")
        self.write("mapper/74.nut", "")
        self.write("mapper/bank_table.nut", "")
        self.write("tests/operations/end_to_end_fixture_test.cpp", DUMP_TABLE)
        self.write("operations/size_choice.cpp", SIZE_CHOICE)
        self.write("data/board-mappers.tsv",
                   "slot\tmapper\tcount\tnote\ntxrom\t4\t0\t\nwaixing\t74\t0\t\npxrom\t9\t0\t\nunknown\t-1\t0\t\n")
        self.write("data/nes-softlist.xml", softlist())
        self.write("docs/supported-mappers.md", "| mapper |\n|---|\n| 4 |\n| 74 |\n")
        self.write("tools/coverage-refusals.tsv", REFUSALS)
        self.readme(FIGURE)

    def tearDown(self):
        self.folder.cleanup()

    def write(self, path, text):
        path = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)

    def readme(self, figure):
        self.write("README.md", "# Fixture\n\nScripts dump %s %% of the list (`tools/coverage`).\n" % figure)

    def run_tool(self, *options):
        return subprocess.run([sys.executable, TOOL, "--root", self.root] + list(options),
                              capture_output=True, text=True, timeout=60)

    def test_counts_only_entries_within_the_tested_sizes_and_not_refused(self):
        run = self.run_tool("--check")
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("Cartridge list entries with an iNES mapper number: %d" % TOTAL, run.stdout)
        self.assertIn("not refused: %d (%s %%)" % (COUNTED, FIGURE), run.stdout)
        for line in ("   2  4: PRG 2048 KiB: larger than the 1024 KiB of its largest dump test",
                     "   1  4: CHR 512 KiB: larger than the 256 KiB of its largest dump test",
                     "   1  4: PRG 32 KiB / CHR 24 KiB: not sizes the program offers",
                     "   1  74: refused: banks 8 and 9 are out of reach"):
            self.assertIn(line + "\n", run.stdout)
        # Mapper 9 has a dump row but no script; bank_table.nut is a shared file, no script.
        self.assertIn("(shipped script, end-to-end dump test): 4 74\n", run.stdout)
        self.assertNotIn("Shipped but without", run.stdout)
        self.assertIn("Most common unsupported mappers: 9 (1)", run.stdout)

    def test_check_fails_on_a_wrong_figure_or_a_refusal_of_no_script(self):
        cases = [
            ("figure", lambda: self.readme("100.0"), "README.md states 100.0 %"),
            ("no script", lambda: self.write("tools/coverage-refusals.tsv", REFUSALS + "9\t*\t*\tno reach\n"),
             "tools/coverage-refusals.tsv line 4: mapper 9 has no script in mapper/"),
            ("no reason", lambda: self.write("tools/coverage-refusals.tsv", REFUSALS + "4\t*\t*\t\n"),
             "line 4: wants mapper, PRG size, CHR size and a reason"),
            ("bad size", lambda: self.write("tools/coverage-refusals.tsv", REFUSALS + "4\t1M\t*\tx\n"),
             "line 4: '1M' is neither a size in bytes nor *"),
            ("unread row", lambda: self.write("tests/operations/end_to_end_fixture_test.cpp",
                                              DUMP_TABLE.replace("<< 0x40000;", "<< largest();")),
             "cannot read 'largest()' as a size"),
        ]
        for name, spoil, complaint in cases:
            with self.subTest(name):
                self.tearDown()
                self.setUp()
                spoil()
                run = self.run_tool("--check")
                self.assertEqual(run.returncode, 1, run.stdout)
                self.assertIn(complaint, run.stderr)


if __name__ == "__main__":
    unittest.main()
