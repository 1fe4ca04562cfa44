// Formations, the current formation, hiring and the garrison: filled as the
// login fills them, then changed through the local game server, which refuses
// what the account does not allow.
#include "RosterTestSupport.h"

#include <chrono>
#include <thread>

#include "GameGlobal.h"
#include "dialog/DialogTip.h"
#include "engine/HttpClient.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "load/ClearLoginData.h"
#include "support/TestGame.h"
#include "util/ValueFunctions.h"

namespace {
using namespace roster_test;
using devserver::Fault;
namespace Api = g_enum_http_api_id;

// A player's state as the server keeps it and the login reply carries it.
Json playerState(const std::vector<int>& heroes, const Json& sets,
                 const Json& posted = {{"hero_id_1", 0}, {"hero_id_2", 0}}) {
    Json heros = Json::object();
    for (int id : heroes)
        heros[std::to_string(id)] = heroRecord(id, {{"level", 10 + id % 100}, {"hp", 1000 + id}});
    Json heroSets = Json::object();
    for (int set = 1; set <= 5; ++set)
        heroSets[std::to_string(set)] = Json::array({nullptr, nullptr, nullptr});
    for (auto& [key, entries] : sets.items())
        heroSets[key] = entries;
    return {{"heros", heros},
            {"heroSets", heroSets},
            {"hero_set", 1},
            {"employInfo", {{"heros", posted}}},
            {"nick", "阿岚"}};
}

class FormationGame : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<velmora::test::TestGame>();
        g_dialogtip = DialogTip::create();
        setIpAndPort("127.0.0.1", game->server().ports().game);
        alice = *game->server().createAccount("alice", "pw1234");
        bob = *game->server().createAccount("bob", "pw5678");
        sender = &alice;
        setLoginKeysSource([this] { return std::optional<LoginKeys>(LoginKeys{sender->userId, sender->token}); });
    }
    void TearDown() override {
        clearLoginData();
        ManagerGood::clear();
        setLoginKeysSource(nullptr);
        game.reset();
        g_dialogtip.reset();
    }

    void seed(const devserver::LoginKeys& who, const Json& player) {
        ASSERT_TRUE(game->server().updateAccount(who.userId, [&](devserver::Account& a) { a.player = player; }));
    }
    Json serverPlayer(const devserver::LoginKeys& who) {
        Json out;
        game->server().updateAccount(who.userId, [&](devserver::Account& a) { out = a.player; });
        return out;
    }
    // The login load's roster and formation steps, in their order.
    void login(const Json& reply) {
        ManagerWeapon::getInstance().iniWeaponPlayerList(reply);
        auto& f = ManagerFightConfig::getInstance();
        f.setCurrentFightIndex(initJsonField<int>(reply, "hero_set", 1));
        f.initConfigList(reply);
        f.initConfigWeaponList();
        const Json* info = jsonMember(reply, "employInfo");
        f.setGeneralsData(info ? initJsonField<Json>(*info, "heros", Json::object()) : Json::object());
        sets = &f;
    }
    // Waits for every answer without running frames, so that toasts stay up
    // however long the answers take.
    void settle() {
        auto& http = engine::HttpClient::getInstance();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (http.pendingCount() > 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "answers still outstanding";
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            http.poll();
        }
    }
    // The reply the server gives a request, through the client's own request path.
    Json ask(int apiId, const Json& fields) {
        Json got;
        sendHttpJson(apiId, fields, [&](bool, const Json& reply) { got = reply; });
        settle();
        return got;
    }
    std::vector<Json> sentData(const std::string& word) {
        std::vector<Json> out;
        for (auto& r : game->requests())
            if (r.word == word) out.push_back(r.data);
        return out;
    }
    static std::vector<std::string> toasts() { return DialogTip::shownTexts(); }
    std::vector<int> slotIds(int set) {
        std::vector<int> out;
        for (int slot = 1; slot <= 3; ++slot) {
            auto h = sets->getWeaponObject(set, slot);
            out.push_back(h ? h->getId() : 0);
        }
        return out;
    }

    std::unique_ptr<velmora::test::TestGame> game;
    devserver::LoginKeys alice, bob;
    const devserver::LoginKeys* sender = nullptr;
    ManagerFightConfig* sets = nullptr;
};

