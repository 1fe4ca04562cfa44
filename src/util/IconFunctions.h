#pragma once
// The icons that screens share: a good with its grade frame and count (a tap
// opens its details), a general's head, the gold and premium-currency icons, a
// sprite cut by a mask, and the selection frame.
#include <memory>
#include <optional>

#include "engine/Sprite.h"
#include "engine/ui/Widget.h"

class BaseGood;
class BaseGenerals;

// The icon of the good, added to parent and returned: its picture (masked for a
// fragment or a soul), its badge, its grade frame, and the count when one is given.
// With popupParent, a release on parent opens the good's details there (z-order 100,
// tag 1); without, the icon takes no taps. good must have a known kind and grade.
engine::ui::WidgetPtr GoodsIconHandle(const std::shared_ptr<BaseGood>& good, engine::ui::Widget* parent,
                                      std::optional<long long> count = std::nullopt,
                                      engine::Node* popupParent = nullptr);

// The general's head in its frame, added to parent and returned; the layout's
// picture stays when the head's file is missing. With popupParent, a release on
// parent opens the general's details there.
engine::ui::WidgetPtr setHeadImage(const std::shared_ptr<BaseGenerals>& general, engine::ui::Widget* parent,
                                   engine::Node* popupParent = nullptr);

// The gold (scale 1.2) and premium-currency (scale 1.3) icons with the amount, or
// without a label when there is none; added to parent and returned.
engine::ui::WidgetPtr setCoinImage(engine::Node* parent, std::optional<long long> amount = std::nullopt);
engine::ui::WidgetPtr setDiamondsImage(engine::Node* parent, std::optional<long long> amount = std::nullopt);

// A new sprite showing the sprite cut to the mask's shape: its colour and alpha
// times the mask's alpha, in the mask's box. Both are anchored at (0, 0) and the
// mask put at (0, 0) first, so the sprite's position places it inside the mask.
engine::SpritePtr getSpriteByMaskSprite(const engine::SpritePtr& sprite, const engine::SpritePtr& mask);

// Adds the selection frame to the node (tag 1).
void setSelectEffect(engine::Node* node);
