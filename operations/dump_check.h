#pragma once

#include <QStringList>
#include <cstddef>

#include "operations/cartridge_list/dump_verifier.h"

class FamicomThread;

// Checks a finished dump (PRG and CHR in the worker's buffer) against the
// worker's cartridge list, or the built-in one, and logs what it found:
// verified, a bad dump, a PRG-only match or not listed, the CRC-32 of both
// chips, and a hint when a chip repeats itself.
DumpVerdict checkDump(FamicomThread* worker);

// The lines checkDump logs for a verdict, for a check of an image that is
// already saved.
QStringList dumpCheckLines(const DumpVerdict& verdict, size_t chrSize);

// The nametable arrangement and battery flag for the saved header: for a
// verified dump the list's battery, and its mirroring where the request
// left mirroring to the mapper (logging what it took); otherwise the
// request's mirroring and no battery.
void headerFacts(FamicomThread* worker, const DumpVerdict& verdict, int* mirroring, bool* battery);
