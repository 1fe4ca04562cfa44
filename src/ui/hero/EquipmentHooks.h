#pragma once
// Fills the hero screens' popup slots with the skill upgrade, the synthesis and
// the drop sources (the details screen's slots and the hero list's summon row).
void installEquipmentHooks();
