#pragma once
// Numbers that float over a fighter and fade: the damage a hero blow does to the
// monster (rising, with extra rows for a combo bonus), the damage an enemy blow
// does to the hero (bouncing digit by digit) and heals. The actors choose colour,
// size and anchor; each number lives on a layer of its own in the battle scene
// and is gone 1.5 s after it was asked for.
#include <memory>
#include <string>
#include <string_view>

#include "engine/Node.h"

// Colours of the digit images.
namespace DamageDigitColor {
inline constexpr std::string_view RED = "red";       // the attacker's element beats the defender's
inline constexpr std::string_view YELLOW = "yellow"; // the defender's element beats the attacker's
inline constexpr std::string_view ORANGE = "orange"; // neither
inline constexpr std::string_view GREEN = "green";   // heals
inline constexpr std::string_view VIOLET = "violet"; // poison
} // namespace DamageDigitColor

namespace DamageDigitSize {
inline constexpr std::string_view BIG = "big";       // scale 1.6
inline constexpr std::string_view NORMAL = "normal"; // scale 1.2
inline constexpr std::string_view SMALL = "small";   // scale 0.9
} // namespace DamageDigitSize

// Red, yellow or orange by the element edge (light against dark is red both ways).
std::string_view damageDigitColor(std::string_view attackerElement, std::string_view defenderElement);
// Small below 100, normal below 1000, big from 1000, by the number shown (rounded half up),
// so a value between two bands takes the band of the digits it shows.
std::string_view damageDigitSizeFor(double value);
float damageDigitScale(std::string_view size);
// The character-map image of a colour: cells of 48 x 80 holding "0" to "9".
std::string damageDigitImage(std::string_view color);

class DamageDigit : public std::enable_shared_from_this<DamageDigit> {
public:
    static constexpr int kZOrder = 110;
    static constexpr float kLifetime = 1.5f;

    static std::shared_ptr<DamageDigit> create() { return std::make_shared<DamageDigit>(); }

    // The anchor of the next number.
    void setPosition(engine::Vec2 p) { oldPos = p; }
    // The scene the numbers go into; without one nothing is shown.
    void setScene(const engine::NodePtr& s) { scene = s; }

    // A rising number, with `rows` extra rows showing `second`. The layer of the
    // number, or nullptr without a scene.
    engine::NodePtr play(double value, double second = 0, std::string_view color = DamageDigitColor::RED,
                         std::string_view size = DamageDigitSize::NORMAL, int rows = 0);
    // A number that bounces digit by digit; the rows are accepted and not shown.
    engine::NodePtr playEnemy(double value, std::string_view color = DamageDigitColor::RED,
                              std::string_view size = DamageDigitSize::NORMAL, int rows = 0);

    engine::Vec2 oldPos;
    std::weak_ptr<engine::Node> scene;
    // The layer of the last number.
    std::weak_ptr<engine::Node> layer;

private:
    engine::NodePtr newLayer(double value, std::string& text);
};
