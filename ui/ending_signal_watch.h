#pragma once

// SIGTERM, SIGHUP and SIGINT (a logout or shutdown, the terminal that
// started the window closed, Ctrl-C in it) end a program where it stands.
// While the window writes to a cartridge or to the reader's firmware that
// would leave the writing half done; with this watch the first of them
// reaches the event loop as endRequested() instead, and the window decides
// (tab_dialog.h). Each of the three takes its default action again once one
// has come, so a second one ends the program at once. A signal the program
// was started ignoring stays ignored. One watch per process; elsewhere than
// on Unix it watches nothing.

#include <QObject>

class QSocketNotifier;

class EndingSignalWatch : public QObject {
  Q_OBJECT

 public:
  explicit EndingSignalWatch(QObject* parent = nullptr);
  // The handling from before comes back, whether a signal came or not.
  ~EndingSignalWatch() override;
  EndingSignalWatch(const EndingSignalWatch&) = delete;
  EndingSignalWatch& operator=(const EndingSignalWatch&) = delete;

  // Whether the three are watched (false when another watch is alive or the
  // system refused).
  bool watching() const { return notifier_ != nullptr; }
  // The signal that came first, or 0.
  int received() const { return received_; }

  // Ends the process as the signal that came first would have ended it,
  // once the program is done with what it still had to do; returns when
  // none came (or it is ignored now).
  void endAsReceived() const;

 signals:
  void endRequested(int signal);

 private:
  void readSignal();

  QSocketNotifier* notifier_ = nullptr;
  int received_ = 0;
};
