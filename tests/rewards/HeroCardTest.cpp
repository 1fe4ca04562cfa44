// The hero card: its name, portrait, the star widget of the hero's initial
// star and the soul-conversion text; "sure" with and without a keep value.
#include <gmock/gmock.h>

#include "RewardsFixture.h"
#include "base/BaseGenerals.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/ui/ImageView.h"
#include "manager/ManagerGuide.h"
#include "ui/mall/LuckDrawGenerls.h"

namespace rewards_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Takes the global guide's place and keeps the scene of each nextGuideStep call in call order; no
// tutorial step advances.
struct RecordingGuide : ManagerGuide {
    std::vector<engine::Node*> steps;
    void nextGuideStep(engine::Node* scene, const SceneValue&) override { steps.push_back(scene); }
};

class HeroCardTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        // 901 starts at 3 stars, 902 at 0, 903 at 6.
        tablesFrom("tests/fixtures/rewards_heroes");
        ManagerWeapon::getInstance();
    }
    void TearDown() override {
        // The recorder holds raw scene pointers, so it goes before the base TearDown destroys the
        // game.
        g_managerguide.reset();
        RewardsTest::TearDown();
    }
    static std::shared_ptr<BaseGenerals> hero(int id, const std::string& name, const std::string& icon) {
        auto h = BaseGenerals::create();
        h->setId(id);
        h->setName(name);
        h->setIconName(icon);
        return h;
    }
    // Returns the numbers of the visible star widgets in ascending order, so {3} also says that 1,
    // 2, 4 and 5 are hidden. The six stars of 903 lie outside the range, hence its empty list.
    static std::vector<int> visibleStars(const engine::NodePtr& card) {
        std::vector<int> shown;
        for (int k = 1; k <= 5; ++k)
            if (findIn(card, "luck_draw_star_" + std::to_string(k))->isVisible()) shown.push_back(k);
        return shown;
    }
};

TEST_F(HeroCardTest, TheCardShowsTheInitialStarAndTheConversionOfAnOwnedHero) {
    struct CardCase {
        const char* what;
        int id;
        bool owned;
        long long souls;
        std::vector<int> stars;
        std::string explain; // "" when hidden
    };
    // The soul count reaches the text only for an owned hero: 901 appears twice with 30 souls, and
    // only the owned round expects a sentence. Star 0 still gives a sentence although no star
    // widget is lit.
    const std::vector<CardCase> cases = {
        {"an owned hero of star 3 with 30 souls",
         901,
         true,
         30,
         {3},
         "已拥有此武将，3星武将转换为30个将魂 ,可用于武将进化"},
        {"a new hero of star 3", 901, false, 30, {3}, ""},
        {"a hero-table star of 0", 902, true, 10, {}, "已拥有此武将，0星武将转换为10个将魂 ,可用于武将进化"},
        {"a star with no widget on the card", 903, false, 0, {}, ""},
        {"a hero the table does not know", 999, false, 0, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new card each round, so no visibility left by the previous hero can satisfy a check.
        // It joins no scene: what is read below must be set by the time showGenerlsInfo returns.
        auto card = LuckDrawGenerls::create();
        engine::NodePtr layer = card->showGenerlsInfo(hero(c.id, "测试将", "head_103"), c.owned, c.souls, nullptr);
        EXPECT_EQ(visibleStars(layer), c.stars);
        auto explain = findIn<engine::ui::Text>(layer, "text_explain");
        EXPECT_EQ(explain->isVisible(), !c.explain.empty());
        if (!c.explain.empty()) {
            EXPECT_EQ(explain->getString(), c.explain);
        }
        // Name and portrait follow the passed hero, not the table, since they must be right for
        // the unknown id 999 too.
        EXPECT_EQ(textIn(layer, "name"), "测试将");
        EXPECT_EQ(findIn<engine::ui::ImageView>(layer, "the_original_painting")->getImage(),
                  "res/portrait/head_103.png");
    }
}

TEST_F(HeroCardTest, SureCallsBackAndLeavesTheCardOnlyWithAKeepValue) {
    struct SureCase {
        const char* what;
        bool keep;
        bool cardAfter;
    };
    const std::vector<SureCase> cases = {
        {"with a keep value the caller removes the card", true, true},
        {"without one the card removes itself after the callback", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(g_enum_scene_id::HOME_PAGE_SCENE);
        // Installed after the screen has opened, and anew each round, so steps holds only what
        // this round's card reports.
        g_managerguide = std::make_unique<RecordingGuide>();
        auto* guide = static_cast<RecordingGuide*>(g_managerguide.get());
        engine::Scene* scene = game->runningScene();
        int calls = 0;
        bool cardDuringCallback = false;
        auto card = LuckDrawGenerls::create();
        // The callback captures layer by reference; that works because it runs on the press, after
        // this call has returned and filled layer.
        engine::NodePtr layer = card->showGenerlsInfo(
            hero(901, "三星将", "head_103"), false, 0,
            [&] {
                ++calls;
                // Read inside the callback, since a card without a keep value is gone afterwards:
                // it proves that the removal comes second.
                cardDuringCallback = layer->getParent() == scene;
            },
            c.keep);
        scene->addChild(layer, g_enum_n_global_order_value::LAYER);
        // Drops the sounds made so far, so the click found below belongs to the press.
        game->audio().clear();
        game->runFor(0.3); // the portrait's pop-in
        ASSERT_TRUE(game->tap("sure")) << game->lastError();
        game->frames(2);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(cardDuringCallback);
        EXPECT_EQ(layer->getParent() == scene, c.cardAfter);
        EXPECT_THAT(guide->steps, ElementsAre(scene)) << "the tutorial looks in the card's parent";
        bool clicked = false;
        for (const auto& r : game->audio().recordsOf(engine::AudioRecord::Kind::PlayEffect))
            clicked = clicked || r.file == "res/sound/ui.mp3";
        EXPECT_TRUE(clicked);
        if (c.keep) {
            // The touch guard: a second press within 4 s is refused.
            ASSERT_TRUE(game->tap("sure")) << game->lastError();
            EXPECT_EQ(calls, 1);
            // The test plays the caller and removes the kept card, so the next round's tap cannot
            // land on it.
            scene->removeChild(layer.get());
        }
    }
}

} // namespace
} // namespace rewards_test
