#pragma once

// FCEUX, an independent emulator, replays the virtual reader's command log of
// a Dump through its own board (tools/replay-dump) and must read the bytes
// the program saved.

#include <QProcess>
#include <QString>

// Builds with the sanitizers leave the replays out: FCEUX and the replay tool
// are the same programs there, and the command log they read is the same.
inline bool fceuxReplays() { return QString(HOLVIN_REPLAY_DUMP).size() > 0; }

// Empty when FCEUX read the bytes of `dump`; otherwise what went wrong, with
// the tool's output.
inline QString replayOnFceux(const QString& commandLog, const QString& cart, const QString& dump) {
  if (!fceuxReplays()) return QString();
  QProcess replay;
  replay.setProcessChannelMode(QProcess::MergedChannels);
  replay.start(HOLVIN_REPLAY_DUMP, {commandLog, cart, dump});
  if (!replay.waitForFinished(400000)) {
    replay.kill();
    replay.waitForFinished();
    return "tools/replay-dump did not finish: " + QString::fromLocal8Bit(replay.readAll());
  }
  const QString output = QString::fromLocal8Bit(replay.readAll());
  if (replay.exitStatus() != QProcess::NormalExit || replay.exitCode() != 0)
    return QString("tools/replay-dump ended with status %1: %2").arg(replay.exitCode()).arg(output);
  return QString();
}
