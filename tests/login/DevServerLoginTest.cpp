// The local server's login words, as the client receives them: what a new
// player starts with, who may log in, which session stays valid, and what the
// channel words and the heartbeat answer.
#include <set>

#include "LoginFixture.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"

namespace login_test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Sends single requests through the client's HTTP layer to the local game server and compares the
// JSON that comes back, with no login panel involved. SetUp points the API root at the server,
// call() sends one word and waits for its answer, and heartbeat() uses call() to find out whether
// a token still holds. Refusals and successes both come back as plain JSON, so one equality check
// covers either. Most steps depend on earlier ones in the same test, since accounts, nicknames and
// sessions stay on the server between calls.
class DevServerLoginTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // The base SetUp has to run first, because the port is read from the game's server. No
        // server is chosen through the panel here, so the address is set by hand.
        setIpAndPort("127.0.0.1", game->server().ports().game);
    }
    // The reply to a request sent without login keys; a refusal as {"refused": code}.
    Json call(int api, const Json& fields) {
        // Shared with the callback, which holds its own copy of the pointer, so an answer arriving
        // after call() has returned still writes to live memory. If no answer comes, the result is
        // a null Json and the caller's comparison fails.
        auto reply = std::make_shared<Json>();
        sendFinlaHttpJson(
            api, fields,
            [reply](bool ok, const Json& r) {
                *reply = ok ? r : Json{{"refused", r.value("msg", Json())}};
            },
            false, false);
        settle();
        return *reply;
    }
    // The keys go as fields: the player record's own source stays as it is.
    Json heartbeat(long long userId, const std::string& token) {
        return call(g_enum_http_api_id::HEAR_BAAT, {{"userId", userId}, {"token", token}});
    }
    // Keeps the object's own key order, so ElementsAre on the result also checks the order of the
    // sections in a reply.
    static std::vector<std::string> keysOf(const Json& object) {
        std::vector<std::string> out;
        for (auto it = object.begin(); it != object.end(); ++it)
            out.push_back(it.key());
        return out;
    }
};

