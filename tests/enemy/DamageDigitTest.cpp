/*
 * Pins down how damage becomes numbers on screen: the colour and size a blow gets, what the glyphs
 * spell, where they stand and when they go. The colour and size choices are checked as plain
 * tables. The scene tests step the director's main loop frame by frame and read the result back
 * from the layer's child nodes. The last group runs a whole battle instead: it stores an element
 * and a damage value on the hero, lets the enemy actor show them, and reads the layer held by that
 * actor's digit. The value must be stored first, because the show call takes no damage argument.
 */
#include <gtest/gtest.h>

#include "base/BaseSkill.h"
#include "enemy/EnemyTestSupport.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/TextAtlas.h"
#include "game/DamageDigit.h"

namespace {
using engine::ui::TextAtlas;

// The number a digit node shows, and the image its glyphs come from.
struct Shown {
    std::string text;
    std::string image;
    std::vector<engine::Vec2> positions;
};

// Looks at direct children only and skips those that are not a TextAtlas. The text is joined in
// child order, with one position per glyph, while the image is that of the last glyph. A null node
// gives an empty result, so a missing child fails a comparison instead of crashing the test.
Shown shownBy(const engine::NodePtr& node) {
    Shown s;
    if (!node) return s;
    for (const auto& c : node->getChildren())
        if (auto g = engine::nodeCast<TextAtlas>(c)) {
            s.text += g->getString();
            s.image = g->getCharMapFile();
            s.positions.push_back(g->getPosition());
        }
    return s;
}

// --- colours by the element edge ---

TEST(DamageDigitColor, EveryElementPair) {
    // The order here is the index of both the rows and the columns below, so a new element needs a
    // new row and a new letter in each row.
    const std::vector<std::string> elements = {"earth", "fire", "water", "wind", "light", "dark", "none"};
    // Rows: the attacker; columns: the defender. R red (attacker's edge), Y yellow (defender's edge), O orange.
    const std::vector<std::string> expected = {
        "OORYOOO", // earth beats water, wind beats earth
        "OOYROOO", // fire beats wind, water beats fire
        "YROOOOO", // water beats fire, earth beats water
        "RYOOOOO", // wind beats earth, fire beats wind
        "OOOOORO", // light and dark beat each other
        "OOOOROO", //
        "OOOOOOO", // no element beats or is beaten
    };
    for (size_t a = 0; a < elements.size(); ++a)
        for (size_t b = 0; b < elements.size(); ++b) {
            // For earth (0) on wind (3) this reads 'Y' from "OORYOOO". Light on dark and dark on
            // light both read 'R': where each beats the other, the attacker's edge decides.
            const char want = expected[a][b];
            const std::string_view color = want == 'R'   ? DamageDigitColor::RED
                                           : want == 'Y' ? DamageDigitColor::YELLOW
                                                         : DamageDigitColor::ORANGE;
            EXPECT_EQ(damageDigitColor(elements[a], elements[b]), color) << elements[a] << " on " << elements[b];
        }
}

// The band goes by the rounded number, not the raw value: 99.4 shows as 99 and stays small, while
// 99.5 shows as 100 and is already normal. In the same way 999.5 shows as 1000 and is big.
TEST(DamageDigitSize, BandsFollowTheNumberShown) {
    const std::vector<std::pair<double, std::string_view>> cases = {
        {0, DamageDigitSize::SMALL},     {99, DamageDigitSize::SMALL},     {99.4, DamageDigitSize::SMALL},
        {99.5, DamageDigitSize::NORMAL}, {999.4, DamageDigitSize::NORMAL}, {999.5, DamageDigitSize::BIG},
        {1000, DamageDigitSize::BIG},    {123456, DamageDigitSize::BIG}};
    for (const auto& [v, size] : cases)
        EXPECT_EQ(damageDigitSizeFor(v), size) << v;
}

// --- the numbers on the scene ---

class DamageDigitOnScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The director is a single shared instance, so it is reset before and after each test to
        // keep one test's scene from reaching the next.
        engine::Director::getInstance().reset();
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        digit = DamageDigit::create();
        digit->setScene(scene);
        digit->setPosition({100, 200});
    }
    void TearDown() override { engine::Director::getInstance().reset(); }
    // Steps whole frames of 1/60 s, rounded to the nearest count: 0.05 s is 3 frames and 0.067 s
    // is 4. Times in the tests below are therefore multiples of a frame.
    void runFor(double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
            engine::Director::getInstance().mainLoop(1.0f / 60);
    }

    engine::ScenePtr scene;
    std::shared_ptr<DamageDigit> digit;
};

