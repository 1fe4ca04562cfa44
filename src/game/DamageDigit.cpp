/*
 * Builds each floating number as a layer in the battle scene and hands its motion to engine
 * actions. Both play functions go through newLayer, which places the layer near the anchor, turns
 * the value into digits and schedules its removal; they then add one glyph node per digit and
 * animate it. Nothing is updated by hand afterwards, so delays and durations have to fit within
 * kLifetime.
 */
#include "game/DamageDigit.h"

#include "engine/Action.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/ui/TextAtlas.h"
#include "game/ElementEdge.h"
#include "util/ValueFunctions.h"

namespace {
constexpr float kGlyphWidth = 48, kGlyphHeight = 80;
constexpr float kDigitStep = 40;    // digits stand 40 x scale apart
constexpr float kRowDigitStep = 25; // rows: 25 apart at scale 0.9
constexpr float kRowScale = 0.9f;

// The number shown for a value: rounded half up, as whole decimal digits.
std::string shownDigits(double value) {
    return std::to_string(static_cast<long long>(mathGetRound(value)));
}

engine::NodePtr glyph(char c, const std::string& image, float x, float y, float scale) {
    // One atlas per character lets each digit run its own motion, and the bottom left anchor makes
    // the position the corner of the cell, so digits line up by index times step.
    auto g = engine::ui::TextAtlas::create(std::string(1, c), image, kGlyphWidth, kGlyphHeight, '0');
    g->setAnchorPoint({0, 0});
    g->setPosition(x, y);
    g->setScale(scale);
    return g;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

engine::FiniteTimeActionPtr up(float t, float dy) {
    return engine::MoveBy::create(t, {0, dy});
}
} // namespace

std::string_view damageDigitColor(std::string_view attackerElement, std::string_view defenderElement) {
    if (elementBeats(attackerElement, defenderElement)) return DamageDigitColor::RED;
    if (elementBeats(defenderElement, attackerElement)) return DamageDigitColor::YELLOW;
    return DamageDigitColor::ORANGE;
}

std::string_view damageDigitSizeFor(double value) {
    // Rounding comes before the bands: 99.6 is shown as 100 and counts as NORMAL.
    double shown = mathGetRound(value);
    if (shown < 100) return DamageDigitSize::SMALL;
    if (shown < 1000) return DamageDigitSize::NORMAL;
    return DamageDigitSize::BIG;
}

float damageDigitScale(std::string_view size) {
    if (size == DamageDigitSize::BIG) return 1.6f;
    if (size == DamageDigitSize::SMALL) return 0.9f;
    return 1.2f;
}

std::string damageDigitImage(std::string_view color) {
    return "damagedigit/zd_shuzi_" + std::string(color) + "_big_01.png";
}

engine::NodePtr DamageDigit::newLayer(double value, std::string& text) {
    auto into = scene.lock();
    if (!into) {
        engine::debugLog("DamageDigit: no scene to show %.1f on", value);
        return nullptr;
    }
    auto l = engine::Node::create();
    l->setName("damageDigit");
    l->setCascadeOpacityEnabled(true);
    into->addChild(l, kZOrder);
    // Numbers asked for within one second land on the same offset.
    engine::reseedRandomFromClock();
    const float dx = float(engine::randomInt(1, 10));
    const float dy = float(engine::randomInt(1, 20));
    l->setPosition(oldPos + engine::Vec2(dx, dy));
    text = shownDigits(value);
    // The scene owns the layer and the member only watches it, so it can run empty once RemoveSelf
    // has taken the layer away.
    layer = l;
    l->runAction(engine::Sequence::create(engine::DelayTime::create(kLifetime), engine::RemoveSelf::create()));
    return l;
}

engine::NodePtr DamageDigit::play(double value, double second, std::string_view color, std::string_view size,
                                  int rows) {
    std::string text;
    auto l = newLayer(value, text);
    if (!l) return nullptr;
    const float s = damageDigitScale(size);
    const std::string image = damageDigitImage(color);
    const bool small = size == DamageDigitSize::SMALL;

    auto digits = engine::Node::create();
    digits->setName("digits");
    l->addChild(digits);
    digits->runAction(engine::Sequence::create(engine::DelayTime::create(0.6f), engine::FadeTo::create(0.7f, 0)));
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isDigit(text[i])) continue; // a minus sign has no glyph
        // The index counts a skipped minus sign too, so its place stays blank. Glyphs start 30 x
        // scale low: at scale 1.2 they go from -36 through 0 and 36 to 66.
        auto g = glyph(text[i], image, float(i) * kDigitStep * s, -30 * s, s);
        digits->addChild(g);
        g->runAction(engine::Sequence::create(up(0.3f, 30 * s), up(0.3f, 30 * s), up(0.3f, (small ? 30 : 25) * s)));
    }
    l->runAction(engine::Sequence::create(engine::DelayTime::create(0.05f), engine::FadeTo::create(0, 255)));

    const std::string rowText = shownDigits(second);
    // Where the rows stand depends on the size: NORMAL puts row 1 at y 75 and row 2 at 140, each
    // 65 above the last.
    const float rowX = size == DamageDigitSize::BIG ? 80 : (small ? 10 : 50);
    const float rowY = size == DamageDigitSize::BIG ? 40 : (small ? 8 : 10);
    for (int k = 1; k <= rows; ++k) {
        auto row = engine::Node::create();
        row->setName("row" + std::to_string(k));
        row->setCascadeOpacityEnabled(true);
        row->setPosition(rowX, float(k) * 65 + rowY);
        row->setVisible(false);
        for (size_t j = 0; j < rowText.size(); ++j)
            if (isDigit(rowText[j])) row->addChild(glyph(rowText[j], image, float(j) * kRowDigitStep, 0, kRowScale));
        l->addChild(row);
        // Row k waits 0.1 x k seconds, rises for 0.9 and fades for 0.4: row 2 ends at 1.5 s, just
        // as the layer is removed, and a third row would be cut off in its fade.
        row->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f * float(k)), engine::Show::create(),
                                                up(0.3f, 25 * s), up(0.3f, 20 * s), up(0.3f, 10 * s),
                                                engine::FadeOut::create(0.4f)));
    }
    return l;
}

