#include "scripting/operation_script.h"

#include <sqstdio.h>

#include <QFileInfo>
#include <QObject>

#include <algorithm>
#include <memory>

#include "device/bus_commands.h"
#include "device/device_fault.h"
#include "operations/famicom_thread.h"
#include "scripting/natives.h"
#include "scripting/script_engine.h"
#include "scripting/wait_ms.h"

namespace {

enum class Size { Prg, Chr };
enum class EraseProbe { None, Cpu, Ppu };

// One call of an entry point with its log lines.
struct Step {
  const char* before;
  const char* entryPoint;
  Size size;
  bool needsChr;       // skipped when chrSize is 0
  EraseProbe erase;    // erase wait after the call
  bool decides;        // a data entry point: its result becomes the run's result
  const char* after;
};

const Step kDumpSteps[] = {
    {QT_TRANSLATE_NOOP("QObject", "Start dump PRG..."), "cpu_dump", Size::Prg, false, EraseProbe::None, true,
     QT_TRANSLATE_NOOP("QObject", "Dump PRG finish.")},
    {QT_TRANSLATE_NOOP("QObject", "Start dump CHR..."), "ppu_dump", Size::Chr, true, EraseProbe::None, true,
     QT_TRANSLATE_NOOP("QObject", "Dump CHR finish.")},
};

const Step kFlashSteps[] = {
    {QT_TRANSLATE_NOOP("QObject", "Start erase PRG..."), "cpu_erase", Size::Prg, false, EraseProbe::Cpu, false,
     QT_TRANSLATE_NOOP("QObject", "Erase PRG finish.")},
    {QT_TRANSLATE_NOOP("QObject", "Start erase CHR..."), "ppu_erase", Size::Chr, true, EraseProbe::Ppu, false,
     QT_TRANSLATE_NOOP("QObject", "Erase CHR finish.")},
    {QT_TRANSLATE_NOOP("QObject", "Start flash PRG..."), "cpu_flash", Size::Prg, false, EraseProbe::None, true,
     QT_TRANSLATE_NOOP("QObject", "Flash PRG finish.")},
    {QT_TRANSLATE_NOOP("QObject", "Start flash CHR..."), "ppu_flash", Size::Chr, true, EraseProbe::None, true,
     QT_TRANSLATE_NOOP("QObject", "Flash CHR finish.")},
};

// Both RAM operations pass the PRG size of the request, not its RAM size.
const Step kReadRamSteps[] = {
    {QT_TRANSLATE_NOOP("QObject", "Start read SRAM..."), "ram_dump", Size::Prg, false, EraseProbe::None, true,
     QT_TRANSLATE_NOOP("QObject", "SRAM read finish.")},
};

const Step kWriteRamSteps[] = {
    {QT_TRANSLATE_NOOP("QObject", "Start write SRAM..."), "ram_dump", Size::Prg, false, EraseProbe::None, true,
     QT_TRANSLATE_NOOP("QObject", "SRAM write finish.")},
};

// True once an exchange with the reader went wrong in this run: an erase
// command that did not arrive starts no erase, and a reader that gives no
// answer reports none.
bool readerStoppedAnswering() { return firstDeviceFault().file != nullptr; }

// After an erase entry point: wait a second, then poll the probe address
// once a second until the chip reads blank (0xFF). The cancel flag is read
// once per unfinished poll. After the worker's limit of polls the wait gives
// up: a chip that takes longer is not erasing at all. A reader that stopped
// answering ends the wait at once; the run then names it as the cause.
bool awaitErase(FamicomThread* worker, EraseProbe probe) {
  if (readerStoppedAnswering()) return false;
  waitMs(1000);
  for (int polls = 1;; ++polls) {
    uint8_t value = 0;
    const int got = probe == EraseProbe::Cpu ? busOps.cpuRead(0xE000, &value, 1) : busOps.ppuRead(0x0000, &value, 1);
    // A failed read leaves stale bytes behind, so only a delivered 0xFF counts.
    if (got >= 1 && value == 0xFF) return true;
    // While a flash chip erases, a read of it gives its status, whose bit 7
    // (data polling) is 0 until the cells are blank. A byte with bit 7 set
    // that is not blank comes from a chip that is not erasing: a mask ROM,
    // or a flash chip that did not take the erase (protected, or other
    // commands). Waiting would not make it blank.
    if (got >= 1 && (value & 0x80) != 0) {
      emit worker->log(QObject::tr("The cartridge is not erasing: %1 reads %2, neither blank (FF) nor the status of "
                                   "a flash chip that erases. It may not be a flash cartridge, or its chip did not "
                                   "take the erase.")
                           .arg(probe == EraseProbe::Cpu ? QStringLiteral("CPU $E000") : QStringLiteral("PPU $0000"),
                                QString::number(value, 16).rightJustified(2, QLatin1Char('0')).toUpper()));
      return false;
    }
    if (readerStoppedAnswering()) return false;
    if (worker->cancelRequested.load() == 1) return false;
    if (polls >= worker->eraseWaitLimitSeconds) {
      emit worker->log(
          QObject::tr("The cartridge did not finish erasing within %1 seconds; it may not be a flash cartridge.")
              .arg(polls));
      return false;
    }
    waitMs(1000);
  }
}

// Entry points an operation cannot do without, looked for before its first
// step, so that nothing is read, erased or written in vain: a dump whose
// script reads no CHR would read the whole PRG and then fail without a
// reason; a flash whose script cannot write one of the image's chips would
// erase what it can and then wait the whole erase limit for a chip nothing
// erases; one that cannot read the cartridge back would write what it
// cannot check. (A script without an erase entry point may rely on a blank
// chip; the erase wait tells.)
struct Need {
  int operation;
  const char* entryPoint;
  bool needsChr;  // only when chrSize is not 0
  const char* line;  // %1 the script's file name, %2 the entry point
};

const char* const kCannotRead =
    QT_TRANSLATE_NOOP("QObject", "The mapper script %1 has no %2, so it cannot read this cartridge. Nothing was read.");
const char* const kReadsNoChr = QT_TRANSLATE_NOOP(
    "QObject",
    "The mapper script %1 has no %2, so it reads no CHR: its boards keep their graphics in CHR RAM, which holds "
    "nothing to dump. Choose no CHR (NONE) and dump again. Nothing was read.");
const char* const kCannotFlash = QT_TRANSLATE_NOOP(
    "QObject", "The mapper script %1 has no %2, so this cartridge cannot be flashed with it. The cartridge was not touched.");
const char* const kCannotReadBack = QT_TRANSLATE_NOOP(
    "QObject",
    "The mapper script %1 has no %2, so what it would write could not be read back and checked. The cartridge was "
    "not touched.");

const Need kNeeds[] = {
    {DumpRom, "cpu_dump", false, kCannotRead},      {DumpRom, "ppu_dump", true, kReadsNoChr},
    {FlashRom, "cpu_flash", false, kCannotFlash},   {FlashRom, "ppu_flash", true, kCannotFlash},
    {FlashRom, "cpu_dump", false, kCannotReadBack}, {FlashRom, "ppu_dump", true, kCannotReadBack},
};

bool lacksANeededEntryPoint(HSQUIRRELVM v, FamicomThread* worker) {
  for (const Need& need : kNeeds) {
    if (need.operation != worker->operation || (need.needsChr && worker->chrSize == 0) ||
        hasEntryPoint(v, need.entryPoint))
      continue;
    emit worker->log(
        QObject::tr(need.line).arg(QFileInfo(worker->scriptPath).fileName(), QLatin1String(need.entryPoint)));
    return true;
  }
  return false;
}

// A script may tell before a dump or a flash that its board cannot hold the
// sizes asked for: image_refuses(d, prg_size, chr_size, flashing) returns
// null when they fit, else a text saying why (an NROM board addresses 32 KiB
// of PRG; a 64 KiB dump of it would read what is not the cartridge's, a
// 64 KiB flash would be erased onto it and then not fit). It may look at
// the board with the operation's natives, leaving it as it found it.
// Without that entry point every size goes ahead.
bool sizesRefused(HSQUIRRELVM v, FamicomThread* worker) {
  static const char kName[] = "image_refuses";
  if ((worker->operation != DumpRom && worker->operation != FlashRom) || !hasEntryPoint(v, kName)) return false;
  const bool flash = worker->operation == FlashRom;
  const SQInteger top = sq_gettop(v);
  sq_pushroottable(v);
  sq_pushstring(v, kName, -1);
  sq_get(v, -2);
  sq_pushroottable(v);
  sq_pushuserpointer(v, worker);
  sq_pushinteger(v, worker->prgSize);
  sq_pushinteger(v, worker->chrSize);
  sq_pushbool(v, flash ? SQTrue : SQFalse);
  QString reason;
  QString detail;  // the script's text, when it gave one
  bool refused = true;
  if (SQ_FAILED(sq_call(v, 5, SQTrue, SQTrue))) {
    reason = flash ? QObject::tr("The mapper script %1 failed while it checked whether its board holds this image. "
                                 "The cartridge was not touched.")
                   : QObject::tr("The mapper script %1 failed while it checked whether its board has these sizes. "
                                 "Nothing was read.");
  } else if (sq_gettype(v, -1) == OT_NULL) {
    refused = false;
  } else {
    const SQChar* text = nullptr;
    if (sq_gettype(v, -1) != OT_STRING || SQ_FAILED(sq_getstring(v, -1, &text))) text = "(no reason given)";
    reason = flash ? QObject::tr("The mapper script %1 refuses this image: %2. The cartridge was not touched.")
                   : QObject::tr("The mapper script %1 refuses these sizes: %2. Nothing was read.");
    detail = QString::fromUtf8(text);
  }
  sq_settop(v, top);
  if (!refused) return false;
  // The script's name only now: a dump that goes ahead makes no more of it.
  const QString script = QFileInfo(worker->scriptPath).fileName();
  emit worker->log(detail.isNull() ? reason.arg(script) : reason.arg(script, detail));
  return true;
}

template <size_t N>
bool runSteps(HSQUIRRELVM v, FamicomThread* worker, const Step (&steps)[N]) {
  if (lacksANeededEntryPoint(v, worker) || sizesRefused(v, worker)) return false;
  SQInteger result = -1;
  for (const Step& step : steps) {
    if (step.needsChr && worker->chrSize == 0) continue;
    const int size = step.size == Size::Prg ? worker->prgSize : worker->chrSize;
    emit worker->log(QObject::tr(step.before));
    const SQInteger called = callEntryPoint(v, step.entryPoint, worker, 2, size, size);
    if (step.erase != EraseProbe::None && !awaitErase(worker, step.erase)) return false;
    emit worker->log(QObject::tr(step.after));
    if (step.decides) result = called;
  }
  return result >= 0;
}

// An engine opened for one worker's operation, with that operation's natives
// and the mapper script compiled; its top-level function waits on the stack
// above the root table. Taken by the first step of the same operation and
// script; closed when the worker lets it go.
class EngineInAdvance final : public PreparedScript {
 public:
  EngineInAdvance(const FamicomThread* worker, HSQUIRRELVM v)
      : v_(v), operation_(worker->operation), scriptPath_(worker->scriptPath) {}
  ~EngineInAdvance() override { closeScriptEngine(v_); }
  EngineInAdvance(const EngineInAdvance&) = delete;
  EngineInAdvance& operator=(const EngineInAdvance&) = delete;

