#include "sim/fault_injection.h"

namespace sim {

void FaultInjector::countOperation() {
  ++operations_;
  if (plan_.vanishAfter >= 0 && operations_ > plan_.vanishAfter) vanished_ = true;
  if (plan_.hangAfter >= 0 && operations_ > plan_.hangAfter) hung_ = true;
  for (const int after : plan_.pausesAfter)
    if (operations_ == static_cast<int64_t>(after) + 1) paused_ = true;
}

bool FaultInjector::batchFails() {
  countOperation();
  ++batches_;
  return plan_.failBatchesAfter >= 0 && batches_ > plan_.failBatchesAfter;
}

FaultInjector::Read FaultInjector::nextRead() {
  countOperation();
  ++reads_;
  if (plan_.failReadsAfter >= 0 && reads_ > plan_.failReadsAfter) return Read::Fail;
  if (plan_.shortReadsAfter >= 0 && reads_ > plan_.shortReadsAfter) return Read::Short;
  return Read::Whole;
}

}  // namespace sim
