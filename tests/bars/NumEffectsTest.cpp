// The floating stat gains: which gains an equipment or an upgrade gives, their
// texts, and their timing on the layer.
#include <gmock/gmock.h>

#include "BarsFixture.h"
#include "base/BaseGenerals.h"
#include "base/BaseGood.h"
#include "engine/Label.h"
#include "manager/ManagerWeapon.h"
#include "roster/RosterTestSupport.h"
#include "util/TextEffects.h"

namespace bars_test {
namespace {

using ::testing::ElementsAre;
namespace add = g_enum_n_equipment_add_value;

// These tests put floating gain texts on a plain layer of an open scene, run the game frame by
// frame and read the labels back from the layer's children. What was shown is thus judged by the
// label's text, place and time on the layer. The upgrade test also fills the shared roster of
// generals, so the tear-down empties it.
class NumEffectsTest : public BarsTest {
protected:
    void SetUp() override {
        BarsTest::SetUp();
        open(g_enum_scene_id::GENERALS_DETAILS);
        layer = engine::Node::create();
        scene()->addChild(layer);
        // A plain node, not a label, so texts() passes over it although it is a child of the same
        // layer.
        anchor = engine::Node::create();
        anchor->setPosition(200, 400);
        layer->addChild(anchor);
    }
    void TearDown() override {
        ManagerWeapon::clear();
        BarsTest::TearDown();
    }
    // The floating texts on the layer now, oldest first.
    std::vector<std::shared_ptr<engine::Label>> texts() const {
        std::vector<std::shared_ptr<engine::Label>> out;
        for (const auto& child : layer->getChildren())
            if (auto l = std::dynamic_pointer_cast<engine::Label>(child)) out.push_back(l);
        return out;
    }
    // Every text that floated up in that time, in the order they came.
    std::vector<std::string> collect(double seconds) {
        // Looks once before the first frame, to catch a text added by the call itself, and then
        // after each frame, so a text that fades within the time is still listed.
        std::vector<std::string> out;
        std::vector<std::shared_ptr<engine::Label>> known; // held, so that no new text reuses an address
        auto look = [&] {
            // Labels are told apart by pointer, not by wording, so two texts that read the same
            // would count twice.
            for (const auto& l : texts())
                if (std::find(known.begin(), known.end(), l) == known.end()) {
                    known.push_back(l);
                    out.push_back(l->getString());
                }
        };
        look();
        // Sixty frames make a second, and the 0.5 rounds to the nearest frame: 2.0 s gives 120
        // looks.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) {
            game->frames(1);
            look();
        }
        return out;
    }
    std::vector<std::string> strings() const {
        std::vector<std::string> out;
        for (const auto& l : texts())
            out.push_back(l->getString());
        return out;
    }
    engine::NodePtr layer, anchor;
};

std::shared_ptr<BaseGood> equipment(std::initializer_list<std::pair<int, double>> bonuses) {
    auto g = BaseGood::create();
    for (auto [kind, v] : bonuses)
        g->setEquipmentAddValue(kind, v);
    return g;
}

TEST_F(NumEffectsTest, AnEquipmentGivesItsPositiveBonusesInDisplayOrder) {
    struct Case {
        const char* what;
        std::shared_ptr<BaseGood> item;
        std::vector<std::string> shown;
    } cases[] = {
        {"luck only", equipment({{add::LUCK, 2}}), {"运势+2"}},
        {"attack, HP and a negative defence",
         equipment({{add::AP, 25}, {add::HP, 120}, {add::DP, -3}}),
         {"生命值+120", "攻击力+25"}},
        {"the kinds an equipment cannot show",
         equipment({{add::ATTACK_SPEED, 0.2}, {add::DEF_SUSTAIN, 1}, {add::MAGIC_RECOVER, 1.5}}),
         {"精力恢复+1.5"}},
        {"nothing", equipment({}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This removes the anchor with the old texts, so it has to be added again before the next
        // call.
        layer->removeAllChildren();
        layer->addChild(anchor);
        setNumEffects(layer, anchor, c.item, nullptr, nullptr);
        // Two seconds are enough here: at most two texts come, the second at 0.5 s, and an
        // unexpected extra one would make the lists differ.
        EXPECT_EQ(collect(2.0), c.shown);
    }
}

TEST_F(NumEffectsTest, GainTextsAreSpacedByTheirInterval) {
    setNumEffects(layer, anchor, equipment({{add::HP, 10}, {add::AP, 5}, {add::LUCK, 1}}), nullptr, nullptr);
    EXPECT_THAT(strings(), ElementsAre("生命值+10")) << "the first at once";
    auto first = texts().front();
    // The text starts 150 above the anchor: 400 + 150 = 550.
    EXPECT_EQ(first->getPosition(), (engine::Vec2{200, 550}));
    EXPECT_EQ(first->getLocalZOrder(), 10);
    EXPECT_EQ(first->getTextColor(), (engine::Color4B{5, 161, 12, 255}));
    EXPECT_FLOAT_EQ(first->getFontSize(), 23);

    // The anchor's place is taken when each text appears.
    anchor->setPosition(100, 100);
    // 29 frames are one short of the 0.5 s interval, so the second text must not be there yet.
    game->frames(29);
    EXPECT_EQ(texts().size(), 1u);
    EXPECT_NEAR(first->getPositionY(), 550 + 50 * 29 / 30.0, 1.0) << "rising 50 px in 0.5 s";
    game->frames(1);
    EXPECT_THAT(strings(), ElementsAre("生命值+10", "攻击力+5")) << "the second at 0.5 s";
    EXPECT_EQ(texts().back()->getPositionX(), 100);
    // The moved anchor gives 100 + 150 = 250; the 2 px leave room for one frame of rising, 50 / 30
    // = 1.67 px.
    EXPECT_NEAR(texts().back()->getPositionY(), 250, 2);
    // Now at 1.0 s: the second text is 0.5 s old and the third has just come.
    game->runFor(0.5);
    EXPECT_THAT(strings(), ElementsAre("攻击力+5", "运势+1")) << "the first gone after 0.8 s";
    game->runFor(1.0);
    EXPECT_TRUE(texts().empty());
}

TEST_F(NumEffectsTest, AnUpgradeGivesNewMinusOldReplacingTheEquipments) {
    ManagerWeapon& roster = ManagerWeapon::getInstance();
    // The fractions are chosen to show the rounding: unrounded, the HP gain would be 60.2 and the
    // luck gain 0.4.
    Json before = roster_test::heroRecord(101, {{"hp", 700.4}, {"ap", 70}, {"luck", 6}, {"star", 1}});
    Json after = roster_test::heroRecord(101, {{"hp", 760.6}, {"ap", 69}, {"luck", 6.4}, {"star", 2}});
    GeneralsPtr old = roster.createGeneralsByNetData(before);
    GeneralsPtr now = roster.createGeneralsByNetData(after);
    ASSERT_TRUE(old && now);

    NumEffectGains gains = getNumEffectGains(nullptr, old.get(), now.get());
    EXPECT_DOUBLE_EQ(gains.value[0], 61) << "compared rounded: 761 - 700";
    EXPECT_DOUBLE_EQ(gains.value[1], -1);
    EXPECT_DOUBLE_EQ(gains.value[6], 0) << "6.4 rounds to 6";
    const int s1 = old->getStarCurrent(), s2 = now->getStarCurrent();
    // The star gains are the difference of each general's value at its own star, a missing value
    // counting as 0.
    EXPECT_DOUBLE_EQ(gains.value[9],
                     now->getStarGrowingValueHp(s2).value_or(0) - old->getStarGrowingValueHp(s1).value_or(0));

    // With an equipment too, the upgrade's gains stand alone: no luck, no fall in attack.
    auto item = equipment({{add::LUCK, 9}});
    setNumEffects(layer, anchor, item, old, &after);
    std::vector<std::string> expected = {"生命值+61"};
    // The last three gains depend on the configuration, so the expected texts are built from the
    // computed gains, and only from positive ones.
    for (std::size_t i = 0; i < 3; ++i)
        if (gains.value[9 + i] > 0) expected.push_back(getNumEffectText(9 + i, gains.value[9 + i]));
    EXPECT_EQ(collect(3.0), expected);

    // Without the roster there is no new general: the equipment's gains are shown.
    layer->removeAllChildren();
    layer->addChild(anchor);
    ManagerWeapon::clear();
    setNumEffects(layer, anchor, item, old, &after);
    EXPECT_THAT(strings(), ElementsAre("运势+9"));
}

TEST_F(NumEffectsTest, TextsStopWithTheirLayer) {
    setNumEffects(layer, anchor, equipment({{add::HP, 10}, {add::AP, 5}}), nullptr, nullptr);
    std::weak_ptr<engine::Node> weak = layer;
    layer->removeFromParent();
    // The fixture's own references must go too, or the weak pointer could not expire.
    layer.reset();
    anchor.reset();
    // Runs past 0.5 s, when the second text was due: the waiting text must neither need the layer
    // nor keep it alive.
    game->runFor(1.0);
    EXPECT_TRUE(weak.expired());
}

} // namespace
} // namespace bars_test
