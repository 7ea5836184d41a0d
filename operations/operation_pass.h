#pragma once

#include <cstdint>
#include <vector>

#include "operations/famicom_thread.h"

// One extra pass of the mapper script inside a run (a read before or after
// the operation itself), with its own operation and buffer. The run's
// buffer, operation and data size are as they were once the pass ends.
class OperationPass {
 public:
  OperationPass(FamicomThread* worker, int operation)
      : worker_(worker), operation_(worker->operation), dataSize_(worker->dataSize) {
    kept_.swap(worker->dataBuffer);
    worker->operation = operation;
    worker->cpuDone = 0;
    worker->ppuDone = 0;
  }
  ~OperationPass() {
    worker_->dataBuffer.swap(kept_);
    worker_->operation = operation_;
    worker_->dataSize = dataSize_;
    worker_->cpuDone = 0;
    worker_->ppuDone = 0;
  }
  OperationPass(const OperationPass&) = delete;
  OperationPass& operator=(const OperationPass&) = delete;

  // The run's own buffer while the pass holds another.
  const std::vector<uint8_t>& runBuffer() const { return kept_; }

 private:
  FamicomThread* worker_;
  int operation_;
  int dataSize_;
  std::vector<uint8_t> kept_;
};
