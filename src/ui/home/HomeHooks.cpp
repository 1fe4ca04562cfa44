/*
 * Ties an object's lifetime to a layer through a hidden child node, and holds the one shared set
 * of home-page hooks.
 */
#include "ui/home/HomeHooks.h"

namespace {

struct Keeper : engine::Node {
    std::shared_ptr<void> kept;
};

} // namespace

void keepWithLayer(const engine::NodePtr& layer, std::shared_ptr<void> object) {
    if (!layer) return;
    auto keeper = std::make_shared<Keeper>();
    keeper->kept = std::move(object);
    keeper->setVisible(false);
    layer->addChild(keeper);
}

HomeHooks& homeHooks() {
    static HomeHooks hooks;
    return hooks;
}
