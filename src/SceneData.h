#pragma once
// Base of the typed tables that screens receive with a scene change. A table
// is shared, never copied: the screen, the scene history and whoever built it
// see the same object, so a change by one is seen by all.
class SceneData {
public:
    virtual ~SceneData() = default;
};
