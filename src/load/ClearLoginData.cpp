#include "load/ClearLoginData.h"

#include "SceneSequence.h"

// The scene history is all the login builds so far; the managers join it here
// as the load creates them.
void clearLoginData() {
    SceneSequence::clear();
    g_scenesequence = nullptr;
}
