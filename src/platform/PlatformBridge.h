#pragma once
// The game's side of the channel SDKs: their callbacks only raise flags, and
// the global tick polls them here.

// First step of every global tick, before and after login: on Mi and UC polls the
// flags the SDK callbacks raised; on the default platform does nothing.
void updatePlatform();
