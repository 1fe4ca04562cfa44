/*
 * Logs a step's name, then calls its function if one is set.
 */
#include "load/LoadStepList.h"

#include "engine/Log.h"

void LoadStep::run() const {
    static const engine::Json none;
    engine::debugLog("load step: %s", name.c_str());
    if (function) function(argument ? *argument : none);
}