  // The engine, once, for a worker whose request is still the one it was
  // made for; else null.
  HSQUIRRELVM takeFor(const FamicomThread* worker) {
    if (taken_ || worker->operation != operation_ || worker->scriptPath != scriptPath_) return nullptr;
    taken_ = true;
    return v_;
  }

 private:
  const HSQUIRRELVM v_;
  const int operation_;
  const QString scriptPath_;
  bool taken_ = false;
};

bool validOperation(int operation) { return operation >= DumpRom && operation <= WriteRam; }

// Sets the globals of the worker's request and runs the script's top-level
// function, which `v` holds at the top of its stack (popped here), then the
// operation's entry points.
bool runCompiledScript(HSQUIRRELVM v, FamicomThread* worker);

}  // namespace

std::unique_ptr<PreparedScript> prepareOperationScript(FamicomThread* worker) {
  if (!validOperation(worker->operation)) return nullptr;
  HSQUIRRELVM v = openScriptEngine(worker);
  registerOperationNatives(v, worker->operation);
  // Quietly: a script that does not load is read again by the step, which
  // reports it in its place in the run.
  const QByteArray path = worker->scriptPath.toLocal8Bit();
  if (SQ_FAILED(sqstd_loadfile(v, path.constData(), SQFalse))) {
    closeScriptEngine(v);
    return nullptr;
  }
  return std::make_unique<EngineInAdvance>(worker, v);
}

