// The buffs on the HUD: the two icon rows, the buff list a tap on an icon opens over the
// frozen battle, and the skill names rising as tips; on a headless battle with the HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/BaseBuffer.h"
#include "base/BaseSkill.h"
#include "base/BaseSkillPackage.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Json.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "game/SkillEffects.h"
#include "manager/ManagerBattleBuffer.h"
#include "support/SkillBattle.h"
#include "util/NodeFunctions.h"

namespace skilltest {
namespace {

using testsupport::SkillBattle;
namespace P = g_enum_n_skill_effect_buff_icon_pos_type;
namespace K = g_enum_n_skill_continued_type;

// Runs a headless battle of heroes 101 and 104 against monster 1001 with the HUD on. Tests hand
// buffs straight to ManagerBattleBuffer, then read the result from the HUD widgets, the state of
// SkillEffects and the entries the battle logs. Expected icon numbers are offset by the counts of
// standing buffs taken in SetUp.
class BuffUiTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests may rely on a battle
    // that has reached "engage".
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(b.setTeam({{101, 1}, {104, 1}}, why)) << why;
        ASSERT_TRUE(b.setMonsters({1001}, why)) << why;
        b.setHeroHp(1, 50000);
        b.setHud(true);
        ASSERT_TRUE(b.start(why)) << why;
        ASSERT_TRUE(b.runUntil(5, "engage"));
        // The heroes' own standing buffs, which the rows show before any of a test's.
        heroBase = int(buffs().getEffectBuffIconNameList(P::GENERALS_BUF).size());
        monsterBase = int(buffs().getEffectBuffIconNameList(P::ENEMY_BUF).size());
    }
    int heroBase = 0, monsterBase = 0;
    SkillEffects& fx() { return *b.driver->effects; }
    ManagerBattleBuffer& buffs() { return ManagerBattleBuffer::getInstance(); }
    // A lasting package of the row's fields, as a skill of hero 101 holds it.
    std::shared_ptr<BaseSkillPackage> pkg(int id, int side, const std::string& icon, int continueType = K::CONTINUE,
                                          double seconds = 10, bool showName = false) {
        // Fixed fields come first, then those a test varies. Each call builds a new skill around
        // the package and appends it to skills, so skills.back() is the owner of the package just
        // returned until the next call.
        engine::Json row = engine::Json::parse(R"({"need_battle": 0, "trigger_type": 2, "trigger_event_type1": 8,
            "condition_type1": 8, "effect_type": 10, "effect_value1": 0.1, "effect_step_value1": 0,
            "buff_interval_time": 0, "buff_type": null, "buff_priority": 0, "overlay_type": null,
            "overlay_max": 0, "buff_tips": "攻击提升A"})");
        row["effect_id"] = id;
        row["buff_pos_type"] = side;
        row["buff_icon"] = icon;
        row["continue_type"] = continueType;
        row["continue_time"] = seconds;
        row["buff_name"] = "增益" + std::to_string(id);
        row["show_name"] = showName ? 1 : 0;
        auto skill = BaseSkill::create();
        skill->setName("技能" + std::to_string(id));
        auto p = skill->addPackage();
        p->initWithConfig(row);
        p->n_generals_id = 101;
        skills.push_back(skill);
        return p;
    }
    // Needs no battle event to trigger the package. The target is the first hero even for a
    // monster-side buff; the row and list it appears in follow buff_pos_type.
    void add(const std::shared_ptr<BaseSkillPackage>& p) {
        buffs().addBuffer(*p, {SkillTarget{fx().t_basegenerals[0], nullptr}});
    }
    // Looks up the names prefix1 to prefix13; a missing widget counts as hidden. The result cannot
    // exceed 13, so a fourteenth icon would go unnoticed here.
    int shown(const char* prefix) {
        int n = 0;
        for (int i = 1; i <= 13; ++i)
            if (auto w = getNodeChildByName(b.driver->hudWidget, prefix + std::to_string(i)); w && w->isVisible()) ++n;
        return n;
    }
    // Taps the middle of the icon through the event dispatcher, so the icon has to be found by
    // position as with a real touch. The ASSERT leaves just this helper: after a missing icon the
    // calling test carries on, already marked as failed.
    void tapIcon(const std::string& name) {
        auto icon = getNodeChildByName(b.driver->hudWidget, name);
        ASSERT_TRUE(icon);
        const engine::Vec2 at =
            icon->convertToWorldSpace({icon->getContentSize().width / 2, icon->getContentSize().height / 2});
        auto& d = engine::Director::getInstance().getEventDispatcher();
        d.touchBegan(b.driver->scene.get(), at, 2);
        d.touchEnded(at, 2);
    }
    // Keeps the skills alive while their packages are in use. Declared before b, it is destroyed
    // after it.
    std::vector<std::shared_ptr<BaseSkill>> skills;
    SkillBattle b;
};

