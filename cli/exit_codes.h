#pragma once

// What holvin-cli returns; the manual page lists the same values.
enum ExitCode {
  ExitSuccess = 0,          // the operation did what was asked
  ExitOperationFailed = 1,  // the reader or the cartridge did not do it
  ExitUsage = 2,            // the command line is wrong
  ExitNoReader = 3,         // no reader answered
  ExitFileError = 4,        // a file (image, save, mapper script) cannot be read or written
};