bool runOperationScript(FamicomThread* worker) {
  const int operation = worker->operation;
  if (!validOperation(operation)) {
    emit worker->log(QObject::tr("Unknow operate!"));
    return false;
  }
  // The engine made ready for this request stays open until the worker
  // releases it, after the image is saved.
  auto* ready = dynamic_cast<EngineInAdvance*>(worker->preparedScript.get());
  if (HSQUIRRELVM v = ready ? ready->takeFor(worker) : nullptr) return runCompiledScript(v, worker);
  HSQUIRRELVM v = openScriptEngine(worker);
  registerOperationNatives(v, operation);
  const bool ok = runEntryPoints(v, worker);
  closeScriptEngine(v);
  return ok;
}

void installOperationScripts() {
  setScriptStep(runOperationScript);
  setScriptPreparation(prepareOperationScript);
}

void registerOperationNatives(HSQUIRRELVM v, int operation) {
  registerNative(v, "cpu_write", nativeCpuWrite);
  // Bank writes happen in every operation; on boards with bus conflicts the
  // script looks up an address whose ROM byte equals the value first.
  registerNative(v, "cpu_peek", nativeCpuPeek);
  switch (operation) {
    case DumpRom:
      registerNative(v, "cpu_read", nativeCpuRead);
      registerNative(v, "ppu_read", nativePpuRead);
      // Some boards choose what answers in CHR space from PPU writes (which
      // banks are CHR RAM), so a dump may need to write there first, and to
      // look whether a bank takes writes.
      registerNative(v, "ppu_write", nativePpuWrite);
      registerNative(v, "ppu_peek", nativePpuPeek);
      break;
    case FlashRom:
      registerNative(v, "ppu_write", nativePpuWrite);
      // Whether the board's CHR is RAM or flash, before an image is taken.
      registerNative(v, "ppu_peek", nativePpuPeek);
      registerNative(v, "flash_configure", nativeFlashConfigure);
      registerNative(v, "cpu_write_flash", nativeCpuWriteFlash);
      registerNative(v, "prg_flash", nativePrgFlash);
      registerNative(v, "chr_flash", nativeChrFlash);
      break;
    case ReadRam:
      // Read RAM stores like cpu_read: from byte 16, progress against prgSize.
      registerNative(v, "ram_read_write", nativeCpuRead);
      registerNative(v, "ram_store", nativeRamStore);
      break;
    case WriteRam:
      registerNative(v, "ram_read_write", nativeRamWrite);
      registerNative(v, "ram_take", nativeRamTake);
      break;
  }
}

