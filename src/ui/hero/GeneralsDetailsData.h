#pragma once
// The scene data of the hero details screen: the owned hero it shows, the
// roster's own record (so a change made there shows in every list holding it).
#include <memory>

#include "SceneData.h"

class BaseGenerals;

struct GeneralsDetailsData : SceneData {
    std::shared_ptr<BaseGenerals> hero;
};
