#pragma once
// A new player past the tutorial, logged in against the local server and at
// home: the home page object of the running scene, its sets put in place
// locally, a tutorial stand-in that answers a guide id, and the card buttons
// found by set and slot.
#include <algorithm>
#include <array>
#include <map>

#include "claims/ClaimsFixture.h"
#include "engine/Director.h"
#include "manager/ManagerFightConfig.h"
#include "base/BaseGenerals.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerWeapon.h"
#include "ui/home/HomePage.h"
#include "util/TouchGuard.h"

namespace home_test {

using engine::Json;

// The tutorial as the home page asks it: a guide under way with an id, or none.
struct IdGuide : ManagerGuide {
    bool doing = false;
    BaseGuide step;
    // The roots of the advances asked for; the scene switcher asks too, with the scene it shows.
    std::vector<engine::Node*> roots;
    bool isGuideDoing() const override { return doing; }
    const BaseGuide* getGuideStepCurent() const override { return doing ? &step : nullptr; }
    void nextGuideStep(engine::Node* root, const SceneValue&) override { roots.push_back(root); }
    // The advances asked for with this root.
    long advancedWith(const engine::Node* root) const { return std::count(roots.begin(), roots.end(), root); }
    void updateGuide() override {}
};

class HomeTest : public claims_test::ClaimsTest {
protected:
    void SetUp() override {
        ClaimsTest::SetUp();
        enter(playerName());
        g_managerguide = std::make_unique<IdGuide>();
    }
    virtual std::string playerName() { return "home01"; }

    IdGuide& guide() { return static_cast<IdGuide&>(*g_managerguide); }
    void runGuide(int id) {
        guide().doing = true;
        guide().step = BaseGuide(id, 1);
    }

    // The home page built anew (as every switch to it does) and shown.
    std::shared_ptr<HomePage> openHome(const SceneValue& notice = {}) {
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE, notice);
        game->frames(2);
        return page();
    }
    static std::shared_ptr<HomePage> page() {
        return std::static_pointer_cast<HomePage>(getSceneScreen(engine::Director::getInstance().getRunningScene()));
    }
    // The sets as the formation manager holds them, without asking the server: ids, 0 for an empty slot.
    static void putSets(const std::map<int, std::array<int, 3>>& sets) {
        Json heroSets = Json::object();
        for (const auto& [set, slots] : sets) {
            Json list = Json::array();
            for (int id : slots) list.push_back(id ? Json(id) : Json(nullptr));
            heroSets[std::to_string(set)] = list;
        }
        g_managerfinghtconfig->initConfigList({{"heroSets", heroSets}});
        g_managerfinghtconfig->initConfigWeaponList();
    }
    static std::array<int, 3> setIds(int set) {
        std::array<int, 3> ids{};
        for (int slot = 1; slot <= 3; ++slot) {
            auto g = g_managerfinghtconfig->getWeaponObject(set, slot);
            ids[size_t(slot - 1)] = g ? g->getId() : 0;
        }
        return ids;
    }
    static std::vector<int> ownedIds() {
        std::vector<int> ids;
        for (const auto& g : *ManagerWeapon::getInstance().getAllPlayerHeroList(0)) ids.push_back(g->getId());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    engine::ui::WidgetPtr center(const std::string& name) { return in(page()->getCenterWidget(), name); }
    engine::ui::WidgetPtr back(const std::string& name) { return in(page()->getBackWidget(), name); }
    // The id of the hero the lead skeleton shows, or 0.
    int leadHero() {
        auto lead = page()->leadGeneral();
        if (!lead || !back("player_position")->isVisible()) return 0;
        for (int set = 1; set <= 5; ++set)
            for (int slot = 1; slot <= 3; ++slot)
                if (auto g = g_managerfinghtconfig->getWeaponObject(set, slot);
                    g && lead->getSkeletonName() == ManagerWeapon::createWeaponWidthArmature(*g)->getSkeletonName())
                    return g->getId();
        return -1;
    }
    // A press and release on the widget where it stands, through the touch dispatcher.
    void tap(const engine::ui::WidgetPtr& w) {
        ASSERT_TRUE(w);
        tapNode(w);
    }
    void turnTo(int set) {
        page()->getPageView()->scrollToPage(size_t(set - 1));
        game->runFor(0.5);
    }
    int requestsOf(const std::string& word) {
        int n = 0;
        for (const auto& r : game->server().receivedRequests()) n += r.word == word;
        return n;
    }
};

} // namespace home_test
