// Mapper 16: Bandai FCG-1/2 and LZ93D50.
//
// The same registers sit at $6000-$600F on FCG-1/2 boards and at
// $8000-$800F on LZ93D50 boards; each value is written to both, and each
// board ignores the range it does not decode:
//   $x000-$x007  the 1 KiB CHR banks at PPU $0000-$1C00
//   $x008        the 16 KiB PRG bank at $8000; $C000 holds the last bank
// LZ93D50 boards with a save keep it in a 24C02 serial EEPROM (256 bytes),
// reached bit by bit: $800D bit 5 drives SCL, bit 6 SDA, bit 7 releases SDA
// for the EEPROM; reads of $6000-$7FFF show the SDA line in bit 4. ram_dump
// moves the 256 bytes with ram_store (Read RAM) and ram_take (Write RAM);
// set the RAM size to 256B.

const PRG_BANK = 0x4000;
const CHR_PASS = 0x2000;   // the eight 1 KiB banks at once

function fcg_write(d, register, value) {
  cpu_write(d, 0x6000 + register, value, 0x8000 + register, value);
}

function cpu_dump(d, prg_size, prg_size_again) {
  for (local bank = 0; bank < prg_size / PRG_BANK; bank++) {
    fcg_write(d, 8, bank);
    cpu_read(d, 0x8000, PRG_BANK);
  }
}

function ppu_dump(d, chr_size, chr_size_again) {
  for (local b = 0; b < chr_size / 0x400; b += 8) {
    cpu_write(d, 0x6000, b, 0x6001, b + 1, 0x6002, b + 2, 0x6003, b + 3,
                 0x6004, b + 4, 0x6005, b + 5, 0x6006, b + 6, 0x6007, b + 7);
    cpu_write(d, 0x8000, b, 0x8001, b + 1, 0x8002, b + 2, 0x8003, b + 3,
                 0x8004, b + 4, 0x8005, b + 5, 0x8006, b + 6, 0x8007, b + 7);
    ppu_read(d, 0x0000, CHR_PASS);
  }
}

// ---- The 24C02 EEPROM ----

const EEPROM_PORT = 0x800D;
const EEPROM_SIZE = 256;
const SCL = 0x20;
const SDA = 0x40;
const RELEASE = 0x80;        // SDA left to the EEPROM
const WRITE_POLLS = 100;     // device bytes tried while a byte is being written

// Line states to write to the port, sent ten at a time.
function lines(d, states) {
  for (local i = 0; i < states.len(); i += 10) {
    local args = [this, d];
    for (local k = i; k < states.len() && k < i + 10; k++) args.extend([EEPROM_PORT, states[k]]);
    cpu_write.acall(args);
  }
}

function sda_line(d) {
  return (cpu_peek(d, 0x6000, 1)[0] & 0x10) != 0;
}

// START: SDA falls while SCL is high. The lines may be anywhere before.
function start(d) {
  lines(d, [SDA, SDA | SCL, SCL, 0]);
}

// STOP: SDA rises while SCL is high.
function stop(d) {
  lines(d, [0, SCL, SCL | SDA]);
}

// Sends a byte; true when the EEPROM pulled SDA low on the ninth clock.
function send(d, value) {
  local states = [];
  for (local bit = 7; bit >= 0; bit--) {
    local level = ((value >> bit) & 1) ? SDA : 0;
    states.extend([level, level | SCL, level]);
  }
  states.extend([RELEASE, RELEASE | SCL]);
  lines(d, states);
  local acked = !sda_line(d);
  lines(d, [RELEASE]);
  return acked;
}

// Receives a byte, then ACKs it (more to come) or not (the last one).
function receive(d, more) {
  local value = 0;
  for (local bit = 0; bit < 8; bit++) {
    lines(d, [RELEASE, RELEASE | SCL]);
    value = (value << 1) | (sda_line(d) ? 1 : 0);
  }
  local level = more ? 0 : SDA;
  lines(d, [RELEASE, level, level | SCL, level]);
  return value;
}

// With both lines released the pull-up holds SDA high. An empty bus at
// $6000 (no EEPROM, or an FCG-1/2 board) shows $60 there, bit 4 low, and
// would pass for a chip that answers every bit with 0.
function expect_chip(d) {
  lines(d, [RELEASE, RELEASE | SCL]);
  if (!sda_line(d)) throw "No 24C02 EEPROM answers at $6000-$7FFF: SDA stays low with both lines released.";
}

function expect_ack(acked, what) {
  if (!acked) throw "The EEPROM did not answer " + what + "; is it a board with a 24C02 save?";
}

function eeprom_read(d) {
  expect_chip(d);
  start(d);
  expect_ack(send(d, 0xA0), "its device address");
  expect_ack(send(d, 0x00), "the word address");
  start(d);
  expect_ack(send(d, 0xA1), "the read command");
  local bytes = [];
  for (local i = 0; i < EEPROM_SIZE; i++) bytes.append(receive(d, i < EEPROM_SIZE - 1));
  stop(d);
  return bytes;
}

// One byte per write: every 24C02 takes that, whatever its page size. After
// STOP the chip answers no device byte until the byte is written.
function eeprom_write(d, bytes) {
  expect_chip(d);
  foreach (address, value in bytes) {
    local polls = 0;
    start(d);
    while (!send(d, 0xA0)) {
      if (++polls >= WRITE_POLLS) throw "The EEPROM did not answer its device address; is it a board with a 24C02 save?";
      start(d);
    }
    expect_ack(send(d, address), "the word address");
    expect_ack(send(d, value), "a data byte");
    stop(d);
  }
}

// Read RAM and Write RAM both call this: Write RAM has ram_take, Read RAM
// ram_store. Both pass the bytes through the RAM region like ram_read_write.
function ram_dump(d, size, size_again) {
  if ("ram_take" in getroottable()) {
    eeprom_write(d, ram_take(d, EEPROM_SIZE));
  } else {
    ram_store(d, eeprom_read(d));
  }
}
