/*
 * Runs a real battle in a headless game client and records what happens as timed events. The
 * constructor boots the game, loads the battle tables and fills the player's managers from a
 * hand-built login reply; campaign() makes a start table, and start() takes it through the loading
 * steps until the battle is ready. After that every way of advancing goes through frame(), which
 * feeds in due presses, steps the game once and moves the battle clock. Presses, the event log and
 * the waiting methods all share that clock, which start() sets back to zero.
 */
#include "support/BattleHarness.h"

#include <algorithm>

#include "GameGlobal.h"
#include "LoadingFight.h"
#include "dialog/DialogTip.h"
#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/ScriptRunner.h"
#include "game/BattleFlags.h"
#include "game/Player.h"
#include "http/HttpJson.h"
#include "load/ClearLoginData.h"
#include "JsonConfig.h"
#include "LoadGameData.h"
#include "game/Enemy.h"
#include "load/LoadLoginData.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "scene/AutoFight.h"
#include "scene/BattleStart.h"

namespace testsupport {

using engine::Json;

BattleHarness::BattleHarness(BattleHarnessOptions o) : options(std::move(o)) {
    velmora::test::TestGameOptions go;
    go.startServer = options.startServer;
    go.fps = options.fps;
    game_ = std::make_unique<velmora::test::TestGame>(go);
    if (!g_dialogtip) g_dialogtip = DialogTip::create();
    // The login load's battle tables: monster behaviour, backgrounds, sounds, score constants.
    result_config = getJsonData(g_enum_n_json_file_name_id::BATTLE_RESULT_CONFIG);
    loadEnemyTables();
    g_data_config = LoadGameData::getDataConfig();
    loadHeroSoundConfig();
    allScene = LoadGameData::getAllScenes();
    battleSoundEft = getJsonData(g_enum_n_json_file_name_id::BATTLE_SOUND_CONFIG);
    if (options.startServer) {
        setIpAndPort("127.0.0.1", game_->server().ports().game);
        if (auto keys = game_->server().createAccount("harness", "pw1234")) {
            // The keys are copied into the lambda because it stays installed after this block's
            // locals are gone; the destructor uninstalls it.
            const devserver::LoginKeys k = *keys;
            setLoginKeysSource([k] { return std::optional<LoginKeys>(LoginKeys{k.userId, k.token}); });
        }
    }
    login();
}

// The observer holds a raw pointer to this harness, so it is cut before the battle is released, in
// case another owner keeps the battle alive. The game goes last, after the battle, the loading
// screen and the key source that were set up on top of it.
BattleHarness::~BattleHarness() {
    autofight::stop();
    if (battle) battle->observer = nullptr;
    battle.reset();
    loading_.reset();
    clearLoginData();
    ManagerGood::clear();
    g_battleFriend.reset();
    setLoginKeysSource(nullptr);
    game_.reset();
}

void BattleHarness::login() {
    ManagerUserData::getInstance();
    Json heros = Json::object();
    for (int id : {101, 102, 103, 104})
        heros[std::to_string(id)] = {{"heroid", id},        {"grade", "white"},     {"star", 1},
                                     {"level", 10},         {"exp", 0},             {"hp", options.heroHp},
                                     {"ap", options.heroAttack}, {"dp", 30},        {"violence", 50},
                                     {"health_recover", 20}, {"luck", 6},           {"magic_recover", 10},
                                     {"skill_level", 1},    {"equip", Json::object()}};
    Json slots = Json::array();
    // An id of 0 or less becomes a null slot, so {101, 0, 103} gives [101, null, 103] and later
    // heroes keep their positions.
    for (int id : options.formation)
        slots.push_back(id > 0 ? Json(id) : Json(nullptr));
    Json heroSets = Json::object();
    for (int set = 1; set <= 5; ++set)
        heroSets[std::to_string(set)] = set == 1 ? slots : Json::array({nullptr, nullptr, nullptr});
    Json reply = {{"heros", heros}, {"heroSets", heroSets}, {"hero_set", 1}};
    ManagerWeapon::getInstance().iniWeaponPlayerList(reply);
    auto& f = ManagerFightConfig::getInstance();
    f.setCurrentFightIndex(1);
    f.initConfigList(reply);
    f.initConfigWeaponList();
}

std::shared_ptr<BattleStartData> BattleHarness::campaign(const std::vector<long long>& monsters, const Json& extra,
                                                         const std::vector<std::vector<long long>>& drops) {
    Json list = Json::array();
    for (size_t i = 0; i < monsters.size(); ++i) {
        Json props = Json::array();
        // Drops are matched to monsters by index; a monster past the end of the list gets an empty
        // props array.
        if (i < drops.size())
            for (long long g : drops[i])
                props.push_back(g);
        list.push_back({{"id", monsters[i]}, {"props", props}});
    }
    Json j = {{"monsters", list},         {"history_id", 7001},     {"battle_scene", "battle_bg_1"},
              {"stage_id", 101},          {"battleid", 10101},      {"defaultBattle", true},
              {"stamina", 5},             {"lose_stamina", 1},      {"monster_normal_gold", 10},
              {"monster_boss_gold", 50},  {"exp_award", 8},         {"gold", 1000}};
    // Each extra key replaces the whole top-level value and nothing is merged: passing "monsters"
    // discards the list built above, props included.
    for (auto& [k, v] : extra.items())
        j[k] = v;
    return BattleStartData::fromJson(j);
}

// Returns null if the start is refused, if loading is not finished after 600 frames, or if set-up
// has already ended by then. Loading steps the game directly instead of through frame(), so queued
// presses wait and battle time stands still.
std::shared_ptr<BattleStageScene> BattleHarness::start(const std::shared_ptr<BattleStartData>& data) {
    loading_ = LoadingFight::create();
    battle = startBattle(data, loading_);
    if (!battle) return nullptr;
    battle->observer = [this](const std::string& what) { log(what); };
    // The loading screen runs one set-up step a frame; a generous bound for a loaded machine is
    // counted in frames, not in wall time.
    for (int i = 0; i < 600 && !loading_->isFinished(); ++i)
        game_->frames(1);
    if (!loading_->isFinished() || battle->isSetupEnded()) return nullptr;
    time_ = 0;
    frame_ = 0;
    return battle;
}

void BattleHarness::log(const std::string& what) { events.push_back({frame_, time_, what}); }

void BattleHarness::frame() {
    auto& backend = engine::Director::getInstance().getBackend();
    // A touch lasts one frame: it is released here on the next one, and no new press starts in
    // that frame. Two presses queued for 1.0 that both find their node therefore begin two frames
    // apart.
    if (held_) {
        backend.injectEvent({engine::InputEvent::Kind::TouchEnded, *held_, 0, engine::KeyCode::Other});
        held_.reset();
    } else if (!presses_.empty() && presses_.front().at <= time_ + 1e-9) {
        // The name is copied before the erase destroys its entry. The press is used up whatever
        // comes of it; a refused one is logged and not retried.
        const std::string name = presses_.front().name;
        presses_.erase(presses_.begin());
        engine::Node* node = game_->runner().findTopmost(name, true);
        if (node) {
            const engine::Size cs = node->getContentSize();
            // The node's centre is kept as a world point, so the release lands where the touch
            // began even if the node has moved or gone by then.
            held_ = node->convertToWorldSpace({cs.width / 2, cs.height / 2});
            backend.injectEvent({engine::InputEvent::Kind::TouchBegan, *held_, 0, engine::KeyCode::Other});
            log("press " + name);
        } else if (battle && !battle->battleHudWidget && battle->player &&
                   (name == "attack_bt" || name == "defense_bt")) {
            // A battle without its HUD layer (the HUD's own suite builds it): the hero's own button.
            if (name == "attack_bt")
                battle->player->attackButton();
            else
                battle->player->defenseButton();
            log("press " + name + " direct");
        } else {
            log("press " + name + " refused");
        }
    }
    // Without its HUD layer nobody runs the engagement check of the HUD's frame.
    if (battle && !battle->battleHudWidget) battle->startEngagement();
    if (autofightPeriod_ > 0 && battle && !battle->battleHudWidget && battle->player &&
        time_ + 1e-9 >= nextDirectAttack_) {
        // The next attack counts from this frame, not from the time it was due, so lateness is not
        // caught up. With a 0.3 period and 0.25-second frames, attacks fall at 0, 0.5 and 1.0.
        nextDirectAttack_ = time_ + autofightPeriod_;
        battle->player->attackButton();
    }
    // The clock moves only after the step, so events raised during the first frame are stamped
    // frame 0, time 0.
    game_->frames(1);
    ++frame_;
    time_ += double(game_->frameDelta());
}

void BattleHarness::frames(int n) {
    for (int i = 0; i < n; ++i)
        frame();
}

void BattleHarness::runFor(double seconds) {
    // The small margin stops rounding in the summed frame times from adding an extra frame.
    const double until = time_ + seconds - 1e-9;
    while (time_ < until)
        frame();
}

// The condition is first tested after a frame, so one that already holds still costs a frame, and
// with zero seconds it is never tested.
bool BattleHarness::runUntil(const std::function<bool()>& done, double seconds) {
    const double until = time_ + seconds;
    while (time_ < until) {
        frame();
        if (done()) return true;
    }
    return false;
}

bool BattleHarness::runUntilEvent(const std::string& what, double seconds) {
    // Searching starts at the current end of the log, so an earlier event with the same text does
    // not satisfy the wait.
    const size_t from = events.size();
    return runUntil([&] { return find(what, from) < events.size(); }, seconds);
}

void BattleHarness::pressAt(double at, const std::string& name) {
    presses_.push_back({at, name});
    // The stable sort keeps presses for the same time in the order they were queued.
    std::stable_sort(presses_.begin(), presses_.end(), [](const Press& a, const Press& b) { return a.at < b.at; });
}

// The HUD is looked for at the time of the call, so call this once the battle is set up. Without a
// HUD, frame() uses the period to attack directly and does nothing about ripostes.
void BattleHarness::autofight(bool on, double period) {
    autofightPeriod_ = on ? period : 0;
    if (on && battle && battle->battleHudWidget)
        autofight::start(period);
    else
        autofight::stop();
}

size_t BattleHarness::find(const std::string& what, size_t from) const {
    for (size_t i = from; i < events.size(); ++i)
        if (events[i].what == what) return i;
    return events.size();
}

int BattleHarness::count(const std::string& what) const {
    return int(std::count_if(events.begin(), events.end(), [&](const HarnessEvent& e) { return e.what == what; }));
}

std::vector<std::string> BattleHarness::eventsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.what.rfind(prefix, 0) == 0) out.push_back(e.what);
    return out;
}

} // namespace testsupport
