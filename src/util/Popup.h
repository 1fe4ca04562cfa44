#pragma once
// Pop-ups open and close one way. A pop-up names its root widget, the panel in
// it that pops in, and the node whose release closes it (as a rule the
// full-screen backdrop). An opener adds the pop-up's layer to a parent at
// z-order 100, then calls setLayerScaleTo and closeLayer.
//
// Every removal goes through removeUILayer, one action step later, so a touch
// handler may remove its own pop-up: the removal happens after it has returned.
#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/ui/Widget.h"

class Popup {
public:
    virtual ~Popup() = default;
    virtual engine::ui::WidgetPtr getWidget() = 0;
    virtual std::string getPanelName() = 0;
    // May prepare the pop-up for the hook (most make their box take touches, so that a tap on the box does not
    // reach the backdrop).
    virtual std::string getClosePanelName() = 0;
};

// Pops the panel in: from 0 to its own scale + 0.1 in 0.05 s, back to its scale in 0.1 s.
void setLayerScaleTo(Popup& popup);
// Hooks the close node: its release plays "ui", removes `layer` (without one, the close node itself), then
// calls callback. Without a close node nothing is hooked.
void closeLayer(Popup& popup, const engine::NodePtr& layer = nullptr, std::function<void()> callback = nullptr);
// Shrinks the layer to nothing in 0.05 s, then removes it (or, with remove false, hides it).
void setLayerRemove(const engine::NodePtr& layer, bool remove = true);
// Removes the node from its parent at its next action step.
void removeUILayer(const engine::NodePtr& node);
// From 0 to 1.2 in 0.1 s, then to 1 in 0.2 s (the login panels).
void setLayerScaleToByLayer(const engine::NodePtr& node);
// From 3 to 0.99 in 0.1 s, then to 1 in 0.1 s (the drawn hero's card).
void setLayerScaleTobig(const engine::NodePtr& node);
// Shrinks the node to nothing in 0.2 s, then hides target.
void setLayerHiddlen(const engine::NodePtr& node, const engine::NodePtr& target);
// Puts up (on) or takes down a full-screen blank "wigTouch" on the layer that swallows every touch.
void setLayerTouch(bool on, const engine::NodePtr& layer);