TEST_F(FormationGame, ChangesOfASetReachTheServer) {
    const Json state = playerState({101, 102, 103, 105}, {{"2", {101, 102, nullptr}}, {"4", {101, nullptr, 105}}});
    seed(alice, state);
    login(state);

    // A hero moved within its set swaps with the slot's occupant (here nobody).
    sets->setChangeListIndex(2, 3, 101);
    EXPECT_EQ(slotIds(2), (std::vector<int>{0, 102, 101}));
    EXPECT_FALSE(sets->getWeaponSprite(2, 1));
    ASSERT_TRUE(sets->getWeaponSprite(2, 3));
    EXPECT_EQ(sets->getWeaponSprite(2, 3)->getFileName(), "res/portrait/head_101.png");
    // A hero new to the set replaces the occupant, who leaves it.
    sets->setChangeListIndex(2, 2, 103);
    EXPECT_EQ(slotIds(2), (std::vector<int>{0, 103, 101}));
    EXPECT_FALSE(sets->isHaveWeaponById(2, 102));
    settle();

    auto sent = sentData("setHeroSet");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["setId"], 2);
    EXPECT_EQ(sent[0]["heroSet"], Json::parse("[null, 102, 101]"));
    EXPECT_EQ(sent[1]["heroSet"], Json::parse("[null, 103, 101]"));
    EXPECT_EQ(serverPlayer(alice)["heroSets"]["2"], Json::parse("[null, 103, 101]"));
    EXPECT_EQ(slotIds(2), (std::vector<int>{0, 103, 101}));
    EXPECT_TRUE(toasts().empty());

    // Sums over the filled slots only.
    auto h101 = ManagerWeapon::getInstance().getObjectWeaponWidthId(101);
    auto h103 = ManagerWeapon::getInstance().getObjectWeaponWidthId(103);
    EXPECT_DOUBLE_EQ(sets->getConfigHpValueCurrent(2), h101->getHp() + h103->getHp());
    EXPECT_EQ(sets->getConfigApValueCurrent(2), getEquationGeneralsAPValue(*h101) + getEquationGeneralsAPValue(*h103));
    EXPECT_TRUE(sets->isGroupHoldGenerals(2));
    EXPECT_FALSE(sets->isGroupHoldGenerals(3));
    EXPECT_TRUE(sets->isSameCountries(3, g_enum_n_generals_camp::WU));  // empty
    EXPECT_TRUE(sets->isSameCountries(4, g_enum_n_generals_camp::SHU)); // 101 and 105
    EXPECT_FALSE(sets->isSameCountries(4, g_enum_n_generals_camp::WEI));
    EXPECT_FALSE(sets->isSameCountries(2, g_enum_n_generals_camp::SHU)); // 103 is of wu

    // Slots and sets that do not exist, and heroes not owned, change nothing and send nothing.
    sets->setChangeListIndex(6, 1, 101);
    sets->setChangeListIndex(2, 4, 101);
    sets->setChangeListIndex(2, 1, 110);
    settle();
    EXPECT_EQ(sentData("setHeroSet").size(), 2u);
}

TEST_F(FormationGame, ARefusedSetGoesBackToWhatTheServerHolds) {
    // The client believes it owns hero 112; the server knows better.
    seed(alice, playerState({101, 102, 103, 104, 105, 106}, {{"1", {101, 102, nullptr}}}));
    login(playerState({101, 102, 103, 104, 105, 106, 112}, {{"1", {101, 102, nullptr}}}));

    sets->setChangeListIndex(1, 1, 112);
    EXPECT_EQ(slotIds(1), (std::vector<int>{112, 102, 0}));
    settle();
    EXPECT_EQ(toasts(), (std::vector<std::string>{"出战武将设置错误"}));
    EXPECT_EQ(slotIds(1), (std::vector<int>{101, 102, 0}));
    EXPECT_TRUE(sets->getWeaponSprite(1, 1));
    EXPECT_EQ(serverPlayer(alice)["heroSets"]["1"], Json::parse("[101, 102, null]"));

    // A change made while the set's request is on its way goes when the answer
    // is in, so the server takes them in order. The first refused, the second
    // accepted: the second stands.
    game->server().scriptFault("setHeroSet", Fault::refuse(5206), 1);
    sets->setChangeListIndex(1, 3, 103);
    sets->setChangeListIndex(1, 3, 104);
    EXPECT_EQ(sentData("setHeroSet").size(), 1u);
    settle();
    EXPECT_EQ(sentData("setHeroSet").size(), 3u);
    EXPECT_EQ(slotIds(1), (std::vector<int>{101, 102, 104}));
    EXPECT_EQ(serverPlayer(alice)["heroSets"]["1"], Json::parse("[101, 102, 104]"));

    // The first accepted (slowly), the second refused: the set goes back to the first.
    game->server().scriptFault("setHeroSet", Fault::delay(300), 1);
    game->server().scriptFault("setHeroSet", Fault::refuse(5206), 1);
    sets->setChangeListIndex(1, 3, 105);
    sets->setChangeListIndex(1, 3, 106);
    settle();
    EXPECT_EQ(slotIds(1), (std::vector<int>{101, 102, 105}));
    EXPECT_EQ(serverPlayer(alice)["heroSets"]["1"], Json::parse("[101, 102, 105]"));
    EXPECT_EQ(toasts().size(), 3u);
}

