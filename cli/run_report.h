#pragma once

// Everything holvin-cli shows of a run. As text: the run's log lines on
// standard output, a progress bar with rate and time left on standard error
// when that is a terminal, plain progress lines otherwise. As JSON: one
// object per line on standard output, of type "log", "progress" or
// "result". Quiet: nothing but the result, unless the run fails, when the
// log lines are shown after all (on standard error) so the cause is seen.

#include <QElapsedTimer>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "cli/progress_meter.h"

class RunReport {
 public:
  enum class Style { Text, Json };
  // What a run's progress counts: the bytes it moves, or the firmware
  // update's blocks.
  enum class Unit { Bytes, Blocks };

  RunReport(Style style, bool quiet, FILE* out, FILE* err, bool terminal);

  // A new run (a pass of a dump, the operation after identification) that
  // moves `expected` units (0: unknown).
  void startRun(qint64 expected, Unit unit = Unit::Bytes);
  // One line the run reports, as the window's log view would show it.
  void log(const QString& line);
  void progress(int done, int total);
  // The end: the final line (">Success!" / ">Operation failure." for the
  // worker's operations; empty for none) and, as JSON, the result object.
  void result(bool ok, int exitCode, const QString& finalLine, QJsonObject details = QJsonObject());

  bool json() const { return style_ == Style::Json; }

 private:
  void writeJson(const QJsonObject& object);
  void clearBar();
  void drawBar();
  void writePlainProgress();
  // The figures after the percentage: rate or block count, and time left.
  QString figures() const;

  Style style_;
  bool quiet_;
  FILE* out_;
  FILE* err_;
  bool terminal_;
  QElapsedTimer clock_;
  ProgressMeter meter_;
  Unit unit_ = Unit::Bytes;
  int barWidth_ = 30;
  qint64 lastShownMs_ = -1;
  int lastPlainStep_ = -1;
  bool barShown_ = false;
  QStringList heldLines_;  // quiet: the lines shown only if the run fails
};
