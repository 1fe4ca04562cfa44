#pragma once
// The developer's gallery: every hero or every monster figure in a grid, each
// playing one animation, for a look at the art (script command `gallery`).
#include <string>

#include "engine/Scene.h"

enum class GalleryKind { Heroes, Monsters };

// The gallery scene; each figure plays `animation` looped (its first animation when it has none of
// that name). The figures are named "gallery_<resource>" for tests and scripts.
engine::ScenePtr createGalleryScene(GalleryKind kind, const std::string& animation);
