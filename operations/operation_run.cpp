#include "operations/famicom_thread.h"

// Placeholder until the operation run lands.
void FamicomThread::run() {
  emit set_progress(1, 1);
  emit error(0);
}
