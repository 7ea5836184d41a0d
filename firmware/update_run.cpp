#include "firmware/update_thread.h"

// Placeholder until the update run lands.
void UpdateThread::run() {
  emit set_progress(1, 1);
  emit error(0);
}
