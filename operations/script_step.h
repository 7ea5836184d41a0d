#pragma once

// The script part of the worker's run. The mapper script host (scripting/)
// builds on the worker, so the worker does not call it by name: whoever
// puts the two together (the cartridge page, a test) installs the host's
// runner here once, before any run.

class FamicomThread;

// Runs the script work of the worker's operation; true when it succeeded.
using ScriptStep = bool (*)(FamicomThread* worker);

void setScriptStep(ScriptStep step);
// The installed step, or null.
ScriptStep scriptStep();
