/*
 * Asks the Director afresh on each call, keeping no scene itself.
 */
#include "dialog/DialogScene.h"

#include "engine/Director.h"

engine::ScenePtr getDialogScene() {
    return engine::Director::getInstance().getRunningScenePtr();
}
