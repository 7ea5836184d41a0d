#pragma once

// Checks a dump's PRG and CHR against a cartridge list, chip by chip.

#include <cstddef>
#include <cstdint>
#include <string>

#include "operations/cartridge_list/cartridge_list.h"

enum class DumpMatch {
  Verified,   // PRG and CHR both match an entry with good dumps
  BadDump,    // PRG and CHR match an entry the list marks as a bad dump
  PrgOnly,    // PRG matches an entry, CHR matches none of the entries with that PRG
  NotListed,  // no entry has this PRG
};

struct DumpVerdict {
  DumpMatch match = DumpMatch::NotListed;
  const ListedCartridge* entry = nullptr;  // the entry matched (nullptr for NotListed)
  uint32_t prgCrc = 0;
  uint32_t chrCrc = 0;
  // Second half equal to the first, in a chip larger than the smallest an
  // image states (16 KiB PRG, 8 KiB CHR): the size chosen may be too large.
  bool prgRepeats = false;
  bool chrRepeats = false;
  // The entry's chip is smaller than the smallest size an image states
  // (8 KiB of PRG, 2 KiB of CHR): the dump holds it over and over.
  bool prgSmallerThanImage = false;
  bool chrSmallerThanImage = false;
};

// The smallest chips an iNES image states: one unit of each.
constexpr size_t kSmallestImagePrg = 16384;
constexpr size_t kSmallestImageChr = 8192;

// A chip matches when size, CRC-32 and (where the list has it) SHA-1 agree.
// A listed chip smaller than the smallest an image states also matches a
// dump of that smallest size which holds it over and over (an 8 KiB PRG
// answers the same bytes in both halves of the 16 KiB read), and only such
// a dump: a larger one is a size chosen too large.
// Among several entries the first in list order wins, a good entry before
// one marked as a bad dump.
DumpVerdict verifyDump(const CartridgeList& list, const uint8_t* prg, size_t prgSize, const uint8_t* chr,
                       size_t chrSize);

// verifyDump() against the list the program carries, with the same
// verdict; only the entries with the dump's PRG are read from it
// (CartridgeList::builtInWithPrg), not the whole list.
DumpVerdict verifyDumpAgainstBuiltIn(const uint8_t* prg, size_t prgSize, const uint8_t* chr, size_t chrSize);

// Whether the second half of the bytes equals the first (false below 2 bytes).
bool secondHalfRepeats(const uint8_t* bytes, size_t size);
// Lower-case hex SHA-1 of the bytes.
std::string sha1Hex(const uint8_t* bytes, size_t size);