engine::NodePtr DamageDigit::playEnemy(double value, std::string_view color, std::string_view size, int) {
    std::string text;
    auto l = newLayer(value, text);
    if (!l) return nullptr;
    // Cascading opacity hides the digits with the layer until the action at the end brings it to
    // full after 0.05 s.
    l->setOpacity(0);
    const float s = damageDigitScale(size);
    const std::string image = damageDigitImage(color);

    auto digits = engine::Node::create();
    digits->setName("digits");
    l->addChild(digits);
    digits->runAction(engine::Sequence::create(engine::DelayTime::create(0.6f), engine::FadeOut::create(0.7f)));
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isDigit(text[i])) continue;
        if (size == DamageDigitSize::SMALL) {
            auto g = glyph(text[i], image, float(i) * kDigitStep * s, -30 * s, s);
            digits->addChild(g);
            g->runAction(up(0.3f, 30 * s));
        } else {
            auto g = glyph(text[i], image, float(i) * kDigitStep * s, 0, s);
            digits->addChild(g);
            // Digit i waits 0.1 x i seconds, so the bounce runs from left to right; its moves add
            // up to -17 x scale, which at 1.2 leaves a digit 20.4 below where it began.
            g->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f * float(i)), up(0.1f, 30 * s),
                                                  up(0.2f, -50 * s), up(0.05f, 6 * s), up(0.1f, -6 * s),
                                                  up(0.05f, 3 * s)));
        }
    }
    l->runAction(engine::Sequence::create(engine::DelayTime::create(0.05f), engine::FadeTo::create(0, 255)));
    return l;
}
