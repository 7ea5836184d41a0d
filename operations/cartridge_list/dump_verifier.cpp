#include "operations/cartridge_list/dump_verifier.h"

#include <libdeflate.h>
#include <nettle/sha1.h>

#include <cstring>
#include <vector>

namespace {

// libdeflate folds with carry-less multiplication where the processor has
// it: a 40 KiB dump in a few thousand instructions instead of zlib's
// table-driven 160,000. Same CRC-32 (gzip/PNG polynomial).
uint32_t crcOf(const uint8_t* bytes, size_t size) { return libdeflate_crc32(0, bytes, size); }

// A stretch at the start of a dumped chip that the whole chip repeats.
struct RepeatedUnit {
  size_t size;
  uint32_t crc;
  std::string sha1;  // computed only when an entry asks for it
};

// One chip of the dump, its SHA-1 computed only when an entry asks for it.
// A chip of the smallest size an image states also knows the smaller
// stretches it is made of, over and over (each half of the one before).
class DumpedChip {
 public:
  DumpedChip(const uint8_t* bytes, size_t size, size_t smallestInImage) : bytes_(bytes) {
    units_.push_back({size, crcOf(bytes, size), {}});
    if (size != smallestInImage) return;
    for (size_t unit = size; unit % 2 == 0 && secondHalfRepeats(bytes, unit);) {
      unit /= 2;
      units_.push_back({unit, crcOf(bytes, unit), {}});
    }
  }

  uint32_t crc() const { return units_.front().crc; }
  const std::vector<RepeatedUnit>& units() const { return units_; }

  bool matches(const ListedChip& listed) {
    for (RepeatedUnit& unit : units_) {
      if (listed.size != unit.size || listed.crc != unit.crc) continue;
      if (listed.sha1.empty()) return true;
      if (unit.sha1.empty()) unit.sha1 = sha1Hex(bytes_, unit.size);
      return listed.sha1 == unit.sha1;
    }
    return false;
  }

 private:
  const uint8_t* bytes_;
  std::vector<RepeatedUnit> units_;
};

}  // namespace

std::string sha1Hex(const uint8_t* bytes, size_t size) {
  sha1_ctx context;
  sha1_init(&context);
  sha1_update(&context, size, bytes);
  uint8_t digest[SHA1_DIGEST_SIZE];
  sha1_digest(&context, sizeof digest, digest);
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < sizeof digest; ++i) {
    text += kDigits[digest[i] >> 4];
    text += kDigits[digest[i] & 0x0F];
  }
  return text;
}

bool secondHalfRepeats(const uint8_t* bytes, size_t size) {
  if (size < 2 || size % 2 != 0) return false;
  return std::memcmp(bytes, bytes + size / 2, size / 2) == 0;
}

namespace {

// The verdict over `lists` in their order (for the built-in list: the
// entries with the dump's PRG size, then those with each smaller stretch).
DumpVerdict verifyChips(const std::vector<const CartridgeList*>& lists, DumpedChip& dumpedPrg,
                        DumpedChip& dumpedChr, const uint8_t* prg, size_t prgSize, const uint8_t* chr,
                        size_t chrSize) {
  DumpVerdict verdict;
  verdict.prgCrc = dumpedPrg.crc();
  verdict.chrCrc = dumpedChr.crc();
  verdict.prgRepeats = prgSize > kSmallestImagePrg && secondHalfRepeats(prg, prgSize);
  verdict.chrRepeats = chrSize > kSmallestImageChr && secondHalfRepeats(chr, chrSize);

  const ListedCartridge* found = nullptr;
  const ListedCartridge* badDump = nullptr;
  const ListedCartridge* prgOnly = nullptr;
  for (const CartridgeList* list : lists) {
    for (const ListedCartridge& entry : list->entries()) {
      if (!dumpedPrg.matches(entry.prg)) continue;
      if (!dumpedChr.matches(entry.chr)) {
        if (prgOnly == nullptr) prgOnly = &entry;
        continue;
      }
      if (!entry.prg.badDump && !entry.chr.badDump) {
        found = &entry;
        break;
      }
      if (badDump == nullptr) badDump = &entry;
    }
    if (found != nullptr) break;
  }
  if (found != nullptr) {
    verdict.match = DumpMatch::Verified;
    verdict.entry = found;
  } else if (badDump != nullptr) {
    verdict.match = DumpMatch::BadDump;
    verdict.entry = badDump;
  } else if (prgOnly != nullptr) {
    verdict.match = DumpMatch::PrgOnly;
    verdict.entry = prgOnly;
  }
  if (verdict.entry != nullptr) {
    verdict.prgSmallerThanImage = verdict.entry->prg.size < prgSize;
    verdict.chrSmallerThanImage = verdict.match != DumpMatch::PrgOnly && verdict.entry->chr.size < chrSize;
  }
  return verdict;
}

}  // namespace

DumpVerdict verifyDump(const CartridgeList& list, const uint8_t* prg, size_t prgSize, const uint8_t* chr,
                       size_t chrSize) {
  DumpedChip dumpedPrg(prg, prgSize, kSmallestImagePrg);
  DumpedChip dumpedChr(chr, chrSize, kSmallestImageChr);
  return verifyChips({&list}, dumpedPrg, dumpedChr, prg, prgSize, chr, chrSize);
}

DumpVerdict verifyDumpAgainstBuiltIn(const uint8_t* prg, size_t prgSize, const uint8_t* chr, size_t chrSize) {
  DumpedChip dumpedPrg(prg, prgSize, kSmallestImagePrg);
  DumpedChip dumpedChr(chr, chrSize, kSmallestImageChr);
  // A PRG beyond 4 GiB is in no list; its size cannot be named in one.
  const CartridgeList none;
  if (prgSize > UINT32_MAX) return verifyChips({&none}, dumpedPrg, dumpedChr, prg, prgSize, chr, chrSize);
  std::vector<const CartridgeList*> candidates;
  for (const RepeatedUnit& unit : dumpedPrg.units())
    candidates.push_back(&CartridgeList::builtInWithPrg(static_cast<uint32_t>(unit.size), unit.crc));
  return verifyChips(candidates, dumpedPrg, dumpedChr, prg, prgSize, chr, chrSize);
}
