#pragma once
// The scene history: which scenes were shown with which data, newest first,
// and the ways back (the top bar's Back, the return from a battle).
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "SceneValue.h"

// One recorded switch: the scene id and exactly the data given with it (a
// table is held, not copied).
struct SceneHistoryEntry {
    int id = -1;
    SceneValue data;
};

class SceneSequence {
public:
    // Made on first use with an empty history.
    static SceneSequence* getInstance();
    // Forgets the instance (and g_scenesequence when it points there); the next getInstance starts empty.
    static void clear();

    // LOGIN is never recorded; anything else becomes the newest entry, also a repeat of the newest.
    void addScene(int sceneId, const SceneValue& data);
    void removeAll();
    // Drops the newest entry; nothing on an empty history.
    void removeLastScene();
    // (id, data) of the newest entry; (-1, nil) when empty.
    std::pair<int, SceneValue> getEndSceneId() const;
    // The second-newest entry; none with fewer than two.
    std::optional<SceneHistoryEntry> getLastSceneData() const;

    // Shows an entry again; none leads home. A battle list first fetches fresh scores; refused, it
    // stays where it is, unless a battle is being left: then it opens with the scores it holds.
    void showScene(const std::optional<SceneHistoryEntry>& entry, bool leavingBattle = false);
    // Back: drops the newest entry and shows the one before it. Back onto a battle list keeps the
    // history as it is until the list's scores are in; refused, or after the player went elsewhere
    // meanwhile, the reply changes nothing.
    void showLastScene();
    // Out of a battle: back to the battle list it was started from, or the chapter map, or home.
    void showLastSceneFromFinght();

    // The entries, newest first.
    std::vector<SceneHistoryEntry> entries() const;
    std::size_t size() const { return entries_.size(); }

private:
    SceneSequence() = default;
    // Back onto the battle list at `index`: the newer entries go only once its fresh scores are in.
    void backToBattleList(std::size_t index);

    // Newest at the back: the history grows and shrinks at its newest end.
    std::vector<SceneHistoryEntry> entries_;
};

// Set by the login data load; null before the first login and after a logout,
// when switches go unrecorded.
extern SceneSequence* g_scenesequence;
