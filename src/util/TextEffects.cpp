/*
 * Draws label outlines and floats the texts of what a hero gained. For the floating texts,
 * setNumEffects builds the new general, getNumEffectGains turns the sources into twelve rows,
 * getNumEffectText words each row, and floatText puts the label on the layer at once or after a
 * delay. The row number ties the label table, the equipment kinds and the gain values together, so
 * their orders must change together.
 */
#include "util/TextEffects.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/BaseGenerals.h"
#include "base/BaseGood.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "manager/ManagerWeapon.h"
#include "util/NodeFunctions.h"
#include "util/ValueFunctions.h"

namespace {

constexpr int kStrokeCopies = 4;
constexpr std::array<engine::Vec2, kStrokeCopies> kStrokeOffsets = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

// Indexed by gain row: rows 0 to 8 follow the order of rounded(), rows 9 to 11 that of
// starGrowth(). Each label brings its own plus sign, so it suits values above 0.
constexpr std::array<const char*, 12> kGainLabels = {"生命值+",   "攻击力+",   "防御力+",   "暴击力+",
                                                     "生命恢复+", "精力恢复+", "运势+",     "攻击速度+",
                                                     "防御持久+", "生命成长+", "攻击成长+", "防御成长+"};
// The equipment bonus behind each of the first seven rows.
constexpr std::array<int, 7> kEquipmentKinds = {
    g_enum_n_equipment_add_value::HP,         g_enum_n_equipment_add_value::AP,
    g_enum_n_equipment_add_value::DP,         g_enum_n_equipment_add_value::VIOLENCE,
    g_enum_n_equipment_add_value::HP_RECOVER, g_enum_n_equipment_add_value::MAGIC_RECOVER,
    g_enum_n_equipment_add_value::LUCK};

constexpr const char* kFont = "res/fonts/ziti.TTF";
constexpr float kFontSize = 23;
constexpr engine::Color4B kColour{5, 161, 12, 255};
constexpr float kAboveAnchor = 150;
constexpr int kTextZOrder = 10;
constexpr float kRise = 50, kRiseSeconds = 0.5f, kFadeSeconds = 0.3f;

// Rows 0 to 8. Both sides are rounded before they are subtracted, so the text matches the
// difference of whole numbers: 10.4 to 10.6 counts as 10 to 11, a gain of 1, while 10.5 to 11.4 is
// 11 to 11 and shows nothing.
std::array<double, 9> rounded(const BaseGenerals& g) {
    return {mathGetRound(g.getHp()),   mathGetRound(g.getAttack()),      mathGetRound(g.getDefense()),
            mathGetRound(g.getCrit()), mathGetRound(g.getHpRecovery()),  mathGetRound(g.getEnergyRecovery()),
            mathGetRound(g.getLuck()), mathGetRound(g.getAttackSpeed()), mathGetRound(g.getDefenseSustain())};
}

// Rows 9 to 11, each general read at its own current star. A star without a growth value counts as
// 0. These stay unrounded, which is why numberText has to handle fractions.
std::array<double, 3> starGrowth(const BaseGenerals& g) {
    const int star = g.getStarCurrent();
    return {g.getStarGrowingValueHp(star).value_or(0), g.getStarGrowingValueAp(star).value_or(0),
            g.getStarGrowingValueDp(star).value_or(0)};
}

// Whole numbers as they are; others with at most two decimals, trailing zeros dropped.
std::string numberText(double v) {
    // The size limit keeps the cast within the range of long long. 25.0 gives "25".
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    // The decimal point stops this loop, so zeros of the whole part survive: 9.999 prints as
    // "10.00", becomes "10." here and "10" after the next step.
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Runs at the moment the text appears, perhaps seconds after setNumEffects returned. It therefore
// checks that both nodes still live and reads the anchor's position now, following an anchor that
// has moved.
void floatText(const std::weak_ptr<engine::Node>& weakLayer, const std::weak_ptr<engine::Node>& weakAnchor,
               const std::string& text) {
    auto layer = weakLayer.lock();
    auto anchor = weakAnchor.lock();
    if (!layer || !anchor) return;
    auto label = engine::Label::create(text, kFont, kFontSize);
    label->setTextColor(kColour);
    const engine::Vec2 at = anchor->getPosition();
    // The anchor's position is used in the layer without conversion, so the anchor must be placed
    // in the layer's coordinates.
    label->setPosition(at.x, at.y + kAboveAnchor);
    layer->addChild(label, kTextZOrder);
    // The label lives 0.8 s but texts come every 0.5 s, so two are visible together for 0.3 s. By
    // then the older one has risen its full 50 px, which keeps them apart over a still anchor.
    label->runAction(engine::Sequence::create(engine::MoveBy::create(kRiseSeconds, {0, kRise}),
                                              engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create()));
}

} // namespace

void setStrokeText(engine::ui::Text* label, engine::Color3B colour) {
    if (!label || !label->getParent()) return;
    engine::Node* parent = label->getParent();
    const engine::Vec2 at = label->getPosition();
    const int z = label->getLocalZOrder();
    for (int i = 0; i < kStrokeCopies; ++i) {
        auto copy = std::dynamic_pointer_cast<engine::ui::Text>(label->clone());
        if (!copy) continue;
        const engine::Vec2 d = kStrokeOffsets[static_cast<std::size_t>(i)];
        copy->setPosition(at.x + d.x, at.y + d.y);
        // updateStrokeText finds the copies by these names, which do not tell whose label they
        // copy. Outlined labels therefore need different parents.
        copy->setName("stroke_text_" + std::to_string(i + 1));
        copy->setTextColor({colour.r, colour.g, colour.b, 255});
        parent->addChild(copy, z);
    }
    // One above the copies, so the label's own text is drawn over its outline.
    label->setLocalZOrder(z + 1);
}

// Only text and visibility follow the label; the copies keep the position and colour that
// setStrokeText gave them.
void updateStrokeText(const engine::NodePtr& parent, const engine::ui::Text* label) {
    if (!parent || !label) return;
    const std::string& text = label->getString();
    for (int i = 1; i <= kStrokeCopies; ++i) {
        auto copy =
            std::dynamic_pointer_cast<engine::ui::Text>(getNodeChildByName(parent, "stroke_text_" + std::to_string(i)));
        if (!copy) continue;
        if (text.empty()) {
            copy->setVisible(false);
        } else {
            copy->setString(text);
            copy->setVisible(true);
        }
    }
}

NumEffectGains getNumEffectGains(const BaseGood* equipment, const BaseGenerals* oldGeneral,
                                 const BaseGenerals* newGeneral) {
    NumEffectGains gains;
    if (equipment)
        for (std::size_t i = 0; i < kEquipmentKinds.size(); ++i)
            gains.value[i] = equipment->getEquipmentAddValue(kEquipmentKinds[i]);
    // Both generals are needed for a comparison; with one missing, the equipment's values stand.
    if (oldGeneral && newGeneral) {
        const auto before = rounded(*oldGeneral), after = rounded(*newGeneral);
        for (std::size_t i = 0; i < before.size(); ++i)
            gains.value[i] = after[i] - before[i];
        const auto growthBefore = starGrowth(*oldGeneral), growthAfter = starGrowth(*newGeneral);
        // Growth follows the nine compared values, so its three entries land in rows 9, 10 and 11.
        for (std::size_t i = 0; i < growthBefore.size(); ++i)
            gains.value[before.size() + i] = growthAfter[i] - growthBefore[i];
    }
    return gains;
}

std::string getNumEffectText(std::size_t row, double value) {
    // A row beyond the table gives the bare number.
    if (row >= kGainLabels.size()) return numberText(value);
    return kGainLabels[row] + numberText(value);
}

void setNumEffects(const engine::NodePtr& layer, const engine::NodePtr& anchorNode,
                   const std::shared_ptr<BaseGood>& equipment, const std::shared_ptr<BaseGenerals>& oldGeneral,
                   const engine::Json* newHeroRecord) {
    if (!layer || !anchorNode) return;
    // Stays null when the old general, the record or the roster is missing; the gains then come
    // from the equipment alone.
    GeneralsPtr newGeneral;
    if (oldGeneral && newHeroRecord && g_managerweapon)
        newGeneral = g_managerweapon->createGeneralsByNetData(*newHeroRecord);
    const NumEffectGains gains = getNumEffectGains(equipment.get(), oldGeneral.get(), newGeneral.get());

    std::weak_ptr<engine::Node> weakLayer = layer, weakAnchor = anchorNode;
    int shown = 0;
    for (std::size_t row = 0; row < gains.value.size(); ++row) {
        // Written as a negated test so that a NaN is skipped along with zero and losses.
        if (!(gains.value[row] > 0)) continue;
        std::string text = getNumEffectText(row, gains.value[row]);
        if (shown == 0) {
            floatText(weakLayer, weakAnchor, text);
        } else {
            // The delay counts texts shown, not rows: gains in rows 0, 2 and 5 appear at 0, 0.5
            // and 1 s. The callback owns a copy of the text, since the loop's string is gone by
            // then.
            layer->runAction(engine::Sequence::create(
                engine::DelayTime::create(kNumEffectInterval * float(shown)),
                engine::CallFunc::create([weakLayer, weakAnchor, text] { floatText(weakLayer, weakAnchor, text); })));
        }
        ++shown;
    }
}
