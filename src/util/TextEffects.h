#pragma once
// Text effects that screens share: an outline made of four offset copies of a
// label, and the floating texts that show what an equipment or an upgrade added.
#include <array>
#include <memory>
#include <string>

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/Types.h"
#include "engine/ui/Text.h"

class BaseGood;
class BaseGenerals;

// Four copies of the label one pixel right, left, up and down, named "stroke_text_1"
// .. "stroke_text_4", in the colour, beside it in its parent at its z-order; the label
// itself moves one z-order up. The label must have a parent.
void setStrokeText(engine::ui::Text* label, engine::Color3B colour);
// After a change of the label's text: the copies under parent take it (hidden while it is empty).
void updateStrokeText(const engine::NodePtr& parent, const engine::ui::Text* label);

// The gains to show, in display order: HP, attack, defence, crit, HP recovery, energy
// recovery, luck, attack speed, defence sustain, and the HP, attack and defence star
// growth. An equipment gives the first seven from its bonuses; an old general with the
// server's new record of it gives all twelve (new minus old; the first nine compared
// rounded), which replace the equipment's. Nothing at all gives no gains.
struct NumEffectGains {
    std::array<double, 12> value{};
};
NumEffectGains getNumEffectGains(const BaseGood* equipment, const BaseGenerals* oldGeneral,
                                 const BaseGenerals* newGeneral);
// The text of a gain row (0-based): its label and the value, as "攻击力+25".
std::string getNumEffectText(std::size_t row, double value);

// Floats a text for every gain above 0 over the layer, one every 0.5 s from now, each
// 150 px above the anchor node's position when it appears; each rises 50 px in 0.5 s,
// fades out in 0.3 s and goes. The new general is built from newHeroRecord by the roster.
void setNumEffects(const engine::NodePtr& layer, const engine::NodePtr& anchorNode,
                   const std::shared_ptr<BaseGood>& equipment, const std::shared_ptr<BaseGenerals>& oldGeneral,
                   const engine::Json* newHeroRecord);

inline constexpr float kNumEffectInterval = 0.5f;
