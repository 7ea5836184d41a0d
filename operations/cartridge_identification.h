#pragma once

// Identification of the inserted cartridge without any script: the 8 KiB
// that it shows at CPU $E000-$FFFF are read, their CRC-32 (the
// identification key) is looked up in the built-in game database. Shared by
// the window's Info button and the command line; no widgets.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "operations/game_database/game_database.h"

// The device-link calls identification makes. The window passes its own
// (tests replace them); the command line passes the device link itself.
struct BankReadCalls {
  bool (*findDevice)();
  int (*initCartridgePort)(bool oldAdapter);
  int (*cpuRead)(uint32_t address, void* destination, uint32_t count);
  // The reader's version record (device/service_commands.h).
  bool (*readFirmwareVersion)(uint8_t* record, int size);
};

enum class IdentificationStep { Identified, NoReader, ReaderBusy, BootLoader, PortFailed, ReadFailed, Unknown };

struct CartridgeIdentification {
  IdentificationStep step = IdentificationStep::NoReader;
  uint32_t key = 0;   // CRC-32 of the bank at $E000; 0 until the bank was read
  GameRecord record{};  // filled when step is Identified
  // The byte the whole bank holds when it holds one byte throughout (what
  // an empty slot or a cartridge without contact reads), else -1.
  int uniformByte = -1;
};

constexpr uint32_t kVectorBankAddress = 0xE000;
constexpr uint32_t kVectorBankSize = 8192;

// Finds the reader, takes it (ReaderBusy while another process holds it),
// makes sure it does not run its boot loader (BootLoader: its reads would
// give a bank of 0xFF, which the game table knows as a cartridge),
// initialises the port, reads the bank and looks it up. After PortFailed or
// ReadFailed, deviceFaultLine() (operations/device_fault_line.h) names the
// exchange with the reader that went wrong, where one did.
CartridgeIdentification identifyCartridge(const BankReadCalls& calls, bool oldAdapter);
// The lookup of an 8192-byte bank already read.
CartridgeIdentification identifyBank(const uint8_t* bank);

// Whether the step failed on an exchange with the reader (the port or the
// bank read).
inline bool readerFailed(IdentificationStep step) {
  return step == IdentificationStep::PortFailed || step == IdentificationStep::ReadFailed;
}

// The one line that reports a failed step ("Can not found Holvin." ...);
// empty for Identified.
QString identificationFailureLine(IdentificationStep step);
// The report of a found record, one line each, as the cartridge page shows it.
QStringList cartridgeReportLines(const GameRecord& record);
