#pragma once
// The top information bar's refresh, run by the global tick.

// Writes the player's counters into the top bar of the running scene; does nothing
// when the scene has no bar or nobody is logged in.
void flushTopInfo();
