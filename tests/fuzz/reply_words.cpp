// Arbitrary replies to every request word the client sends, through the code
// that sends it and the handler that reads its reply: each input names a word,
// the real sender sends it, and the reply (and the reply to every request that
// follows from it) is the input's body, delivered by the HTTP client as if from
// a server. Then a few frames run, so that what the handler started (a scene
// change, a loading screen, a toast, a forced logout) goes on. Nothing may crash.
//
// Input: the word on the first line; then one byte of flags (bit 0: the transfer
// is lost; bit 1: HTTP status 500); then the reply's text. A first line that
// names no word picks one by its hash. A word the client learns to send joins
// kWords, with a seed in seeds/reply_words/.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "GameGlobal.h"
#include "GameMain.h"
#include "LoadgameUI.h"
#include "SceneSequence.h"
#include "SceneSwitcher.h"
#include "UserData.h"
#include "dialog/DialogTip.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/ScriptRunner.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Widget.h"
#include "http/HttpJson.h"
#include "load/LoadLoginData.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerHeartBeat.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "platform/PlatformBridge.h"
#include "ui/Login.h"
#include "ui/Nicknames.h"
#include "ui/SelectServer.h"
#include "manager/ManagerLevel.h"
#include "manager/ManagerWeapon.h"
#include "ui/level/CampaignBattleListData.h"
#include "ui/level/PreBattleData.h"

namespace {

using Json = engine::Json;

// What the fake server answers with, for the input being run.
engine::HttpResponse g_reply;
std::shared_ptr<engine::FakeClock> g_clock;
// Never destroyed: the process ends with the fuzzer, and the runner outlives the director it drives.
engine::ScriptRunner* g_runner = nullptr;

engine::Scene* running() {
    return engine::Director::getInstance().getRunningScene();
}

void runFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
        g_clock->advance(dt);
        engine::Director::getInstance().mainLoop(dt);
    }
}

// A script against the running scene; a step that finds nothing is left out.
void script(const std::string& text) {
    g_runner->runText(text, "fuzz");
}

// A new player's login, so that the roster, the formations and the player data are there.
const char* kBaseLogin = R"({"userId": 10001, "token": "t0", "nick": "fuzz", "level": 30, "gold": 5000,
  "money": 100, "stamina": 50, "max_stamina": 60,
  "heros": {"101": {"heroid": 101, "grade": "white", "star": 1, "level": 1},
            "104": {"heroid": 104, "grade": "white", "star": 1, "level": 1},
            "107": {"heroid": 107, "grade": "white", "star": 1, "level": 1}},
  "heroSets": {"1": [101, 104, 107], "2": [null, null, null], "3": [null, null, null],
               "4": [null, null, null], "5": [null, null, null]},
  "hero_set": 1, "employInfo": {"heros": {"hero_id_1": 0, "hero_id_2": 0}}, "props": {},
  "guide": "000000000"})";

void ensureLoggedIn() {
    if (g_managerweapon && g_managerfinghtconfig && g_manageruserdata) return;
    const engine::HttpResponse saved = g_reply;
    g_reply = {true, 200, "{}", ""};
    for (const LoadStep& step : makeLoginLoadSteps(*engine::parseJson(kBaseLogin)))
        step.run();
    engine::HttpClient::getInstance().poll();
    engine::HttpClient::getInstance().cancelAll();
    g_reply = saved;
}

// --- the senders, one per word ---

void serverList() {
    SelectServer& panel = SelectServer::getInstance();
    panel.init(running());
    panel.getSeverList();
}

void signIn() {
    ManagerUserData::getInstance().setSignin();
}

void freeDrawRefresh() {
    // A login section whose daily refresh is due now; the next tick sends it.
    ManagerUserData& data = ManagerUserData::getInstance();
    data.initUserGameData(Json{{"taskInfo", {{"uptime", 0}}}}, nullptr, nullptr, false);
    data.updateUserData();
}

void battleScore() {
    auto list = std::make_shared<CampaignBattleListData>();
    list->tStage = Json{{"id", 1}};
    g_scenesequence = SceneSequence::getInstance();
    g_scenesequence->showScene(SceneHistoryEntry{g_enum_scene_id::COMBAT_LEVLE, list});
}

