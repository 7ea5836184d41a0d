#include "cli/run_report.h"

#include <QJsonDocument>
#include <cmath>

namespace {

// How often the bar is redrawn and progress objects are written.
constexpr qint64 kProgressIntervalMs = 100;
constexpr int kBarWidth = 30;
// Plain progress lines: one at every tenth.
constexpr int kPlainSteps = 10;

// The window shows a leading "\r\n" as an empty line; a terminal gets just
// the line feed.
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

void RunReport::startRun(qint64 expectedBytes) {
  clearBar();
  meter_ = ProgressMeter(expectedBytes);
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
    writeJson({{"type", "log"}, {"text", line}});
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
    if (!closing && lastShownMs_ >= 0 && now - lastShownMs_ < kProgressIntervalMs) return;
    if (closing) return;
    lastShownMs_ = now;
    QJsonObject object{{"type", "progress"},
                       {"done", static_cast<double>(meter_.moved())},
                       {"fraction", meter_.fraction()},
                       {"bytesPerSecond", std::round(meter_.bytesPerSecond())}};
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
  std::fprintf(err_, "Progress: %d%%, %lld bytes, %s, %s left\n", step * 100 / kPlainSteps,
               static_cast<long long>(meter_.moved()), rateText(meter_.bytesPerSecond()).toLatin1().constData(),
               timeLeftText(meter_.secondsLeft()).toLatin1().constData());
  std::fflush(err_);
}

void RunReport::drawBar() {
  const double fraction = meter_.fraction();
  const int filled = static_cast<int>(fraction * kBarWidth);
  QByteArray bar(kBarWidth, '.');
  for (int i = 0; i < filled; ++i) bar[i] = '#';
  std::fprintf(err_, "\r[%s] %3d%%  %s  %s left\033[K", bar.constData(), static_cast<int>(fraction * 100),
               rateText(meter_.bytesPerSecond()).toLatin1().constData(),
               timeLeftText(meter_.secondsLeft()).toLatin1().constData());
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
