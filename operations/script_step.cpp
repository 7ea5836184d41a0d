#include "operations/script_step.h"

#include <atomic>

namespace {

std::atomic<ScriptStep> installed{nullptr};
std::atomic<ScriptPreparation> preparing{nullptr};
std::atomic<ScriptPreparation> releasing{nullptr};

}  // namespace

void setScriptStep(ScriptStep step) { installed = step; }

ScriptStep scriptStep() { return installed; }

void setScriptPreparation(ScriptPreparation prepare, ScriptPreparation release) {
  preparing = prepare;
  releasing = release;
}

ScriptPreparation scriptPrepare() { return preparing; }

ScriptPreparation scriptRelease() { return releasing; }
