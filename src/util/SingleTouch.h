#pragma once
// The single-touch lock: of the nodes registered here (the bottom bar's tabs),
// only one can be pressed at a time. From the first event of a press on one of
// them until that press ends or is cancelled, the others ignore their touches.
// A scene change empties the registry; the pop of a pushed scene only frees the lock.
#include <functional>

#include "engine/ui/Widget.h"

using NodeTouchHandler = std::function<void(engine::ui::Widget* node, engine::TouchPhase event)>;

// Registers the node under its name with its handler; returns the shared listener, which the caller attaches
// as the node's touch listener.
engine::ui::Widget::TouchListener setNodeTouchHandle(engine::ui::Widget* node, NodeTouchHandler handler);
// The shared listener.
void nodeHandleCallback(engine::ui::Widget* node, engine::TouchPhase event);
// Empties the registry and frees the lock.
void resetTouchInfoAll();
// Frees the lock and marks every registered node idle.
void resetTouchOnlyInfoNode();

// A registered node's last touch event (-1 when idle) and its registration number; -1 and 0 for other nodes.
int getNodeTouchState(const engine::ui::Widget* node);
int getNodeTouchIndex(const engine::ui::Widget* node);