TEST_F(FormationGame, TheCurrentSet) {
    Json state = playerState({101}, {{"1", {101, nullptr, nullptr}}});
    state["hero_set"] = 2;
    seed(alice, state);
    login(state);
    EXPECT_EQ(sets->getCurrentFightIndex(), 2);

    sets->setCurrentFightIndex(3);
    sets->setCurrentFightIndex(9); // no such set
    EXPECT_EQ(sets->getCurrentFightIndex(), 3);
    EXPECT_TRUE(sentData("setCurHeroSet").empty()); // only a change told to the server is sent
    sets->sendMsgCurrentFightConfig();
    settle();
    EXPECT_EQ(sentData("setCurHeroSet").back()["curSet"], 3);
    EXPECT_EQ(serverPlayer(alice)["hero_set"], 3);

    game->server().scriptFault("setCurHeroSet", Fault::refuse(1001), 1);
    sets->setCurrentFightIndex(4);
    sets->sendMsgCurrentFightConfig();
    settle();
    EXPECT_EQ(toasts(), (std::vector<std::string>{"值错误"}));
    EXPECT_EQ(sets->getCurrentFightIndex(), 3);
    EXPECT_EQ(serverPlayer(alice)["hero_set"], 3);

    // Sent again while the first is on its way: the newest value follows the answer.
    game->server().scriptFault("setCurHeroSet", Fault::delay(100), 1);
    sets->setCurrentFightIndex(5);
    sets->sendMsgCurrentFightConfig();
    sets->setCurrentFightIndex(2);
    sets->sendMsgCurrentFightConfig();
    settle();
    auto sent = sentData("setCurHeroSet");
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[2]["curSet"], 5);
    EXPECT_EQ(sent[3]["curSet"], 2);
    EXPECT_EQ(serverPlayer(alice)["hero_set"], 2);
    EXPECT_EQ(sets->getCurrentFightIndex(), 2);
}

TEST_F(FormationGame, HiringOtherPlayersHeroes) {
    const Json mine = playerState({101, 102}, Json::object(), {{"hero_id_1", 101}, {"hero_id_2", 0}});
    seed(alice, mine);
    Json theirs = playerState({104, 110}, Json::object(), {{"hero_id_1", 104}, {"hero_id_2", 110}});
    theirs["heros"]["110"]["level"] = 0;
    theirs["nick"] = "白鹭";
    seed(bob, theirs);
    login(mine);

    int calls = 0;
    sets->setFriendsData([&] { ++calls; });
    EXPECT_TRUE(sets->getFriendsData().empty());
    settle();
    EXPECT_EQ(calls, 1);
    const auto& hire = sets->getFriendsData();
    // The player's own posted hero is not offered back; the local server's three robots follow the players.
    ASSERT_EQ(hire.size(), 5u);
    for (std::size_t i = 2; i < hire.size(); ++i)
        EXPECT_EQ(hire[i].pid, -1) << i;
    EXPECT_EQ(hire[0].heroid, 104);
    EXPECT_EQ(hire[0].nick, "白鹭");
    EXPECT_EQ(hire[0].pid, bob.userId);
    EXPECT_EQ(hire[0].fee, 1400); // a hundred gold a level
    EXPECT_EQ(hire[1].fee, 7000); // level 0 is the top level
    auto shown = ManagerWeapon::getInstance().createGeneralsByNetData(hire[1].hero);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->getLevelCurrent(), 70);
    EXPECT_FALSE(ManagerWeapon::getInstance().isHoldHeroById(110));

    // Two requests in flight: each answer replaces the list, none adds to it.
    sets->setFriendsData([&] { ++calls; });
    sets->setFriendsData([&] { ++calls; });
    settle();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(sets->getFriendsData().size(), 5u);

    // A refusal shows its error, leaves the list empty and runs only the refusal's callback.
    game->server().scriptFault("getEmployFriend", Fault::refuse(5204), 1);
    int refusals = 0;
    sets->setFriendsData([&] { ++calls; }, [&] { ++refusals; });
    settle();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(refusals, 1);
    EXPECT_TRUE(sets->getFriendsData().empty());
    EXPECT_EQ(toasts(), (std::vector<std::string>{"错误"}));

    // No player offering anything: the robots alone, and the callback once.
    theirs["employInfo"]["heros"] = {{"hero_id_1", 0}, {"hero_id_2", 0}};
    seed(bob, theirs);
    sets->setFriendsData([&] { ++calls; });
    settle();
    EXPECT_EQ(calls, 4);
    ASSERT_EQ(sets->getFriendsData().size(), 3u);
    EXPECT_EQ(sets->getFriendsData()[0].pid, -1);
}

