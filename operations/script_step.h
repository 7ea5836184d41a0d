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

// Optional, installed with the step: `prepare` starts making the script work
// ready (engine opened, mapper script loaded) away from the worker as a run
// begins, so that it overlaps the worker's first exchanges with the reader;
// `release` lets go of a preparation the run ended without using. Both are
// called on the worker's thread.
using ScriptPreparation = void (*)(FamicomThread* worker);

void setScriptPreparation(ScriptPreparation prepare, ScriptPreparation release);
// The installed pair, or nulls.
ScriptPreparation scriptPrepare();
ScriptPreparation scriptRelease();
