/*
 * Makes scenes and layers that take the Director's visible size when constructed, and colour
 * layers that fill their own area.
 */
#include "engine/Scene.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

ScenePtr Scene::create() { return std::make_shared<Scene>(); }
// The size is read once here, so the Director must have its visible size before a scene is made.
Scene::Scene() { setContentSize(Director::getInstance().getVisibleSize()); }

LayerPtr Layer::create() { return std::make_shared<Layer>(); }
Layer::Layer() { setContentSize(Director::getInstance().getVisibleSize()); }

std::shared_ptr<LayerColor> LayerColor::create(Color4B color) {
    return create(color, Director::getInstance().getVisibleSize());
}
std::shared_ptr<LayerColor> LayerColor::create(Color4B color, Size size) {
    auto l = std::make_shared<LayerColor>();
    l->setColor({color.r, color.g, color.b});
    // Alpha becomes the node's opacity, so visit() combines it with the parents' opacity before
    // draw() puts it back into the colour.
    l->setOpacity(color.a);
    l->setContentSize(size);
    return l;
}
void LayerColor::draw(Renderer& r, const Affine& t, uint8_t opacity, bool) {
    Color3B c = getColor();
    r.drawRect(t, {0, 0, getContentSize().width, getContentSize().height}, {c.r, c.g, c.b, opacity});
}

} // namespace engine