TEST_F(FormationGame, TheGarrison) {
    const Json mine = playerState({101, 102, 103}, Json::object());
    seed(alice, mine);
    seed(bob, playerState({104}, Json::object()));
    login(mine);
    int counted = 0, calls = 0;
    ManagerFightConfig::setGarrisonTaskCounter([&] { ++counted; });

    struct Step {
        int hero;
        bool up;
        std::vector<int> posted; // afterwards
        const char* toast;       // nullptr: accepted
    } steps[] = {
        {101, true, {101}, nullptr},        {102, true, {101, 102}, nullptr},
        {103, true, {101, 102}, "值错误"},                                      // a third post
        {112, false, {101, 102}, "值错误"},                                     // withdrawing a hero not posted
        {101, false, {102}, nullptr},       {112, true, {102}, "此武将不存在"}, // not owned
        {102, true, {102}, "武将已存在"},                                       // posted already
        {101, true, {102, 101}, nullptr},
    };
    int accepted = 0, posts = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.hero) + (s.up ? " up" : " down"));
        game->runFor(1.5); // the last step's toast leaves
        sets->sendGeneralsData(s.hero, s.up, [&] { ++calls; });
        settle();
        if (!s.toast) {
            ++accepted;
            posts += s.up;
        }
        EXPECT_EQ(sets->getGeneralsData(), s.posted);
        EXPECT_EQ(calls, accepted);
        EXPECT_EQ(counted, posts); // only a post counts for the daily task
        if (s.toast)
            EXPECT_EQ(toasts(), (std::vector<std::string>{s.toast}));
        else
            EXPECT_TRUE(toasts().empty());
    }
    const Json posted = serverPlayer(alice)["employInfo"]["heros"];
    EXPECT_EQ(posted, Json::parse(R"({"hero_id_1": 101, "hero_id_2": 102})"));
    EXPECT_EQ(sentData("setEmploySelfInfo")[0]["isup"], 1);
    EXPECT_FALSE(sentData("setEmploySelfInfo")[3].contains("isup"));
    ManagerFightConfig::setGarrisonTaskCounter(nullptr);

    // Another player finds them for hire.
    sender = &bob;
    ManagerFightConfig::clear();
    auto& theirs = ManagerFightConfig::getInstance();
    theirs.setFriendsData();
    settle();
    ASSERT_EQ(theirs.getFriendsData().size(), 2u + 3u); // and the local server's three robots
    EXPECT_EQ(theirs.getFriendsData()[0].heroid, 101);
    EXPECT_EQ(theirs.getFriendsData()[1].heroid, 102);
    EXPECT_EQ(theirs.getFriendsData()[1].nick, "阿岚");
}

