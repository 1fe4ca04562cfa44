#pragma once
// The hero details screen against the local server: a player state the client
// and the server both hold (as after a login), the screen opened on one of its
// heroes, and the ways to read its widgets and the server's stored hero.
#include "herolist/HeroListFixture.h"

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "ui/hero/GeneralsDetails.h"
#include "ui/hero/GeneralsDetailsData.h"
#include "util/TouchGuard.h"

namespace details_test {

using engine::Json;
using herolist_test::heroRecord;
using herolist_test::PlayerState;

// Hero 101 (sword, earth, soul 50101) at grade 1 needs pieces in slots 1..4 and none in 5 and 6.
inline constexpr int kHero = 101;
inline constexpr int kSoul = 50101;
inline constexpr int kGrade1Pieces[4] = {20111, 20120, 20130, 20140};

// A record of hero 101 wearing the grade-1 pieces of the given slots (1..4).
inline Json wearing(Json record, std::initializer_list<int> slots) {
    for (int s : slots)
        record["equipment_" + std::to_string(s)] = kGrade1Pieces[s - 1];
    return record;
}

class DetailsTest : public herolist_test::HeroScreensTest {
protected:
    void SetUp() override {
        HeroScreensTest::SetUp();
        // The hero level cap of player level 10, as its login would set it.
        UserData::getInstance().setHeroMaxLevel(15);
    }
    // Opens the details of the owned hero through the switcher, pushed over home as the list pushes it.
    void openDetails(int heroId) {
        open(g_enum_scene_id::HOME_PAGE_SCENE);
        auto data = std::make_shared<GeneralsDetailsData>();
        data->hero = g_managerweapon->getObjectWeaponWidthId(heroId);
        push(g_enum_scene_id::GENERALS_DETAILS, data);
        ASSERT_EQ(sceneId(), g_enum_scene_id::GENERALS_DETAILS);
    }
    // The screen object of the running scene, made directly (the switcher keeps its own out of reach).
    std::shared_ptr<GeneralsDetails> showDetails(int heroId) {
        auto screen = GeneralsDetails::create(g_managerweapon->getObjectWeaponWidthId(heroId));
        engine::Director::getInstance().replaceScene(screen->getScene());
        game->frames(2);
        return screen;
    }
    static std::shared_ptr<BaseGenerals> hero(int id = kHero) { return g_managerweapon->getObjectWeaponWidthId(id); }
    static std::string text(const std::string& name) { return textIn(root(), name); }
    static bool shown(const std::string& name) {
        auto w = find(name);
        return w && w->isVisible();
    }
    static std::string imageOf(const std::string& name) {
        auto w = find<engine::ui::ImageView>(name);
        return w ? w->getImage() : "<none>";
    }
    // The hero as the server stores it.
    Json serverHero(int heroId = kHero) {
        Json out;
        game->server().updateAccount(keys.userId, [&](devserver::Account& a) {
            out = a.player["heros"][std::to_string(heroId)];
        });
        return out;
    }
    std::int64_t serverHolds(int goodId) {
        std::int64_t n = 0;
        game->server().updateAccount(keys.userId, [&](devserver::Account& a) {
            auto& props = a.player["props"];
            if (props.contains(std::to_string(goodId))) n = props[std::to_string(goodId)]["num"].get<std::int64_t>();
        });
        return n;
    }
    // Whether the sound was played since the test began.
    bool playedEffect(const std::string& sound) {
        for (const auto& r : game->audio().recordsOf(engine::AudioRecord::Kind::PlayEffect))
            if (r.file.find("sound/" + sound + ".mp3") != std::string::npos) return true;
        return false;
    }
    // Runs frames until the growth show is over and its popup is up (at most some seconds of game time).
    void untilShown(const std::string& name, double seconds = 5) {
        for (int i = 0; i < int(seconds * 60) && !shown(name); ++i)
            game->frames(1);
    }
};

} // namespace details_test