void heroSet() {
    ManagerFightConfig::getInstance().setChangeListIndex(2, 1, 104);
}

void currentHeroSet() {
    ManagerFightConfig& formations = ManagerFightConfig::getInstance();
    formations.setCurrentFightIndex(formations.getCurrentFightIndex() == 1 ? 2 : 1);
    formations.sendMsgCurrentFightConfig();
}

void hireList() {
    ManagerFightConfig::getInstance().setFriendsData([] {});
}

void garrison() {
    static bool up = false;
    up = !up;
    ManagerFightConfig::getInstance().sendGeneralsData(101, up, [] {});
}

void randomNickname() {
    auto popup = Nicknames::create();
    engine::NodePtr layer = popup->initUI("", [](const std::string&) {});
    if (!layer || !running()) return;
    running()->addChild(layer, g_enum_n_global_order_value::LAYER);
    script("tap confirm_the_nickname_random");
}

void ucEntry() {
    setHttpUCEntry(engine::ui::Widget::create(), engine::ui::Widget::create());
}

void registerAccount() {
    auto login = Login::create();
    engine::NodePtr layer = login->initUI();
    if (!layer || !running()) return;
    running()->addChild(layer, g_enum_n_global_order_value::LAYER);
    script("wait 0.5\ntap registration_bt_land\nwait 0.6\ntype TextField_zh_lan fuzz1\n"
           "type TextField_mm_land pass1\ntype TextField_mm_land_1 pass1\ntap registration_bt_land");
}

void logIn() {
    Login::create()->sendLogin("fuzz1", "pass1");
}

void miLogIn() {
    Login::create()->sendLoginMi("12345", "session");
}

void activityLimits() {
    engine::Scene* scene = running();
    if (!scene) return;
    UserData::getInstance().setUserLevel(70);
    LoadgameUI::getInstance().GameCopy(scene);
    auto view = std::dynamic_pointer_cast<engine::ui::PageView>(scene->findChildByNameRecursive("PageView_13"));
    if (!view) return;
    view->setCurrentPageIndex(1);
    runFrames(1, 1.0f / 60);
    const engine::Size s = view->getContentSize();
    const engine::Vec2 c = view->convertToWorldSpace({s.width / 2, s.height / 2});
    script("touch " + std::to_string(c.x) + " " + std::to_string(c.y));
}

void heartbeat() {
    ManagerHeartBeat& beat = ManagerHeartBeat::getInstance();
    beat.init();
    g_clock->advance(double(ManagerHeartBeat::kBeatInterval) + 1);
    beat.update();
}

// --- the campaign road: each screen opened at a progress drawn from the reply, then its request sent ---

void roadProgress() {
    static const long long kProgress[] = {0, 77, 10101, 10103, 10201, 20101, 30701, 999999999};
    const std::size_t pick = std::hash<std::string>{}(g_reply.body);
    UserData& user = UserData::getInstance();
    user.setTopBattleId(kProgress[pick % 8]);
    user.setTopExtraId(kProgress[(pick / 8) % 8]);
}

void openScreen(int id, const SceneValue& data) {
    GameGlobal::getInstance().setCurrentScene(id, data);
    runFrames(2, 1.0f / 60);
}

std::shared_ptr<PreBattleData> stageChoice(bool elite) {
    auto data = std::make_shared<PreBattleData>();
    data->tStage = ManagerLevel::getInstance().getStagesByKey("101").value_or(Json::object());
    data->bElite = elite;
    data->nchapter = 1;
    data->battlscore = {{"BattleScore", Json::object()}, {"resetBattleSum", {{"10104", {{"sum", 3}}}}}};
    data->tBattle = {{"id", 10101}, {"name", "1-1-1"}, {"scene", "battle_bg_1"}};
    return data;
}

void mapSlot() {
    roadProgress();
    openScreen(g_enum_scene_id::SELECT_LEVLE, {});
    script("tap stage_icon_1");
}

void listPlay() {
    roadProgress();
    openScreen(g_enum_scene_id::COMBAT_LEVLE, stageChoice(false));
    script("tap play_button");
}