// Half up matters for 1234.5, which must show 1235; rounding halves to the even neighbour would
// give 1234.
TEST_F(DamageDigitOnScene, ValuesAreShownRoundedHalfUpInTheColoursImage) {
    const std::vector<std::tuple<double, std::string_view, std::string>> cases = {
        {1234.5, DamageDigitColor::RED, "1235"},
        {0.49, DamageDigitColor::ORANGE, "0"},
        {99.5, DamageDigitColor::YELLOW, "100"},
        {57, DamageDigitColor::GREEN, "57"},
        {8, DamageDigitColor::VIOLET, "8"}};
    for (const auto& [value, color, text] : cases) {
        auto layer = digit->play(value, 0, color, DamageDigitSize::NORMAL, 0);
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->getParent(), scene.get());
        EXPECT_EQ(layer->getLocalZOrder(), DamageDigit::kZOrder);
        auto shown = shownBy(layer->getChildByName("digits"));
        EXPECT_EQ(shown.text, text) << value;
        // The colour is the part of the file name that varies here; "big" is in it although the
        // size passed is NORMAL.
        EXPECT_EQ(shown.image, "damagedigit/zd_shuzi_" + std::string(color) + "_big_01.png");
        // Near the anchor: 1 to 10 right, 1 to 20 up.
        EXPECT_GE(layer->getPositionX(), 101);
        EXPECT_LE(layer->getPositionX(), 110);
        EXPECT_GE(layer->getPositionY(), 201);
        EXPECT_LE(layer->getPositionY(), 220);
    }
}

// In frames: after 3 (0.05 s) no row shows, after 7 (0.117 s) the first does, after 13 (0.217 s)
// the second too. The layer is still on the scene after 88 (1.467 s) and gone after 91 (1.517 s).
TEST_F(DamageDigitOnScene, ComboRowsAppearOneTenthOfASecondApartAndEverythingGoesAfterOneAndAHalf) {
    auto layer = digit->play(300, 20, DamageDigitColor::RED, DamageDigitSize::NORMAL, 2);
    auto row1 = layer->getChildByName("row1");
    auto row2 = layer->getChildByName("row2");
    ASSERT_TRUE(row1 && row2);
    EXPECT_EQ(shownBy(row1).text, "20");
    // Two glyphs, "2" and "0", set 25 apart from the row's own origin.
    EXPECT_EQ(shownBy(row1).positions, (std::vector<engine::Vec2>{{0, 0}, {25, 0}}));
    EXPECT_FLOAT_EQ(row2->getPositionY() - row1->getPositionY(), 65);
    // The first row stands at 75 and the second, 65 higher, at 140.
    EXPECT_FLOAT_EQ(row1->getPositionY(), 65 + 10);
    runFor(0.05);
    EXPECT_FALSE(row1->isVisible());
    runFor(0.067);
    EXPECT_TRUE(row1->isVisible());
    EXPECT_FALSE(row2->isVisible());
    runFor(0.1);
    EXPECT_TRUE(row2->isVisible());
    runFor(1.25);
    EXPECT_EQ(layer->getParent(), scene.get());
    runFor(0.05);
    EXPECT_EQ(layer->getParent(), nullptr);
}

TEST_F(DamageDigitOnScene, EnemyDamageBouncesDigitByDigitAndShowsAfterFiftyMilliseconds) {
    auto layer = digit->playEnemy(123, DamageDigitColor::ORANGE, DamageDigitSize::NORMAL);
    auto digits = layer->getChildByName("digits");
    EXPECT_EQ(shownBy(digits).text, "123");
    // The layer exists at once but is fully transparent until the 50 ms have passed.
    EXPECT_EQ(layer->getOpacity(), 0);
    // Reads the heights afresh on each call, since the glyphs move between frames; index 0 is the
    // leading digit.
    auto ys = [&] {
        std::vector<float> y;
        for (auto p : shownBy(digits).positions)
            y.push_back(p.y);
        return y;
    };
    runFor(0.05);
    EXPECT_EQ(layer->getOpacity(), 255);
    // 50 ms in: the "1" rises, the others wait their turn.
    auto at50 = ys();
    EXPECT_GT(at50[0], 0);
    EXPECT_EQ(at50[1], 0);
    EXPECT_EQ(at50[2], 0);
    runFor(0.1);
    auto at150 = ys();
    EXPECT_GT(at150[1], 0);
    EXPECT_EQ(at150[2], 0);
    runFor(0.1);
    EXPECT_GT(ys()[2], 0);
    // This brings the total to 90 frames, 1.5 s, by which time the layer has left the scene.
    runFor(1.25);
    EXPECT_EQ(layer->getParent(), nullptr);
}

// The fixture's scene is running, yet a digit that was never given one through setScene returns
// null from both calls.
TEST_F(DamageDigitOnScene, WithoutASceneNothingIsShown) {
    auto lone = DamageDigit::create();
    EXPECT_EQ(lone->play(10), nullptr);
    EXPECT_EQ(lone->playEnemy(10), nullptr);
}

// --- the digits the enemy actor shows over the monster ---

class MonsterDigits : public enemytest::EnemyBattle {};