TEST_F(FormationGame, AnswersAfterTheManagerIsGoneDoNothing) {
    const Json state = playerState({101, 102}, {{"1", {101, nullptr, nullptr}}});
    seed(alice, state);
    login(state);
    for (const char* word : {"setHeroSet", "setCurHeroSet", "getEmployFriend", "setEmploySelfInfo"})
        game->server().scriptFault(word, Fault::delay(200), 1);
    game->server().scriptFault("setHeroSet", Fault::refuse(5206), 1);
    int calls = 0;
    sets->setChangeListIndex(1, 2, 102);
    sets->sendMsgCurrentFightConfig();
    sets->setFriendsData([&] { ++calls; }, [&] { ++calls; });
    sets->sendGeneralsData(101, true, [&] { ++calls; });
    clearLoginData(); // the logout clean-up drops the managers
    EXPECT_FALSE(g_managerfinghtconfig);
    EXPECT_FALSE(g_managerweapon);
    settle();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(FormationGame, TheServerChecksWhatItIsSent) {
    seed(alice, playerState({101, 102}, Json::object()));
    struct Case {
        int api;
        Json fields;
        int code; // 0: accepted
    } cases[] = {
        {Api::HTTP_SET_HERO_SET, {{"setId", 1}, {"heroSet", {nullptr, nullptr, nullptr}}}, 0},
        {Api::HTTP_SET_HERO_SET, {{"setId", 5}, {"heroSet", {102, nullptr, 101}}}, 0},
        {Api::HTTP_SET_HERO_SET, {{"setId", 0}, {"heroSet", {101, nullptr, nullptr}}}, 1001},
        {Api::HTTP_SET_HERO_SET, {{"setId", 6}, {"heroSet", {101, nullptr, nullptr}}}, 1001},
        {Api::HTTP_SET_HERO_SET, {{"setId", "一"}, {"heroSet", {101, nullptr, nullptr}}}, 1001},
        {Api::HTTP_SET_HERO_SET, {{"setId", 1}, {"heroSet", {101, nullptr}}}, 1001},
        {Api::HTTP_SET_HERO_SET, {{"setId", 1}, {"heroSet", {"101", nullptr, nullptr}}}, 1001},
        {Api::HTTP_SET_HERO_SET, {{"setId", 1}}, 1001},
        {Api::HTTP_SET_HERO_SET, {{"setId", 1}, {"heroSet", {101, 103, nullptr}}}, 5206},
        {Api::HTTP_SET_HERO_SET, {{"setId", 1}, {"heroSet", {101, nullptr, 101}}}, 5206},
        {Api::HTTP_SET_CUR_HERO_SET, {{"curSet", 5}}, 0},
        {Api::HTTP_SET_CUR_HERO_SET, {{"curSet", 0}}, 1001},
        {Api::HTTP_SET_CUR_HERO_SET, {{"curSet", 6}}, 1001},
        {Api::HTTP_SET_CUR_HERO_SET, Json::object(), 1001},
        {Api::GUARD_GENERALS, {{"isup", 1}}, 1001},
        {Api::GUARD_GENERALS, {{"isup", 1}, {"heroid", -4}}, 1001},
        {Api::HIRE_FRIENDS, Json::object(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(getHttpApiWord(c.api)) + " " + c.fields.dump());
        const Json reply = ask(c.api, c.fields);
        if (c.code == 0)
            EXPECT_EQ(reply["status"], 200);
        else
            EXPECT_EQ(reply, (Json{{"status", 500}, {"msg", c.code}}));
    }
    EXPECT_EQ(serverPlayer(alice)["heroSets"]["5"], Json::parse("[102, null, 101]"));
    EXPECT_EQ(serverPlayer(alice)["hero_set"], 5);
}

TEST_F(RosterTest, FormationsFromTheLoginReply) {
    roster->iniWeaponPlayerList({{"heros", Json::array({heroRecord(101), heroRecord(102)})}});
    auto& f = ManagerFightConfig::getInstance();
    for (int set = 1; set <= 5; ++set)
        EXPECT_EQ(heroSetToJson(f.getHeroSet(set)), Json::parse("[null, null, null]"));
    f.initConfigList(Json{{"hero_set", nullptr},
                          {"heroSets",
                           {{"1", {102, nullptr, 101}},
                            {"3", {109, 101}},            // 109 is not owned; slot 3 is not named
                            {"4", {"101", 1.5, nullptr}}, // no hero ids
                            {"7", {101, 102, nullptr}},   // no such set
                            {"2", 5}}}});
    f.initConfigWeaponList();
    EXPECT_EQ(heroSetToJson(f.getHeroSet(1)), Json::parse("[102, null, 101]"));
    EXPECT_EQ(f.getWeaponObject(1, 1), roster->getObjectWeaponWidthId(102));
    EXPECT_FALSE(f.getWeaponObject(1, 2));
    EXPECT_FALSE(f.t_sprite_list[0][1]);
    EXPECT_TRUE(f.t_sprite_list[0][2]);
    // A slot naming a hero the player does not own shows nothing and holds nothing.
    EXPECT_EQ(heroSetToJson(f.getHeroSet(3)), Json::parse("[null, 101, null]"));
    EXPECT_FALSE(f.getWeaponObject(3, 1));
    EXPECT_EQ(heroSetToJson(f.getHeroSet(4)), Json::parse("[null, null, null]"));
    EXPECT_EQ(heroSetToJson(f.getHeroSet(2)), Json::parse("[null, null, null]"));
    EXPECT_FALSE(f.getWeaponObject(6, 1));
    EXPECT_FALSE(f.getWeaponObject(1, 0));
    EXPECT_TRUE(f.isConfigHoldByGeneralsId(101, 3));
    EXPECT_EQ(f.getCurrentFightIndex(), 1);
}

} // namespace
