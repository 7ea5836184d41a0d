#include "cli/run_report.h"

#include <QJsonDocument>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace {

// How often the bar is redrawn and progress objects are written.
constexpr qint64 kProgressIntervalMs = 100;
// The bar's width at most, and what the line around it takes at most
// ("\r[", "] 100%  ", "1023.9 KiB/s" or "block 48 of 48", "  99:59 left").
constexpr int kBarWidth = 30;
constexpr int kBarLineRest = 36;
// Plain progress lines: one at every tenth.
constexpr int kPlainSteps = 10;

// The window shows a leading "\r\n" as an empty line; a terminal and a
// JSON reader get just the line feed.
QString terminalLine(QString line) { return line.remove(QLatin1Char('\r')); }

QString rateText(double bytesPerSecond) {
  if (bytesPerSecond >= 1024.0 * 1024.0)
    return QString::number(bytesPerSecond / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MiB/s");
  return QString::number(bytesPerSecond / 1024.0, 'f', 1) + QStringLiteral(" KiB/s");
}

QString timeLeftText(double seconds) {
  if (seconds < 0) return QStringLiteral("--:--");
  const long whole = std::lround(seconds);
  return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

RunReport::RunReport(Style style, bool quiet, FILE* out, FILE* err, bool terminal)
    : style_(style), quiet_(quiet), out_(out), err_(err), terminal_(terminal) {
  clock_.start();
}

void RunReport::startRun(qint64 expected, Unit unit) {
  clearBar();
  meter_ = ProgressMeter(expected);
  unit_ = unit;
  // A line longer than the terminal is wide would wrap, and each redraw
  // would leave a line behind.
  winsize size {};
  if (terminal_ && ioctl(fileno(err_), TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
    barWidth_ = std::clamp(static_cast<int>(size.ws_col) - kBarLineRest, 5, kBarWidth);
  clock_.restart();
  lastShownMs_ = -1;
  lastPlainStep_ = -1;
}

void RunReport::writeJson(const QJsonObject& object) {
  const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact);
  std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

void RunReport::log(const QString& line) {
  if (quiet_) {
    heldLines_ << line;
    return;
  }
  if (json()) {
    writeJson({{"type", "log"}, {"text", terminalLine(line)}});
    return;
  }
  clearBar();
  std::fprintf(out_, "%s\n", terminalLine(line).toLocal8Bit().constData());
  std::fflush(out_);
  if (terminal_ && meter_.moved() > 0) drawBar();
}

void RunReport::progress(int done, int total) {
  const qint64 now = clock_.elapsed();
  // The worker's closing set_progress(1, 1) says "finished", not one byte.
  const bool closing = done == 1 && total == 1;
  if (!closing) meter_.report(done, total, now);
  if (quiet_) return;
  if (json()) {
    if (closing) return;
    if (lastShownMs_ >= 0 && now - lastShownMs_ < kProgressIntervalMs && meter_.fraction() < 1.0) return;
    lastShownMs_ = now;
    QJsonObject object{{"type", "progress"},
                       {"unit", unit_ == Unit::Bytes ? "bytes" : "blocks"},
                       {"done", static_cast<double>(meter_.moved())},
                       {"fraction", meter_.fraction()}};
    if (unit_ == Unit::Bytes) object.insert("bytesPerSecond", std::round(meter_.bytesPerSecond()));
    const double left = meter_.secondsLeft();
    if (left >= 0) object.insert("secondsLeft", std::round(left * 10) / 10);
    writeJson(object);
    return;
  }
  if (!terminal_) {
    if (!closing) writePlainProgress();
    return;
  }
  if (closing) {
    clearBar();
    return;
  }
  if (lastShownMs_ >= 0 && now - lastShownMs_ < kProgressIntervalMs && meter_.fraction() < 1.0) return;
  lastShownMs_ = now;
  drawBar();
}

void RunReport::writePlainProgress() {
  const int step = static_cast<int>(meter_.fraction() * kPlainSteps);
  if (step <= lastPlainStep_ || step == 0) return;
  lastPlainStep_ = step;
  const QString moved = unit_ == Unit::Bytes ? QStringLiteral("%1 bytes, ").arg(meter_.moved()) : QString();
  std::fprintf(err_, "Progress: %d%%, %s%s\n", step * 100 / kPlainSteps, moved.toLatin1().constData(),
               figures().replace(QLatin1String("  "), QLatin1String(", ")).toLatin1().constData());
  std::fflush(err_);
}

QString RunReport::figures() const {
  const QString left = timeLeftText(meter_.secondsLeft()) + QStringLiteral(" left");
  if (unit_ == Unit::Blocks)
    return QStringLiteral("block %1 of %2  ").arg(meter_.moved()).arg(meter_.expected()) + left;
  return rateText(meter_.bytesPerSecond()) + QStringLiteral("  ") + left;
}

void RunReport::drawBar() {
  const double fraction = meter_.fraction();
  const int filled = static_cast<int>(fraction * barWidth_);
  QByteArray bar(barWidth_, '.');
  for (int i = 0; i < filled; ++i) bar[i] = '#';
  std::fprintf(err_, "\r[%s] %3d%%  %s\033[K", bar.constData(), static_cast<int>(fraction * 100),
               figures().toLatin1().constData());
  std::fflush(err_);
  barShown_ = true;
}

void RunReport::clearBar() {
  if (!barShown_) return;
  std::fprintf(err_, "\r\033[K");
  std::fflush(err_);
  barShown_ = false;
}

void RunReport::result(bool ok, int exitCode, const QString& finalLine, QJsonObject details) {
  clearBar();
  if (quiet_ && !ok) {
    // The cause of a failure is always shown.
    for (const QString& line : heldLines_) std::fprintf(err_, "%s\n", terminalLine(line).toLocal8Bit().constData());
    if (!finalLine.isEmpty() && !json()) std::fprintf(err_, "%s\n", finalLine.toLocal8Bit().constData());
    std::fflush(err_);
  }
  heldLines_.clear();
  if (json()) {
    details.insert("type", "result");
    details.insert("ok", ok);
    details.insert("exitCode", exitCode);
    writeJson(details);
    return;
  }
  if (!quiet_ && !finalLine.isEmpty()) {
    std::fprintf(out_, "%s\n", finalLine.toLocal8Bit().constData());
    std::fflush(out_);
  }
}
