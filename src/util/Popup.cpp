/*
 * Animates pop-up layers with engine actions and wires the touch that closes them. Steps that must
 * wait for a motion sit in a CallFunc at the end of its Sequence. Those callbacks, like the touch
 * listener, hold their layer by weak_ptr, so waiting work does not keep a closed layer alive.
 */
#include "util/Popup.h"

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/ui/Helper.h"
#include "util/KitSound.h"

namespace {
constexpr const char* kTouchBlockerName = "wigTouch";
constexpr int kTouchBlockerZOrder = 1000;
} // namespace

void setLayerScaleTo(Popup& popup) {
    engine::ui::WidgetPtr root = popup.getWidget();
    if (!root) return;
    engine::NodePtr panel = engine::ui::Helper::seekWidgetByName(root, popup.getPanelName());
    if (!panel) return;
    // The scale is read before it is zeroed because it is where the motion ends: a panel at 0.8
    // goes 0, 0.9, 0.8. Call this while the panel rests at its own scale.
    const float sx = panel->getScaleX(), sy = panel->getScaleY();
    panel->setScale(0);
    panel->runAction(engine::Sequence::create(engine::ScaleTo::create(0.05f, sx + 0.1f, sy + 0.1f),
                                              engine::ScaleTo::create(0.1f, sx, sy)));
}

void closeLayer(Popup& popup, const engine::NodePtr& layer, std::function<void()> callback) {
    engine::ui::WidgetPtr root = popup.getWidget();
    if (!root) return;
    // Asked before the node is looked up, so any preparation done by the pop-up runs even if the
    // name finds nothing.
    const std::string closeName = popup.getClosePanelName();
    engine::ui::WidgetPtr closeNode = engine::ui::Helper::seekWidgetByName(root, closeName);
    if (!closeNode) return;
    closeNode->setTouchEnabled(true);
    // Kept apart from the weak pointer, which cannot tell "no layer given" from "layer already
    // gone". In the second case lock() gives null and nothing is removed, rather than the close
    // node by mistake.
    const bool hasLayer = layer != nullptr;
    std::weak_ptr<engine::Node> weakLayer = layer;
    closeNode->addTouchEventListener(
        [hasLayer, weakLayer, callback](engine::ui::Widget* sender, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            playKitEffect("ui");
            if (hasLayer)
                removeUILayer(weakLayer.lock());
            else
                removeUILayer(sender->shared_from_this());
            // The removal is only queued at this point, so the callback still finds the layer in
            // its parent.
            if (callback) callback();
        });
}

void removeUILayer(const engine::NodePtr& node) {
    if (node) node->runAction(engine::RemoveSelf::create());
}

void setLayerRemove(const engine::NodePtr& layer, bool remove) {
    if (!layer) return;
    std::weak_ptr<engine::Node> weak = layer;
    layer->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.05f, 0), engine::CallFunc::create([weak, remove] {
                                     auto l = weak.lock();
                                     if (!l) return;
                                     // A hidden layer stays at scale 0, so showing it again takes
                                     // a new scale as well as setVisible(true).
                                     if (remove)
                                         removeUILayer(l);
                                     else
                                         l->setVisible(false);
                                 })));
}

void setLayerScaleToByLayer(const engine::NodePtr& node) {
    if (!node) return;
    node->setScale(0);
    node->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.2f, 1.0f)));
}

void setLayerScaleTobig(const engine::NodePtr& node) {
    if (!node) return;
    // The motion ends at scale 1 whatever scale the node had before, unlike setLayerScaleTo, which
    // returns to the panel's own.
    node->setScale(3);
    node->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.99f), engine::ScaleTo::create(0.1f, 1.0f)));
}

void setLayerHiddlen(const engine::NodePtr& node, const engine::NodePtr& target) {
    if (!node) return;
    // The target may be null or die during the motion; the node then just shrinks.
    std::weak_ptr<engine::Node> weakTarget = target;
    node->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 0), engine::CallFunc::create([weakTarget] {
                                                 if (auto t = weakTarget.lock()) t->setVisible(false);
                                             })));
}

void setLayerTouch(bool on, const engine::NodePtr& layer) {
    if (!layer) return;
    if (!on) {
        removeUILayer(layer->getChildByName(kTouchBlockerName));
        return;
    }
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    auto blocker = engine::ui::Widget::create();
    blocker->setName(kTouchBlockerName);
    blocker->setContentSize(visible);
    blocker->setAnchorPoint({0.5f, 0.5f});
    // With a centre anchor, half the visible size covers the screen from the layer's origin: 960 x
    // 640 puts the blocker at 480, 320.
    blocker->setPosition(visible.width / 2, visible.height / 2);
    blocker->setTouchEnabled(true);
    layer->addChild(blocker, kTouchBlockerZOrder);
}
