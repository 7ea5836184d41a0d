// A signal that would end the window (a logout, a kill, Ctrl-C in its
// terminal) reaches the event loop first; a second one ends the program.
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>
#include <signal.h>
#include <sys/wait.h>

#include "ui/ending_signal_watch.h"

namespace {

void (*dispositionOf(int signal))(int) {
  struct sigaction current {};
  sigaction(signal, nullptr, &current);
  return current.sa_handler;
}

void markHandled(int) {}

// Whether the process has a handler for `signal` (/proc's SigCgt mask).
bool catches(qint64 pid, int signal) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("SigCgt:")) return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
  }
  return false;
}

}  // namespace

class EndingSignalsTest : public QObject {
  Q_OBJECT

 private slots:
  // The first signal becomes endRequested(); from then on each of the three
  // takes its default action; one the program ignored stays ignored; and
  // the handling from before comes back with the watch gone.
  void firstSignalReachesTheLoop_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
  }
  void firstSignalReachesTheLoop() {
    QFETCH(int, signal);
    signal == SIGINT ? ::signal(SIGHUP, SIG_IGN) : ::signal(SIGINT, SIG_IGN);
    ::signal(SIGTERM, markHandled);
    {
      EndingSignalWatch watch;
      QVERIFY(watch.watching());
      QSignalSpy requested(&watch, &EndingSignalWatch::endRequested);
      const int ignored = signal == SIGINT ? SIGHUP : SIGINT;
      QVERIFY(dispositionOf(signal) != SIG_DFL && dispositionOf(signal) != SIG_IGN);
      QVERIFY(dispositionOf(ignored) == SIG_IGN);
      QCOMPARE(watch.received(), 0);

      QCOMPARE(::raise(signal), 0);
      QTRY_COMPARE(requested.count(), 1);
      QCOMPARE(requested.first().first().toInt(), signal);
      QCOMPARE(watch.received(), signal);
      for (const int each : {SIGTERM, SIGHUP, SIGINT})
        QVERIFY(dispositionOf(each) == (each == ignored ? SIG_IGN : SIG_DFL));
    }
    QVERIFY(dispositionOf(SIGTERM) == markHandled);
    QVERIFY(dispositionOf(signal == SIGINT ? SIGHUP : SIGINT) == SIG_IGN);
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
  }

  // Only one watch per process: a second one watches nothing.
  void oneWatchAtATime() {
    EndingSignalWatch first;
    EndingSignalWatch second;
    QVERIFY(first.watching());
    QVERIFY(!second.watching());
  }

  // The window program with no run going: a SIGTERM closes it, and it ends
  // as a SIGTERM ends a program.
  void windowEndsOnSigterm() {
    QProcess window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    window.setProcessEnvironment(environment);
    window.start(QStringLiteral(HOLVIN_EXECUTABLE), QStringList());
    QVERIFY(window.waitForStarted());
    // Once it has its handler it is past its start.
    QTRY_VERIFY_WITH_TIMEOUT(catches(window.processId(), SIGTERM), 60000);
    ::kill(window.processId(), SIGTERM);
    QVERIFY(window.waitForFinished(60000));
    QCOMPARE(window.exitStatus(), QProcess::CrashExit);  // ended by the signal
  }
};

QTEST_MAIN(EndingSignalsTest)
#include "test_ending_signals.moc"
