#pragma once

// The script part of the worker's run. The mapper script host (scripting/)
// builds on the worker, so the worker does not call it by name: whoever
// puts the two together (the cartridge page, a test) installs the host's
// runner here once, before any run.

#include <memory>

class FamicomThread;

// Runs the script work of the worker's operation; true when it succeeded.
using ScriptStep = bool (*)(FamicomThread* worker);

void setScriptStep(ScriptStep step);
// The installed step, or null.
ScriptStep scriptStep();

// What a host makes ready for the worker's first script step before the
// worker speaks to the reader (an engine opened, the script compiled), so
// that the reader's answers and the script's first command follow each
// other without the pause of that work. The worker keeps it until its run
// has ended and then releases it; only the host knows what it holds, and a
// step that finds nothing fitting does all of its work itself.
class PreparedScript {
 public:
  virtual ~PreparedScript() = default;
};

// Makes ready what the worker's coming operation needs, or returns null
// (nothing to prepare, or it failed: the step then reports the failure
// where it always does).
using ScriptPreparation = std::unique_ptr<PreparedScript> (*)(FamicomThread* worker);

void setScriptPreparation(ScriptPreparation preparation);
// The installed preparation, or null.
ScriptPreparation scriptPreparation();
