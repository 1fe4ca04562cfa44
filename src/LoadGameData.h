#pragma once
// Loaders of the fixed data files the login load keeps in process-wide tables.
#include "engine/Json.h"

struct LoadGameData {
    // The enemy's defence and hurt effect lists.
    static engine::Json getEnemyDefAndHurEftTable();
    // The background layers of each battle scene.
    static engine::Json getAllScenes();
    // The battle tunables (battleConfig and battleScene).
    static engine::Json getDataConfig();
};
