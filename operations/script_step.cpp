#include "operations/script_step.h"

#include <atomic>

namespace {

std::atomic<ScriptStep> installedStep{nullptr};
std::atomic<ScriptPreparation> installedPreparation{nullptr};

}  // namespace

void setScriptStep(ScriptStep step) { installedStep = step; }

ScriptStep scriptStep() { return installedStep; }

void setScriptPreparation(ScriptPreparation preparation) { installedPreparation = preparation; }

ScriptPreparation scriptPreparation() { return installedPreparation; }
