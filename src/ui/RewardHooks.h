#pragma once
// Puts the stores and pop-ups of the rewards where the code built before them
// waits: the stamina tooltip and the level-up pop-up into the bars' and the
// player data's hooks, the achievements' re-test into every read of the
// experience and every hero granted, and the garrison posting into the daily
// task counter. Start-up calls it.
void installRewardHooks();
