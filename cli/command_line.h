#pragma once

// The command line of holvin-cli: a subcommand, then its options and
// arguments. Each subcommand takes only the options that mean something for
// it; `holvin-cli SUBCOMMAND --help` lists them.

#include <QString>
#include <QStringList>

enum class Subcommand { None, Readers, Info, Dump, ReadRam, WriteRam, Flash, UpdateFirmware, Scripts, Verify };

struct CliRequest {
  Subcommand subcommand = Subcommand::None;
  bool help = false;
  QString readerPath;  // --reader; empty: the first reader found
  int mapper = -1;     // -m/--mapper; -1 not given
  int prgSize = -1;    // --prg, bytes; -1 not given
  int chrSize = -1;    // --chr
  int ramSize = -1;    // --ram
  bool autoDetect = false;
  int mirroring = -1;  // --mirroring as the worker's code; -1 not given
  bool oldAdapter = false;
  int passes = 1;
  bool nes2 = false;
  bool json = false;
  bool quiet = false;
  QString listPath;    // --list; empty: the cartridge list the program carries
  QString file;        // the image or save file of the operation
};

// Parses the arguments after the program name. False with `error` set to
// one line on a wrong command line.
bool parseCommandLine(const QStringList& arguments, CliRequest* request, QString* error);

// The overview (no subcommand) or one subcommand's help.
QString usageText(Subcommand subcommand);
