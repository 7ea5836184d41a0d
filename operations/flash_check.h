#pragma once

#include <QString>

class FamicomThread;

// After a Flash ROM whose script steps succeeded: reads PRG and CHR back
// through the mapper script's dump entry points and compares them with the
// file. True when the cartridge holds the file's bytes; false with *failure
// the line that ends the run.
bool checkFlashed(FamicomThread* worker, QString* failure);