void eliteReset() {
    UserData::getInstance().setTopBattleId(10201);
    UserData::getInstance().setTopExtraId(10105);
    openScreen(g_enum_scene_id::COMBAT_LEVLE, stageChoice(true));
    script("tap play_button\ntap sure_button");
}

void start(bool activity) {
    roadProgress();
    auto data = stageChoice(false);
    if (activity) {
        data->tStage = {{"id", 103}, {"icon", "stage_icon_1_1"}, {"activities", 1}};
        data->tBattle = {{"id", 103001}, {"name", "a"}};
    }
    data->friendHero = ManagerWeapon::getInstance().createGeneralsByNetData(
        Json{{"heroid", 102}, {"grade", "white"}, {"star", 1}, {"level", 3}});
    data->pid = -1;
    data->nHirePrice = 300;
    openScreen(g_enum_scene_id::ATTACKCONFIRM, data);
    script("tap battle_bt");
}

void campaignStart() {
    start(false);
}

void activityStart() {
    start(true);
}

struct Word {
    std::string_view word;
    void (*send)();
};

const Word kWords[] = {
    {"getServerList", serverList},
    {"doSignIn", signIn},
    {"resetFreeGachaInfo", freeDrawRefresh},
    {"getBattleScore", battleScore},
    {"setHeroSet", heroSet},
    {"setCurHeroSet", currentHeroSet},
    {"getEmployFriend", hireList},
    {"setEmploySelfInfo", garrison},
    {"genNick", randomNickname},
    {"ucEntry", ucEntry},
    {"register", registerAccount},
    {"login", logIn},
    {"miLogin", miLogIn},
    {"getActivityLDLimitInfo", activityLimits},
    {"heartbeat", heartbeat},
    {"getBattleScore_map", mapSlot},
    {"getEmployFriend_list", listPlay},
    {"resetEliteCount", eliteReset},
    {"userDoBattle", campaignStart},
    {"userDoActivity", activityStart},
};

const Word& wordOf(std::string_view line) {
    for (const Word& w : kWords)
        if (w.word == line) return w;
    return kWords[std::hash<std::string_view>{}(line) % std::size(kWords)];
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The session's state carries from one input to the next, as from one reply to the next.
    fuzzsupport::withoutPerInputLeakChecks(argc, argv);
    engine::setLogSink([](std::string_view) {});
    startGame();
    g_clock = std::make_shared<engine::FakeClock>(1'767'225'600.0);
    engine::installClock(g_clock);
    engine::Director::getInstance().setRenderEnabled(false);
    g_dialogtip = DialogTip::create();
    setIpAndPort("127.0.0.1", 1);
    // VELMORA_FUZZ_TRACE=1 lists the words answered, to check that an input reaches its word.
    static const bool trace = std::getenv("VELMORA_FUZZ_TRACE") != nullptr;
    engine::HttpClient::getInstance().setResponder([](const std::string& url, const std::string&) {
        if (trace) std::fprintf(stderr, "answered %s\n", url.substr(url.rfind('/') + 1).c_str());
        return g_reply;
    });
    g_runner = new engine::ScriptRunner(engine::Director::getInstance(), 1.0f / 60);
    prepareGameScript(*g_runner);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t end = input.find('\n');
    if (end == std::string_view::npos || end + 1 >= input.size()) return 0;
    const Word& word = wordOf(input.substr(0, end));
    const std::uint8_t flags = std::uint8_t(input[end + 1]);
    g_reply = engine::HttpResponse{};
    g_reply.finished = !(flags & 1);
    g_reply.status = (flags & 2) ? 500 : 200;
    g_reply.body = std::string(input.substr(end + 2));
    g_reply.error = g_reply.finished ? "" : "fuzzed failure";

    ensureLoggedIn();
    word.send();
    // The reply's frame, the frame its follow-ups take effect in, then time for toasts, the
    // forced logout's title and the loading screen's steps.
    runFrames(2, 1.0f / 60);
    runFrames(3, 1.1f);
    engine::HttpClient::getInstance().cancelAll();
    return 0;
}
