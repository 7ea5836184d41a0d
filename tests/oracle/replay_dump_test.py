#!/usr/bin/env python3
"""tools/replay-dump on small hand-made logs of a UxROM dump: a dump that
agrees, one byte wrong, reads the file does not use, and the bus conflicts
that make blind bank writes fail."""

import os
import subprocess
import sys
import tempfile
import unittest

REPLAY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "replay-dump")
BANK = 0x4000
BANKS = 4


def cartridge_prg():
    prg = bytearray((i * 7 + (i >> 10) * 13 + 1) & 0xFF for i in range(BANKS * BANK))
    for bank in range(BANKS):
        prg[bank * BANK] = 0x00  # $8000 holds 0 in every bank: a blind bank write selects bank 0
    last = (BANKS - 1) * BANK
    prg[last:last + BANKS] = bytes(range(BANKS))  # the bank table at $C000-$C003
    return bytes(prg)


def ines(prg):
    return b"NES\x1a" + bytes([len(prg) // 16384, 0, 0x20, 0]) + bytes(8) + prg


def log_lines(bank_address, peek=False):
    lines = ["#1 PortInit old-adapter=0 (UxROM)"]
    if peek:
        lines.append("> read DUMP.ROM offset 0xC000 length 4096")
    for bank in range(BANKS):
        lines.append(f"#{bank + 2} CpuWrite ${bank_address(bank):04X} <- ${bank:02X}")
        lines.append("> read B-DRIVER.DMP offset 0x0000 length 512")
        lines.append(f"> read DUMP.ROM offset 0x8000 length {BANK}")
    return "\n".join(lines) + "\n"


def table(bank):
    return 0xC000 + bank


def blind(bank):
    return 0x8000


class ReplayDump(unittest.TestCase):
    def run_case(self, log, dump_prg, options=()):
        with tempfile.TemporaryDirectory() as work:
            paths = {name: os.path.join(work, name) for name in ("commands.log", "cart.nes", "dump.nes")}
            with open(paths["commands.log"], "w") as f:
                f.write(log)
            with open(paths["cart.nes"], "wb") as f:
                f.write(ines(cartridge_prg()))
            with open(paths["dump.nes"], "wb") as f:
                f.write(ines(dump_prg))
            result = subprocess.run([REPLAY, *options, paths["commands.log"], paths["cart.nes"], paths["dump.nes"]],
                                    capture_output=True, text=True, timeout=400)
            return result.returncode, result.stdout + result.stderr

    def test_cases(self):
        good = cartridge_prg()
        wrong = bytearray(good)
        wrong[20000] ^= 0x01
        cases = [
            ("bank table writes", log_lines(table), good, (), 0, "agree"),
            ("a peek the file does not use", log_lines(table, peek=True), good, (), 0, "agree"),
            ("one byte wrong", log_lines(table), bytes(wrong), (), 1, "byte 20000 of the PRG (file offset 20016)"),
            ("blind writes meet bus conflicts", log_lines(blind), good, (), 1, "byte 16384 of the PRG"),
            ("blind writes without conflicts", log_lines(blind), good, ("--no-bus-conflicts",), 0, "agree"),
        ]
        for name, log, dump, options, status, text in cases:
            with self.subTest(name):
                got_status, output = self.run_case(log, dump, options)
                self.assertEqual(got_status, status, output)
                self.assertIn(text, output)


if __name__ == "__main__":
    sys.exit(unittest.main())
