#pragma once
// Stand-in for the gold store's panel until the gold store lands: an empty
// layer, so that the mall's entry can open it through its host.
#include <memory>

#include "engine/Node.h"

class GoldStoreLayer : public engine::Node {
public:
    static GoldStoreLayer* create();
};
