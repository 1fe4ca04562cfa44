#pragma once
// The hero equipment popups over the details screen, against the local server:
// the wallet (gold and skill points) the client and the server both hold, the
// popups opened as a finger opens them, and the ways to read the topmost one.
#include "details/DetailsFixture.h"

#include "base/BaseGood.h"
#include "base/BaseSkill.h"
#include "manager/ManagerDrop.h"
#include "manager/ManagerLevel.h"
#include "manager/ManagerTask.h"
#include "ui/hero/DropBattle.h"
#include "ui/hero/SkillUpgrade.h"
#include "ui/hero/SynthesisLayer.h"

namespace equip_test {

using details_test::kHero;
using details_test::wearing;
using engine::Json;
using herolist_test::heroRecord;
using herolist_test::PlayerState;

// Counts what the popups report to the daily tasks.
struct CountingTasks : ManagerTask {
    std::vector<std::pair<int, int>> counted;
    void addTaskValueByType(int kind, int count) override { counted.emplace_back(kind, count); }
};

class EquipTest : public details_test::DetailsTest {
protected:
    void SetUp() override {
        DetailsTest::SetUp();
        ManagerLevel::getInstance(); // the campaign tables and the drop index
        auto tasks = std::make_unique<CountingTasks>();
        this->tasks = tasks.get();
        g_managertask = std::move(tasks);
    }
    // Gold and skill points here and on the server; the next point due in a full period.
    void wallet(long long gold, long long points) {
        UserData::getInstance().setUserGold(gold);
        UserData::getInstance().setUserSkillPoint(points);
        ManagerUserData::getInstance().setSkillPointAddStartTime(360);
        game->server().updateAccount(keys.userId, [&](devserver::Account& a) {
            a.player["gold"] = gold;
            a.player["skillPoint"] = points;
            a.player["skillPointAt"] = game->server().clock().now();
        });
    }
    Json serverPlayer() {
        Json out;
        game->server().updateAccount(keys.userId, [&](devserver::Account& a) { out = a.player; });
        return out;
    }
    void press(const std::string& name) {
        ASSERT_TRUE(game->tap(name)) << game->lastError();
        game->frames(2);
    }
    // The details of the hero with the popup of a slot, or of a skill, open and popped in.
    void openSlot(int slot, int heroId = kHero) {
        openDetails(heroId);
        press("Button_Wp_0" + std::to_string(slot));
        game->runFor(0.3);
    }
    void openSkill(int slot, int heroId = kHero) {
        openDetails(heroId);
        press("icon_skill" + std::to_string(slot) + "_Wp");
        game->runFor(0.3);
    }
    // The topmost widget of the name (nested popups repeat names; the last added draws on top).
    static engine::ui::WidgetPtr top(const std::string& name) {
        engine::ui::WidgetPtr found;
        std::function<void(const engine::NodePtr&)> walk = [&](const engine::NodePtr& n) {
            for (const auto& child : n->getChildren()) {
                if (auto wdg = std::dynamic_pointer_cast<engine::ui::Widget>(child); wdg && wdg->getName() == name)
                    found = wdg;
                walk(child);
            }
        };
        if (auto r = root()) walk(r);
        return found;
    }
    static std::string topText(const std::string& name) {
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(top(name));
        return t ? t->getString() : "<none>";
    }
    static bool topShown(const std::string& name) {
        auto wdg = top(name);
        return wdg && wdg->isVisible();
    }
    // How many widgets of the name are up (one a popup).
    static int countOf(const std::string& name) {
        int n = 0;
        std::function<void(const engine::NodePtr&)> walk = [&](const engine::NodePtr& node) {
            for (const auto& child : node->getChildren()) {
                if (auto wdg = std::dynamic_pointer_cast<engine::ui::Widget>(child); wdg && wdg->getName() == name) ++n;
                walk(child);
            }
        };
        if (auto r = root()) walk(r);
        return n;
    }
    int countOfWord(const std::string& word) const { return int(requestsOf(word).size()); }

    CountingTasks* tasks = nullptr;
};

} // namespace equip_test