TEST_F(MonsterDigits, ColourByTheHeroAndMonsterElementsAndPoisonViolet) {
    start({1001}); // an earth monster
    engage();
    struct Case {
        const char* heroElement;
        std::optional<int> skillKind;
        std::string_view color;
    };
    const Case cases[] = {
        {"wind", std::nullopt, DamageDigitColor::RED},     // wind beats earth
        {"water", std::nullopt, DamageDigitColor::YELLOW}, // earth beats water
        {"fire", std::nullopt, DamageDigitColor::ORANGE},
        {"wind", g_enum_n_skill_type::HURT_CONTINUE, DamageDigitColor::VIOLET},
    };
    // The last case has the same wind hero as the first, which alone would give red, so it shows
    // that the skill kind overrides the elements.
    for (const auto& c : cases) {
        hero().element = c.heroElement;
        hero().setEnemyDamageValue(55);
        enemy().showEnemyDamage(c.skillKind, false);
        // Only a weak reference is kept, so the lock yields a layer just as long as something else
        // still holds it.
        auto layer = enemy().getDamageDigit()->layer.lock();
        ASSERT_TRUE(layer);
        EXPECT_EQ(shownBy(layer->getChildByName("digits")).image, damageDigitImage(c.color)) << c.heroElement;
    }
}

// A split keeps the total: each row is a tenth of the main number. 330 becomes 300 and one row of
// 30; 240 becomes 200 and two rows of 20. The second combo blow splits at a combo of 7 but not at
// 4, and a heavy blow at 7 stays whole.
TEST_F(MonsterDigits, ComboBlowsShowTheirBonusInRows) {
    start({1001});
    engage();
    struct Case {
        int combo;
        int attack;
        double damage;
        std::string main, row;
        int rows;
    };
    const Case cases[] = {
        {7, PlayerState::COMBO2, 330, "300", "30", 1}, {12, PlayerState::COMBO3, 240, "200", "20", 2},
        {10, PlayerState::COMBO3, 240, "240", "", 0}, // a third combo blow needs more than ten
        {4, PlayerState::COMBO2, 330, "330", "", 0},   {7, PlayerState::HEAVY, 330, "330", "", 0},
    };
    for (const auto& c : cases) {
        g_battleFlags.attackCombo = c.combo;
        hero().smallState = c.attack;
        hero().setEnemyDamageValue(c.damage);
        enemy().showEnemyDamage();
        auto layer = enemy().getDamageDigit()->layer.lock();
        ASSERT_TRUE(layer);
        EXPECT_EQ(shownBy(layer->getChildByName("digits")).text, c.main) << c.combo;
        for (int k = 1; k <= 2; ++k) {
            auto row = layer->getChildByName("row" + std::to_string(k));
            // Unused rows must be absent from the layer, not merely hidden or empty.
            EXPECT_EQ(bool(row), k <= c.rows) << c.combo << " row " << k;
            if (row) {
                EXPECT_EQ(shownBy(row).text, c.row);
            }
        }
    }
    // Unsplit when the caller says so, whichever way.
    g_battleFlags.attackCombo = 7;
    // The same combo and attack that gave 300 and 30 above, so only the false argument can keep
    // 330 whole.
    hero().smallState = PlayerState::COMBO2;
    enemy().showEnemyDamage(std::nullopt, false);
    EXPECT_EQ(shownBy(enemy().getDamageDigit()->layer.lock()->getChildByName("digits")).text, "330");
}

TEST_F(MonsterDigits, SizeAndAnchorByTheValue) {
    start({1001});
    engage();
    struct Case {
        double damage;
        float x; // the anchor before the random offset
        float scale;
    };
    // Half the width of a four-digit number at the big scale, 4 * 48 * 1.6 / 2 = 153.6, to the
    // left of the monster's armature, which centres 4200 on it.
    const float bigX = enemy().armature->getWorldPosition().x - 4 * 48 * 1.6f / 2;
    const Case cases[] = {{42, 530, 0.9f}, {420, 500, 1.2f}, {4200, bigX, 1.6f}};
    for (const auto& c : cases) {
        hero().setEnemyDamageValue(c.damage);
        enemy().showEnemyDamage(std::nullopt, false);
        auto layer = enemy().getDamageDigit()->layer.lock();
        // The random offset adds 1 to 10, so 42 with its anchor at 530 must land between 531 and
        // 540.
        EXPECT_GE(layer->getPositionX(), c.x + 1) << c.damage;
        EXPECT_LE(layer->getPositionX(), c.x + 10) << c.damage;
        EXPECT_GE(layer->getPositionY(), 801);
        auto digits = layer->getChildByName("digits");
        // The scale sits on the glyphs themselves, not on the layer or the "digits" node.
        EXPECT_FLOAT_EQ(digits->getChildren().front()->getScale(), c.scale);
    }
}

} // namespace