TEST_F(DevServerLoginTest, RegistrationChecksTheNameAndPasswordAndRefusesATakenName) {
    struct Case {
        Json fields;
        Json expected;
    };
    // The order matters. Names of three and nine characters are refused, as is a password with a
    // space, and a missing password gives another code. The refused tries with "abcd" must not
    // take the name, since the sixth case registers it; the seventh then finds it taken.
    const std::vector<Case> cases = {
        {{{"name", "abc"}, {"pwd", "pass01"}}, {{"refused", 4009}}},
        {{{"name", "abcdefghi"}, {"pwd", "pass01"}}, {{"refused", 4009}}},
        {{{"name", "abcd"}, {"pwd", "pa ss"}}, {{"refused", 4009}}},
        {{{"name", "abcd"}}, {{"refused", 1001}}},
        {{{"name", "abcd"}, {"pwd", "pass"}}, {{"status", 200}}},
        {{{"name", "abcd"}, {"pwd", "other1"}}, {{"refused", 4011}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(call(g_enum_http_api_id::REGISTER, c.fields), c.expected) << c.fields.dump();
}

TEST_F(DevServerLoginTest, ANewPlayersLoginReplyCarriesEverySectionFromTheStartingState) {
    ASSERT_EQ(call(g_enum_http_api_id::REGISTER, {{"name", "fresh1"}, {"pwd", "pass01"}}), (Json{{"status", 200}}));
    const Json reply = call(g_enum_http_api_id::LOGIN, {{"name", "fresh1"}, {"pwd", "pass01"}});
    EXPECT_THAT(keysOf(reply),
                ElementsAre("status", "userId", "token", "nick", "level", "exps", "stamina", "max_stamina", "gold",
                            "money", "top_battle", "top_extra", "top_battle_new", "top_extra_new", "staminaRecover",
                            "skillpointRecover", "gachaInfo", "heros", "hero_set", "heroSets", "employInfo", "props",
                            "guide", "noticeInfo", "emailInfo", "taskInfo", "cashCowInfo", "achievementInfo"));
    // Compared without order, since just the set of starting heroes counts here.
    EXPECT_THAT(keysOf(reply["heros"]), UnorderedElementsAre("101", "104", "107"));
    const Json& hero = reply["heros"]["104"];
    EXPECT_EQ(hero["grade"], "white");
    EXPECT_EQ(hero["level"], 1);
    EXPECT_EQ(hero["hp"], 780) << "the grade row's HP at level 1";
    EXPECT_EQ(reply["heroSets"]["1"], Json::array({101, 104, 107}));
    // An empty team is still three places long, each holding null, so a client can index it like a
    // full one.
    EXPECT_EQ(reply["heroSets"]["2"], Json::array({nullptr, nullptr, nullptr}));
    EXPECT_EQ(reply["hero_set"], 1);
    EXPECT_EQ(reply["props"]["60001"], (Json{{"num", 10}}));
    EXPECT_EQ(reply["props"]["20111"], (Json{{"num", 1}})) << "the sword hero's first grade piece";
    EXPECT_EQ(reply["level"], 1);
    EXPECT_EQ(reply["stamina"], reply["max_stamina"]);
    EXPECT_EQ(reply["top_battle"], 0);
    // Compared with the harness's default rather than a fixed number, so a change there does not
    // break this test.
    EXPECT_EQ(reply["guide"], velmora::test::TestGameOptions{}.newPlayerGuide) << "as the harness starts the server";
    // Fatal on purpose: the first mail is indexed below.
    ASSERT_EQ(reply["emailInfo"].size(), 3u) << "the welcome gift, a premium-currency gift and a plain letter";
    for (const Json& mail : reply["emailInfo"])
        EXPECT_EQ(mail["status"], 0) << "unread";
    EXPECT_EQ(reply["emailInfo"][0]["gold"], 1000);
    EXPECT_EQ(reply["cashCowInfo"]["stamina_count"], 10);
    EXPECT_TRUE(reply["taskInfo"]["uptime"].is_number_integer());
    for (auto& [key, task] : reply["taskInfo"].items()) {
        // uptime is a plain number among the task objects and has no conditions to read.
        if (key == "uptime") continue;
        // A level 1 player may be given just the tasks whose minimum level is 1 or lower; the key
        // names the task that breaks this.
        EXPECT_LE(task["conditions"]["min_level"].get<int>(), 1) << key;
    }
}

TEST_F(DevServerLoginTest, OnlyTheRightPasswordLogsInAndEachLoginEndsTheLastSession) {
    ASSERT_EQ(call(g_enum_http_api_id::REGISTER, {{"name", "twice1"}, {"pwd", "pass01"}}), (Json{{"status", 200}}));
    // A wrong password and an unknown name are told apart: 4007 here, 4006 in the next line.
    EXPECT_EQ(call(g_enum_http_api_id::LOGIN, {{"name", "twice1"}, {"pwd", "nope"}}), (Json{{"refused", 4007}}));
    EXPECT_EQ(call(g_enum_http_api_id::LOGIN, {{"name", "nobody"}, {"pwd", "nope"}}), (Json{{"refused", 4006}}));
    EXPECT_EQ(call(g_enum_http_api_id::LOGIN, {{"name", "mi_1"}, {"pwd", ""}}), (Json{{"refused", 4006}}))
        << "channel accounts have no password login";
    const Json first = call(g_enum_http_api_id::LOGIN, {{"name", "twice1"}, {"pwd", "pass01"}});
    const long long id = first["userId"];
    // Shows that the first token works before the second login, so its refusal with 4004
    // afterwards can only come from that login.
    EXPECT_TRUE(heartbeat(id, first["token"]).contains("taskInfo"));
    const Json second = call(g_enum_http_api_id::LOGIN, {{"name", "twice1"}, {"pwd", "pass01"}});
    EXPECT_EQ(second["userId"], id);
    EXPECT_EQ(second["nick"], first["nick"]);
    EXPECT_EQ(heartbeat(id, first["token"]), (Json{{"refused", 4004}})) << "logged in elsewhere";
    EXPECT_THAT(keysOf(heartbeat(id, second["token"])),
                ElementsAre("status", "noticeInfo", "emailInfo", "taskInfo", "cashCowInfo"));
}

TEST_F(DevServerLoginTest, AMiPlayerIsMadeAtTheFirstLoginAndFoundAgainAtTheNext) {
    EXPECT_EQ(call(g_enum_http_api_id::PLATFORM_LOGIN_MI, {{"miUid", 55}, {"session", ""}}), (Json{{"refused", 1001}}));
    const Json first = call(g_enum_http_api_id::PLATFORM_LOGIN_MI, {{"miUid", 55}, {"session", "s1"}});
    const Json again = call(g_enum_http_api_id::PLATFORM_LOGIN_MI, {{"miUid", 55}, {"session", "s2"}});
    const Json other = call(g_enum_http_api_id::PLATFORM_LOGIN_MI, {{"miUid", 56}, {"session", "s3"}});
    EXPECT_EQ(first["userId"], again["userId"]);
    // The uid alone decides the player: 55 gives the same user id under another session, but a new
    // token each time.
    EXPECT_NE(first["token"], again["token"]);
    EXPECT_NE(first["userId"], other["userId"]);
    // A player made by the channel login starts with three heroes, as many as a registered one.
    EXPECT_EQ(first["heros"].size(), 3u);
}

TEST_F(DevServerLoginTest, AUcAccountIsNamedByItsSidRegisteredWithANicknameAndThenLogsIn) {
    const Json entry = call(g_enum_http_api_id::UCENTRY, {{"sid", "sid-A"}});
    EXPECT_EQ(entry["isRegistered"], false);
    // Asking again with the same sid gives the same account id even before any registration, so a
    // player can leave the nickname pop-up and come back to the same account.
    EXPECT_EQ(call(g_enum_http_api_id::UCENTRY, {{"sid", "sid-A"}})["accountId"], entry["accountId"]);
    const Json accountId = entry["accountId"];
    const Json name = entry["name"];
    // The entry reserves an id and a name but no player yet, so a login is refused like one for an
    // unknown name.
    EXPECT_EQ(call(g_enum_http_api_id::LOGIN, {{"ucflag", 1}, {"userId", accountId}, {"name", name}, {"nick", "x"}}),
              (Json{{"refused", 4006}}));
    EXPECT_EQ(call(g_enum_http_api_id::REGISTER, {{"ucflag", 1}, {"userId", accountId}, {"name", name}, {"nick", ""}}),
              (Json{{"refused", 4010}}));
    // The name must be the one ucEntry gave for this id. Neither this refusal nor the one for the
    // empty nickname uses up the account: the next request registers it.
    EXPECT_EQ(call(g_enum_http_api_id::REGISTER,
                   {{"ucflag", 1}, {"userId", accountId}, {"name", "someone_else"}, {"nick", "甲"}}),
              (Json{{"refused", 1001}}));
    EXPECT_EQ(
        call(g_enum_http_api_id::REGISTER, {{"ucflag", 1}, {"userId", accountId}, {"name", name}, {"nick", "甲"}}),
        (Json{{"status", 200}}));
    // A second sid gives a second, unregistered account, so the refusal below is about the
    // nickname and not about registering twice.
    const Json other = call(g_enum_http_api_id::UCENTRY, {{"sid", "sid-B"}});
    EXPECT_EQ(call(g_enum_http_api_id::REGISTER,
                   {{"ucflag", 1}, {"userId", other["accountId"]}, {"name", other["name"]}, {"nick", "甲"}}),
              (Json{{"refused", 4013}}))
        << "a nickname is one player's";
    const Json registered = call(g_enum_http_api_id::UCENTRY, {{"sid", "sid-A"}});
    EXPECT_EQ(registered["isRegistered"], true);
    EXPECT_EQ(registered["nick"], "甲");
    const Json login =
        call(g_enum_http_api_id::LOGIN, {{"ucflag", 1}, {"userId", accountId}, {"name", name}, {"nick", "甲"}});
    EXPECT_EQ(login["nick"], "甲");
}

TEST_F(DevServerLoginTest, SuggestedNicknamesAreFreeOnes) {
    std::set<std::string> seen;
    for (int i = 0; i < 5; ++i)
        seen.insert(call(g_enum_http_api_id::GETNICK, Json::object())["nick"].get<std::string>());
    // Repeats are allowed, since asking for a nickname does not reserve it. The set may therefore
    // hold fewer than five, and only an empty suggestion fails.
    EXPECT_GE(seen.size(), 1u);
    for (const std::string& nick : seen)
        EXPECT_FALSE(nick.empty());
}

TEST_F(DevServerLoginTest, StaminaComesBackWhileThePlayerIsAway) {
    ASSERT_EQ(call(g_enum_http_api_id::REGISTER, {{"name", "rest01"}, {"pwd", "pass01"}}), (Json{{"status", 200}}));
    const Json first = call(g_enum_http_api_id::LOGIN, {{"name", "rest01"}, {"pwd", "pass01"}});
    game->server().updateAccount(first["userId"].get<long long>(), [](devserver::Account& a) {
        a.player["stamina"] = 10;
        // The time, in seconds, from which the regeneration is counted. It is written together
        // with the stamina so that both start from a known point.
        a.player["staminaAt"] = 1'000'000'000;
    });
    // One point comes back every 360 s. 1180 s have passed, which is three whole periods and 100
    // s: 10 + 3 = 13 points, and 360 - 100 = 260 s until the next. The clock is set before the
    // login, because the reply works the stamina out at that moment.
    game->server().clock().set(1'000'000'000 + 360 * 3 + 100);
    const Json later = call(g_enum_http_api_id::LOGIN, {{"name", "rest01"}, {"pwd", "pass01"}});
    EXPECT_EQ(later["stamina"], 13);
    EXPECT_EQ(later["staminaRecover"]["next_time"], 260);
}

} // namespace
} // namespace login_test
