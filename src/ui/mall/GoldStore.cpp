#include "ui/mall/GoldStore.h"

#include <memory>
#include <vector>

// Stand-in: the layer is owned by whoever adds it; until then it is kept here.
GoldStoreLayer* GoldStoreLayer::create() {
    static std::vector<std::shared_ptr<GoldStoreLayer>> made;
    made.push_back(std::make_shared<GoldStoreLayer>());
    return made.back().get();
}
