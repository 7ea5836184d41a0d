#include "operations/script_step.h"

#include <atomic>

namespace {

std::atomic<ScriptStep> installed{nullptr};

}  // namespace

void setScriptStep(ScriptStep step) { installed = step; }

ScriptStep scriptStep() { return installed; }