// Scripts of one chip family share code in a file beside them, which they
// load with dofile(mapper_dir + "name.nut"); mapper_dir ends in '/'.
// An absolute script path always gives the same folder, so the last one is
// kept for the next operation (working it out costs more than the rest of
// setting up the globals).
static void setMapperDir(HSQUIRRELVM v, const QString& scriptPath) {
  thread_local QString lastPath;
  thread_local QByteArray lastDir;
  if (scriptPath != lastPath || lastPath.isEmpty()) {
    const QFileInfo script(scriptPath);
    lastDir = (script.absolutePath() + "/").toLocal8Bit();
    lastPath = script.isAbsolute() ? scriptPath : QString();
  }
  const QByteArray& dir = lastDir;
  sq_pushroottable(v);
  sq_pushstring(v, "mapper_dir", -1);
  sq_pushstring(v, dir.constData(), -1);
  sq_newslot(v, -3, SQFalse);
  sq_pop(v, 1);
}

// The RAM size the user chose, for boards whose save comes in more than one
// size (MMC5: 8, 16 or 32 KiB); 0 outside Read RAM and Write RAM.
static void setRamSize(HSQUIRRELVM v, const FamicomThread* worker) {
  const bool ram = worker->operation == ReadRam || worker->operation == WriteRam;
  sq_pushroottable(v);
  sq_pushstring(v, "ram_size", -1);
  sq_pushinteger(v, ram ? worker->ramSize : 0);
  sq_newslot(v, -3, SQFalse);
  sq_pop(v, 1);
}

bool runEntryPoints(HSQUIRRELVM v, FamicomThread* worker) {
  const QByteArray path = worker->scriptPath.toLocal8Bit();
  if (SQ_FAILED(sqstd_loadfile(v, path.constData(), SQTrue))) {
    emit worker->log(QObject::tr("dump core script error\n"));
    return false;
  }
  return runCompiledScript(v, worker);
}

namespace {

bool runCompiledScript(HSQUIRRELVM v, FamicomThread* worker) {
  setMapperDir(v, worker->scriptPath);
  setRamSize(v, worker);
  sq_pushroottable(v);
  const SQRESULT topLevel = sq_call(v, 1, SQFalse, SQTrue);
  sq_pop(v, 1);
  if (SQ_FAILED(topLevel)) {
    emit worker->log(QObject::tr("dump core script error\n"));
    return false;
  }
  switch (worker->operation) {
    case DumpRom:
      return runSteps(v, worker, kDumpSteps);
    case FlashRom:
      return runSteps(v, worker, kFlashSteps);
    case ReadRam:
      return runSteps(v, worker, kReadRamSteps);
    case WriteRam:
      return runSteps(v, worker, kWriteRamSteps);
    default:
      return false;
  }
}

}  // namespace
