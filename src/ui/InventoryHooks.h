#pragma once
// Puts the goods details pop-up where the goods icons wait for it, so that
// every icon with a pop-up parent opens it. Start-up calls it.
void installInventoryHooks();
