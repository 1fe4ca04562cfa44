#pragma once
// A new player past the tutorial at the mall against the local server: the
// mall object of the running scene, the free-draw state set on the player
// data, the draw popup found on the scene, and a task counter that records
// what was counted.
#include <map>

#include "dialog/DialogButton.h"
#include "home/HomeFixture.h"
#include "manager/ManagerTask.h"
#include "ui/mall/LuckDrawLayer.h"
#include "ui/mall/Mall.h"

namespace mall_test {

using engine::Json;

// The daily tasks' counter, recording every count it is given.
struct CountingTasks : ManagerTask {
    std::map<int, long long> counted;
    void addTaskValueByType(int kind, int count) override { counted[kind] += count; }
};

class MallTest : public home_test::HomeTest {
protected:
    std::string playerName() override { return "mall01"; }

    std::shared_ptr<Mall> openMall(const SceneValue& tag = {}) {
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::MALL_SCENE, tag);
        game->frames(2);
        return mall();
    }
    static std::shared_ptr<Mall> mall() {
        return std::static_pointer_cast<Mall>(getSceneScreen(engine::Director::getInstance().getRunningScene()));
    }
    // The free-draw state: wooden timer, used and allowed free wooden draws, golden timer.
    static void freeState(long long woodTimer, int used, int allowed, long long goldTimer) {
        g_manageruserdata->setLuckDrawStartTime(woodTimer);
        UserData::getInstance().setLuckdrawCount(used);
        UserData::getInstance().setMaxLuckdrawCount(allowed);
        g_manageruserdata->setWingLuckDrawStartTime(goldTimer);
    }
    // No free draw left today and plenty of both currencies: every draw is paid and affordable.
    void openMallPaying() {
        freeState(0, 0, 5, 0);
        wallet(1'000'000, 100'000);
        openMall();
    }
    // Both currencies, here and on the server.
    void wallet(long long gold, long long money) {
        UserData::getInstance().setUserGold(gold);
        UserData::getInstance().setUserRmb(money);
        changeAccount([&](Json& p) {
            p["gold"] = gold;
            p["money"] = money;
        });
    }
    CountingTasks& countTasks() {
        auto tasks = std::make_unique<CountingTasks>();
        CountingTasks& ref = *tasks;
        g_managertask = std::move(tasks);
        return ref;
    }
    engine::ui::WidgetPtr find(const std::string& name) { return mall()->find(name); }
    bool shown(const std::string& name) { return shownIn(mall()->widget, name); }
    std::string text(const std::string& name) { return textIn(mall()->widget, name); }
    // The draw popup on the mall and its object.
    static std::shared_ptr<LuckDrawLayer> draw() { return mall()->luckDraw(); }
    int drawPopups() {
        int n = 0;
        for (const auto& child : mall()->scene->getChildren())
            n += bool(engine::ui::Helper::seekWidgetByName(child, "baoxiang"));
        return n;
    }
    std::string dialogText() {
        return g_dialogbutton && g_dialogbutton->getWidget() ? textIn(g_dialogbutton->getWidget(), "gold_shortage")
                                                             : "<none>";
    }
    // Runs the reveal to its end, confirming every hero card on the way.
    void finishReveal() {
        for (int k = 0; k < 40 && draw() && draw()->state() == LuckDrawLayer::State::Revealing; ++k) {
            game->runFor(0.5);
            if (auto popup = draw(); popup && popup->getCard()) {
                tap(in(popup->getCard(), "sure"));
                game->frames(1);
            }
        }
    }
    // Closes the finished popup with its OK.
    void closeDraw() {
        finishReveal();
        auto popup = draw();
        ASSERT_TRUE(popup);
        tap(popup->find(popup->count == 1 ? "queding" : "queding_1"));
        game->runFor(0.2);
    }
    // Taps the chest of the popup standing on the mall and waits for its reply.
    void openChest() {
        auto popup = draw();
        ASSERT_TRUE(popup);
        tap(popup->find("baoxiang"));
        untilAnswered();
    }
};

} // namespace mall_test
