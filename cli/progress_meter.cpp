#include "cli/progress_meter.h"

#include <algorithm>

void ProgressMeter::report(int done, int total, int64_t elapsedMs) {
  if (lastTotal_ >= 0 && (total != lastTotal_ || done < lastDone_)) {
    base_ += lastDone_;
    lastDone_ = 0;
  }
  lastDone_ = std::max(done, 0);
  lastTotal_ = total;
  elapsedMs_ = elapsedMs;
}

double ProgressMeter::fraction() const {
  if (expected_ > 0) return std::min(1.0, static_cast<double>(moved()) / static_cast<double>(expected_));
  if (lastTotal_ > 0) return std::min(1.0, static_cast<double>(lastDone_) / lastTotal_);
  return 0.0;
}

double ProgressMeter::bytesPerSecond() const {
  if (elapsedMs_ <= 0) return 0.0;
  return static_cast<double>(moved()) * 1000.0 / static_cast<double>(elapsedMs_);
}

double ProgressMeter::secondsLeft() const {
  const double rate = bytesPerSecond();
  if (expected_ <= 0 || rate <= 0.0) return -1.0;
  return std::max<double>(0.0, static_cast<double>(expected_ - moved()) / rate);
}
