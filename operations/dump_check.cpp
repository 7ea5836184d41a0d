#include "operations/dump_check.h"

#include <QCoreApplication>

#include <cstdio>

#include "operations/famicom_thread.h"

namespace {

constexpr int kHeaderSize = 16;

QString hex8(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
  return QString::fromLatin1(text, 8);
}

QString orDash(const std::string& text) { return text.empty() ? QString("-") : QString::fromStdString(text); }

QString mirroringName(int code) {
  switch (code) {
    case 1:
      return QCoreApplication::translate("FamicomThread", "horizontal");
    case 2:
      return QCoreApplication::translate("FamicomThread", "vertical");
    case 4:
      return QCoreApplication::translate("FamicomThread", "four-screen");
    default:
      return QCoreApplication::translate("FamicomThread", "by mapper");
  }
}

}  // namespace

QStringList dumpCheckLines(const DumpVerdict& verdict, size_t chrSize) {
  QStringList lines;
  QString title;
  QString board;
  QString pcb;
  if (verdict.entry != nullptr) {
    title = QString::fromStdString(verdict.entry->title);
    board = orDash(verdict.entry->board);
    pcb = orDash(verdict.entry->pcb);
  }
  switch (verdict.match) {
    case DumpMatch::Verified:
      lines << QCoreApplication::translate("FamicomThread",
                                           "Verified against the cartridge list: %1 (board %2, PCB %3).")
                   .arg(title, board, pcb);
      break;
    case DumpMatch::BadDump:
      lines << QCoreApplication::translate(
                   "FamicomThread",
                   "Matches %1 (board %2, PCB %3), an entry the cartridge list marks as a bad dump; not "
                   "verified.")
                   .arg(title, board, pcb);
      break;
    case DumpMatch::PrgOnly:
      lines << QCoreApplication::translate(
                   "FamicomThread",
                   "PRG matches %1 (board %2, PCB %3) but CHR does not: the contacts may be dirty or the CHR "
                   "size wrong.")
                   .arg(title, board, pcb);
      break;
    case DumpMatch::NotListed:
      lines << QCoreApplication::translate("FamicomThread",
                                           "Not in the cartridge list: this dump cannot be verified.");
      break;
  }
  lines << QCoreApplication::translate("FamicomThread", "PRG CRC-32: %1, CHR CRC-32: %2")
               .arg(hex8(verdict.prgCrc), chrSize > 0 ? hex8(verdict.chrCrc) : QString("-"));
  // A chip smaller than an image can state was read over and over to fill
  // the smallest one (the image of such a cartridge holds it so).
  const struct {
    bool smaller;
    const char* chip;
    size_t listed;
    size_t read;
  } smallChips[] = {
      {verdict.prgSmallerThanImage, "PRG", verdict.entry ? verdict.entry->prg.size : 0, kSmallestImagePrg},
      {verdict.chrSmallerThanImage, "CHR", verdict.entry ? verdict.entry->chr.size : 0, kSmallestImageChr},
  };
  for (const auto& small : smallChips) {
    if (!small.smaller || small.listed == 0) continue;
    lines << QCoreApplication::translate("FamicomThread",
                                         "The cartridge's %1 chip is %2 KiB, smaller than an image can state: the "
                                         "%3 KiB read hold it %4 times over.")
                 .arg(QLatin1String(small.chip))
                 .arg(small.listed / 1024.0)
                 .arg(small.read / 1024)
                 .arg(small.read / small.listed);
  }
  // A verified dump has the list's sizes; otherwise a chip that repeats
  // itself was most likely read past its end.
  if (verdict.match != DumpMatch::Verified) {
    if (verdict.prgRepeats) {
      lines << QCoreApplication::translate(
          "FamicomThread", "The PRG's second half repeats its first: the chosen PRG size may be too large.");
    }
    if (verdict.chrRepeats) {
      lines << QCoreApplication::translate(
          "FamicomThread", "The CHR's second half repeats its first: the chosen CHR size may be too large.");
    }
  }
  return lines;
}

DumpVerdict checkDump(FamicomThread* worker) {
  const uint8_t* prg = worker->dataBuffer.data() + kHeaderSize;
  const uint8_t* chr = prg + worker->prgSize;
  const size_t prgSize = static_cast<size_t>(worker->prgSize);
  const size_t chrSize = static_cast<size_t>(worker->chrSize);
  const DumpVerdict verdict = worker->cartridgeList != nullptr
                                  ? verifyDump(*worker->cartridgeList, prg, prgSize, chr, chrSize)
                                  : verifyDumpAgainstBuiltIn(prg, prgSize, chr, chrSize);
  for (const QString& line : dumpCheckLines(verdict, static_cast<size_t>(worker->chrSize))) emit worker->log(line);
  return verdict;
}

void headerFacts(FamicomThread* worker, const DumpVerdict& verdict, int* mirroring, bool* battery) {
  *mirroring = worker->mirroring;
  *battery = false;
  if (verdict.match != DumpMatch::Verified) return;
  // A battery is the cartridge's, whoever chose the mirroring.
  *battery = verdict.entry->battery;
  const QString batteryText = *battery ? QCoreApplication::translate("FamicomThread", "yes")
                                       : QCoreApplication::translate("FamicomThread", "no");
  if (worker->mirroring != 0) {
    emit worker->log(QCoreApplication::translate("FamicomThread",
                                                 "The saved header takes the list's battery (%1) and keeps the "
                                                 "mirroring chosen (%2).")
                         .arg(batteryText, mirroringName(*mirroring)));
    return;
  }
  *mirroring = verdict.entry->mirroring;
  emit worker->log(
      QCoreApplication::translate("FamicomThread", "The saved header takes the list's mirroring (%1) and battery (%2).")
          .arg(mirroringName(*mirroring), batteryText));
}
