#include "game/BattleFlags.h"

BattleFlags g_battleFlags;
