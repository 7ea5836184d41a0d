#pragma once

class QThread;

// A page hands its worker object over here when the page is destroyed.
// An idle worker is deleted at once; a running one is kept (never destroyed
// while its thread runs) and deleted when its thread has finished.
void retireWorker(QThread* worker);

// At the end of the program: asks every retired worker that still runs to
// stop (through its canceled() slot when it has one) and waits up to msecs
// for all of them. True when no retired worker runs any more.
bool settleRetiredWorkers(int msecs);
