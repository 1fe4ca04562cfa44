#pragma once
// Where toasts and confirm dialogs go: the scene running at the moment of the call.
#include "engine/Scene.h"

engine::ScenePtr getDialogScene();
