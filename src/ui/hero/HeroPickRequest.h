#pragma once
// The scene data with which a screen pushes the hero list to have the player
// pick one of the owned heroes: the home page's replace button of a team card
// and the hero-set editor.
#include <functional>
#include <optional>

#include "SceneData.h"

struct HeroPickRequest : SceneData {
    // Called with the id of the owned hero tapped: true pops the list, so that the
    // requester shows again as it was; false keeps the list up. A request without
    // one opens the list as browsing does.
    std::function<bool(int heroId)> callback;
    // The hero set (1..5) whose members carry the in-team mark; none: set 1.
    std::optional<int> n_finght_config_group_index;
};