// The two icon counts are what the buffs add to the standing ones, before the cap of 13. An icon
// of "dup" gives the buffs one shared icon, an empty one gives none, and other text gives buff_1,
// buff_2 and so on.
struct RowCase {
    const char* name;
    int buffs;
    int side;
    const char* icon;
    int heroIcons, monsterIcons;
};

class BuffRows : public BuffUiTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(BuffRows, EachBuffWithAnIconShowsInItsSidesRowUpToThirteen) {
    const RowCase& c = GetParam();
    for (int i = 0; i < c.buffs; ++i) {
        // Distinct icons except in the duplicate case, whose buffs share one.
        const std::string icon = std::string(c.icon) == "dup" ? "buff_4" : c.icon[0] ? "buff_" + std::to_string(i + 1) : "";
        add(pkg(90000 + i, c.side, icon));
    }
    // Standing buffs take slots in the same row: if heroBase were 2, adding 2 would show 4, and
    // adding 13 would show min(13, 15) = 13.
    EXPECT_EQ(shown("wujiang_"), std::min(13, heroBase + c.heroIcons));
    EXPECT_EQ(shown("guai_"), std::min(13, monsterBase + c.monsterIcons));
}

INSTANTIATE_TEST_SUITE_P(Table, BuffRows,
                         ::testing::Values(RowCase{"None", 0, P::GENERALS_BUF, "x", 0, 0},
                                           RowCase{"Thirteen", 13, P::GENERALS_BUF, "x", 13, 0},
                                           RowCase{"FifteenShowThirteen", 15, P::ENEMY_BUF, "x", 0, 13},
                                           RowCase{"DuplicateIconShowsTwice", 2, P::GENERALS_BUF, "dup", 2, 0},
                                           RowCase{"SideNon", 3, P::NON, "x", 0, 0},
                                           RowCase{"EmptyIcon", 3, P::GENERALS_BUF, "", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuffUiTest, TheListShowsEveryIconBuffOfItsSideWithTheSecondsLeftOfTimedOnes) {
    add(pkg(90001, P::ENEMY_BUF, "buff_1", K::CONTINUE, 10));
    add(pkg(90002, P::ENEMY_BUF, "buff_2", K::FOREVER, 0));
    add(pkg(90003, P::ENEMY_BUF, "buff_3", K::ROUND, 0));
    add(pkg(90004, P::ENEMY_BUF, "", K::CONTINUE, 10));
    add(pkg(90005, P::GENERALS_BUF, "buff_5", K::CONTINUE, 10));
    add(pkg(90006, P::ENEMY_BUF, "buff_6", K::CONTINUE, 2));
    auto list = buffs().getBaseBuffListCur(P::ENEMY_BUF);
    for (const auto& buff : list) {
        // n_start_time holds the seconds a buff has run. No frame runs between setting it and
        // opening the list, so the battle cannot first end 90006, whose 2.5 is past its 2 seconds.
        // The list shows 10 - 3.6 = 6.4 as 6, and 2 - 2.5 = -0.5 as 0.
        if (buff->baseSkillPackage->n_id == 90001) buff->n_start_time = 3.6;
        if (buff->baseSkillPackage->n_id == 90006) buff->n_start_time = 2.5; // past its time
    }
    auto ui = fx().showBufferUI(P::ENEMY_BUF);
    ASSERT_TRUE(ui);
    auto title = std::dynamic_pointer_cast<engine::ui::Text>(getNodeChildByName(ui, "dangqian_name"));
    EXPECT_EQ(title->getString(), "怪物状态");
    auto view = std::dynamic_pointer_cast<engine::ui::ListView>(getNodeChildByName(ui, "ListView_6"));
    ASSERT_TRUE(view);
    const auto& lines = view->getItems();
    // Four of the six packages count here: 90004 has no icon and 90005 belongs to the heroes.
    ASSERT_EQ(lines.size(), size_t(monsterBase) + 4);
    auto text = [](const engine::NodePtr& line, const char* n) {
        return std::dynamic_pointer_cast<engine::ui::Text>(getNodeChildByName(line, n));
    };
    struct Line {
        const char* name;
        const char* seconds; // nullptr: none shown
    };
    // Matched by name below, so the order of the lines is left open. FOREVER and ROUND buffs have
    // no seconds to show.
    const Line want[] = {{"名称：增益90001", "6"}, {"名称：增益90006", "0"}, {"名称：增益90003", nullptr},
                         {"名称：增益90002", nullptr}};
    std::vector<std::string> got;
    for (const auto& line : lines) got.push_back(text(line, "jineng_name")->getString());
    for (const auto& w : want) {
        const auto at = std::find(got.begin(), got.end(), w.name);
        ASSERT_NE(at, got.end()) << w.name;
        const auto& line = lines[size_t(at - got.begin())];
        EXPECT_EQ(text(line, "number")->isVisible(), w.seconds != nullptr) << w.name;
        EXPECT_EQ(text(line, "miao")->isVisible(), w.seconds != nullptr) << w.name;
        if (w.seconds) {
            EXPECT_EQ(text(line, "number")->getString(), w.seconds) << w.name;
        }
        EXPECT_EQ(text(line, "jinengz_shuoming")->getString().rfind("介绍：", 0), 0u);
    }
    auto heroSide = fx().showBufferUI(P::GENERALS_BUF);
    auto heroTitle = std::dynamic_pointer_cast<engine::ui::Text>(getNodeChildByName(heroSide, "dangqian_name"));
    EXPECT_EQ(heroTitle->getString(), "当前武将状态");
}

TEST_F(BuffUiTest, ATapOnAnIconFreezesTheBattleAndTheBuffClockUntilContinue) {
    add(pkg(90001, P::ENEMY_BUF, "buff_1", K::CONTINUE, 30));
    ASSERT_EQ(shown("guai_"), monsterBase + 1);
    // The tapped icon need not be the new buff's: guai_1 is the first of the row, and the list
    // opens for the whole side.
    tapIcon("guai_1");
    ASSERT_TRUE(fx().buff_list_ui);
    EXPECT_EQ(b.count("buff list monster open"), 1);
    EXPECT_EQ(b.count("click"), 1);
    EXPECT_EQ(b.count("music paused"), 1);
    EXPECT_EQ(engine::Director::getInstance().getTimeScale(), 0);
    EXPECT_EQ(fx().buff_list_ui->getTag(), 15);
    EXPECT_EQ(fx().buff_list_ui->getLocalZOrder(), 2000);
    auto buff = buffs().getBaseBuffListCur(P::ENEMY_BUF).back();
    const double age = buff->n_start_time;
    // Frames still run while the time scale is 0, but the buff must not age. After the continue
    // button 60 frames are enough to see it age again.
    for (int i = 0; i < 120; ++i) b.frame();
    EXPECT_EQ(buff->n_start_time, age);
    // The continue button, as a finger presses it.
    auto button = getNodeChildByName(fx().buff_list_ui, "buff_jixugame");
    ASSERT_TRUE(button);
    const engine::Vec2 at =
        button->convertToWorldSpace({button->getContentSize().width / 2, button->getContentSize().height / 2});
    auto& d = engine::Director::getInstance().getEventDispatcher();
    d.touchBegan(b.driver->scene.get(), at, 3);
    d.touchEnded(at, 3);
    EXPECT_FALSE(fx().buff_list_ui);
    EXPECT_EQ(b.count("buff list closed"), 1);
    EXPECT_EQ(b.count("music resumed"), 1);
    EXPECT_EQ(engine::Director::getInstance().getTimeScale(), 1);
    for (int i = 0; i < 60; ++i) b.frame();
    EXPECT_GT(buff->n_start_time, age);
}

TEST_F(BuffUiTest, ATapOpensNothingDuringACutInAfterTheMonstersDeathOrTheHerosFall) {
    add(pkg(90001, P::ENEMY_BUF, "buff_1"));
    const std::function<void()> cases[] = {
        [this] { fx().b_skill_animation_doing = true; },
        [this] { b.driver->monsterHp = 0; },
        [this] { b.driver->player->setHeroMaxHp(0); },
    };
    for (const auto& set : cases) {
        // Saved before set(), because the second case writes 0 to it. After the tap the three
        // conditions are reset whichever one was changed, so a case meets just its own obstacle.
        // No frame runs in between, so the battle cannot react to the forced values.
        const double hp = b.driver->monsterHp;
        set();
        tapIcon("guai_1");
        EXPECT_FALSE(fx().buff_list_ui);
        fx().b_skill_animation_doing = false;
        b.driver->monsterHp = hp;
        b.driver->player->setHeroMaxHp(1000);
    }
    EXPECT_EQ(b.count("buff list"), 0);
}

// --- name tips ---

TEST_F(BuffUiTest, ANameQueuedTwiceGivesOneTipAndOneAppliedAfterItsTipStartedGivesAnother) {
    auto p = pkg(90001, P::GENERALS_BUF, "buff_1", K::CONTINUE, 10, true);
    const BaseSkill& skill = *skills.back();
    fx().pushShowBuffNameTips(skill, *p);
    fx().pushShowBuffNameTips(skill, *p);
    EXPECT_EQ(fx().t_skill_show_icon_name.size(), 1u);
    // One frame starts the tip and takes the name off the queue. Duplicates are dropped among
    // waiting names, so the push after this frame is accepted.
    b.frame();
    EXPECT_EQ(b.count("tip 技能90001"), 1);
    fx().pushShowBuffNameTips(skill, *p);
    EXPECT_TRUE(b.runUntil(2, "tip 技能90001"));
    EXPECT_EQ(b.count("tip 技能90001"), 2);
    // A package that does not show its name queues nothing.
    auto quiet = pkg(90002, P::GENERALS_BUF, "buff_2");
    fx().pushShowBuffNameTips(*skills.back(), *quiet);
    EXPECT_TRUE(fx().t_skill_show_icon_name.empty());
}

TEST_F(BuffUiTest, ThreeQueuedNamesFollowAtOneSecondStepsAndAllGoWhenTheLastEnds) {
    for (int id : {90001, 90002, 90003}) {
        auto p = pkg(id, P::GENERALS_BUF, "buff_1", K::CONTINUE, 10, true);
        // The three names are queued before a frame runs, so the gaps measured below come from the
        // queue and not from the pushes.
        fx().pushShowBuffNameTips(*skills.back(), *p);
    }
    std::vector<double> starts;
    for (int id : {90001, 90002, 90003}) {
        ASSERT_TRUE(b.runUntil(3, "tip 技能" + std::to_string(id)));
        starts.push_back(b.time());
    }
    EXPECT_NEAR(starts[1] - starts[0], 1.0, 2.0 / 60);
    EXPECT_NEAR(starts[2] - starts[1], 1.0, 2.0 / 60);
    // All three stand on screen while the third runs, in the same place.
    ASSERT_EQ(fx().t_skill_show_ui.size(), 3u);
    // Half a second into the third tip, the first one started about 2.5 seconds ago and is still
    // there: tips are not removed one by one.
    for (int i = 0; i < 30; ++i) b.frame();
    const auto y = fx().t_skill_show_ui[0]->getPositionY();
    EXPECT_EQ(fx().t_skill_show_ui[1]->getPositionY(), y);
    EXPECT_EQ(fx().t_skill_show_ui[2]->getPositionY(), y);
    auto parent = fx().node_buff_ui.lock()->getParent();
    // Recognises a tip as a sibling of node_buff_ui named Image_274, and leaves out the node
    // itself.
    auto tipsOnScreen = [&] {
        int n = 0;
        for (const auto& c : parent->getChildren())
            if (c->getName() == "Image_274" && c != fx().node_buff_ui.lock()) ++n;
        return n;
    };
    EXPECT_EQ(tipsOnScreen(), 3);
    // By 90 frames after the last start the tips are gone together, and the state is back at 0
    // with the list emptied.
    for (int i = 0; i < 60; ++i) b.frame();
    EXPECT_EQ(tipsOnScreen(), 0);
    EXPECT_EQ(fx().n_buff_tips_state, 0);
    EXPECT_TRUE(fx().t_skill_show_ui.empty());
}

} // namespace
} // namespace skilltest
