#pragma once
// A headless game with the local server, a guide manager on a fixture table and
// fixture screens: named buttons on a scene, stand-in screens that record the
// scene data they were opened with, and the log kept for the tests to read.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameGlobal.h"
#include "SceneSwitcher.h"
#include "UserData.h"
#include "dialog/DialogTip.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "http/HttpJson.h"
#include "load/ClearLoginData.h"
#include "manager/ManagerGuide.h"
#include "support/TestGame.h"

namespace guide_test {

using engine::Json;

// The conditions a test sets instead of owning heroes.
struct Conditions {
    int maxLevel = 1;
    int maxSkillLevel = 1;
    int userLevel = 1;
    int newestScene = g_enum_scene_id::HOME_PAGE_SCENE;
};

class TestGuide : public ManagerGuide {
public:
    explicit TestGuide(const Conditions& c) : c_(c) {}

protected:
    int holdGeneralsMaxLevel() const override { return c_.maxLevel; }
    int holdGeneralsMaxSkillLevel() const override { return c_.maxSkillLevel; }
    int userLevel() const override { return c_.userLevel; }
    int newestSceneId() const override { return c_.newestScene; }

private:
    const Conditions& c_;
};

// One row; extra keys override the plain ones.
inline Json row(int id, int step, int stepType, Json extra = Json::object()) {
    const auto& ids = g_enum_n_complete_type::guideIds;
    int position = 1;
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) position = int(i) + 1;
    Json r = {{"id", id},
              {"step_index", step},
              {"type", position >= 8 ? 2 : 1},
              {"step_type", stepType},
              {"complete_type", position - 1}};
    for (auto& [k, v] : extra.items())
        r[k] = v;
    return r;
}

// A guide of n steps of one kind.
inline std::vector<Json> guideOf(int id, std::vector<int> kinds, Json extra = Json::object()) {
    std::vector<Json> rows;
    for (size_t i = 0; i < kinds.size(); ++i)
        rows.push_back(row(id, int(i) + 1, kinds[i], extra));
    return rows;
}

inline std::vector<Json> operator+(std::vector<Json> a, const std::vector<Json>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class GuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<velmora::test::TestGame>();
        clearLoginData();
        g_dialogtip = DialogTip::create();
        setIpAndPort("127.0.0.1", game->server().ports().game);
        auto keys = game->server().createAccount("xinshou", "secret1");
        ASSERT_TRUE(keys);
        userId = keys->userId;
        UserData::getInstance().setUserId(keys->userId);
        UserData::getInstance().setUserToken(keys->token);
        ManagerGuide::b_guide_close = false;
        auto g = std::make_unique<TestGuide>(conditions);
        guide = g.get();
        g_managerguide = std::move(g);
        ManagerGuide::installBattleGuide();
        engine::setLogSink([this](std::string_view line) { log += std::string(line) + "\n"; });
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        for (int id : stoodIn)
            registerSceneFactory(id, nullptr);
        ManagerGuide::b_guide_close = false;
        g_managerguide.reset();
        clearLoginData();
        g_dialogtip.reset();
        game.reset();
    }

    // A new manager (no guide running) on the rows and the progress string.
    void table(const std::vector<Json>& rows, const std::string& progress) {
        auto g = std::make_unique<TestGuide>(conditions);
        guide = g.get();
        g_managerguide = std::move(g);
        guide->initRows(rows);
        guide->s_complete_value = progress;
    }

    // A stand-in screen over the id that writes down the data of each opening.
    void standIn(int sceneId) {
        stoodIn.push_back(sceneId);
        registerSceneFactory(sceneId, [this, sceneId](const SceneValue& data) {
            opened.push_back({sceneId, data});
            return ScreenResult{engine::Scene::create(), nullptr};
        });
    }

    // A scene with buttons "a", "b", "b", "c" side by side, shown as the running scene.
    engine::ScenePtr screen() {
        auto scene = engine::Scene::create();
        float x = 100;
        for (const char* name : {"a", "b", "b", "c"}) {
            auto b = engine::ui::Button::create();
            b->setName(name);
            b->setContentSize({100, 80});
            b->setPosition(x, 300);
            x += 150;
            scene->addChild(b);
        }
        engine::Director::getInstance().replaceScene(scene);
        game->frames(1);
        return scene;
    }

    static std::vector<engine::Node*> named(engine::Node* root, const std::string& name) {
        std::vector<engine::Node*> out;
        collect(root, name, out);
        return out;
    }
    static void collect(engine::Node* n, const std::string& name, std::vector<engine::Node*>& out) {
        for (const auto& c : n->getChildren())
            collect(c.get(), name, out);
        if (n->getName() == name) out.push_back(n);
    }

    int sent(const std::string& word) const {
        int n = 0;
        for (const auto& w : game->requestWords())
            n += w == word;
        return n;
    }
    std::vector<int> setGuideTypes() const {
        std::vector<int> out;
        for (const auto& r : game->requests())
            if (r.word == "setGuide") out.push_back(r.data.value("completeType", -99));
        return out;
    }
    std::string serverGuide() {
        std::string g;
        game->server().updateAccount(userId, [&](devserver::Account& a) { g = a.player.value("guide", ""); });
        return g;
    }
    int stepNow() const {
        const BaseGuide* s = guide->getGuideStepCurent();
        return guide->isGuideDoing() && s ? s->getId() * 100 + s->getStepIndex() : 0;
    }

    std::unique_ptr<velmora::test::TestGame> game;
    Conditions conditions;
    TestGuide* guide = nullptr;
    long long userId = 0;
    std::string log;
    std::vector<int> stoodIn;
    std::vector<std::pair<int, SceneValue>> opened;
};

} // namespace guide_test
