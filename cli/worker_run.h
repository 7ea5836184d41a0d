#pragma once

// Runs one of the program's workers to its end, on the calling thread, and
// passes what it reports to the RunReport as it comes.

#include <QString>

class FamicomThread;
class RunReport;
class UpdateThread;

struct WorkerOutcome {
  bool ok = false;
  QString lastLine;  // the last log line, the cause when the run failed
  // A signal that asked the program to end during the run (it stopped as
  // soon as it safely could): the program ends as it asks once the run's
  // lines are out. 0 for none.
  int endingSignal = 0;
};

WorkerOutcome runWorker(FamicomThread& worker, RunReport& report);
WorkerOutcome runWorker(UpdateThread& worker, RunReport& report);

// The exit code of a failed run of the operation worker, told by its line.
int failureExitCode(const QString& lastLine);
