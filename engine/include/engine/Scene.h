#pragma once
#include "engine/Node.h"

namespace engine {

class Scene;
using ScenePtr = std::shared_ptr<Scene>;

// The root of what is shown. Its content size is the design size.
class Scene : public Node {
public:
    static ScenePtr create();
    Scene();
    std::string describe() const override { return "Scene(" + getName() + ")"; }
};

class Layer;
using LayerPtr = std::shared_ptr<Layer>;

// A full-screen container.
class Layer : public Node {
public:
    static LayerPtr create();
    Layer();
};

// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static std::shared_ptr<LayerColor> create(Color4B color);
    static std::shared_ptr<LayerColor> create(Color4B color, Size size);
    void draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) override;
};

} // namespace engine
