// What goes over the wire: the body byte for byte, the login keys, the word
// and the server it goes to, and what the debug log may show of it.
#include <gmock/gmock.h>

#include "RequestsFixture.h"
#include "http/HttpApi.h"

namespace requests_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The end of each expected body: the version is added last, after the caller's fields and any
// login keys, and the closing brace follows it.
constexpr const char* kVersionTail = "%22v%22%3A%220.1.1.141121_debug%22%7D";

// Bytes are compared, so the order of members counts: the caller's fields as given, then userId,
// token and v. A userId that the caller gave is overwritten where it stands, which is why it comes
// before stage in that case.
TEST_F(RequestsTest, TheBodyIsTheFormEncodedObjectWithKeysAndVersion) {
    const std::string id = std::to_string(keys.userId);
    const std::string token = keys.token; // hex: the encoding leaves it as it is
    // Left as they are, &, +, % and = would split the form or change the value. A blank goes out
    // as %20, not as +, and 龙 as its three UTF-8 bytes.
    struct Case {
        const char* name;
        int api;
        Json fields;
        bool withLoginKeys;
        bool toDirectory;
        std::string word;
        devserver::Listener listener;
        std::string body;
    } cases[] = {
        {"fields that would break an unencoded form, with login keys",
         g_enum_http_api_id::GET_BATTLE_SCORE,
         {{"stage", 101}, {"nick", "a&b+c%d=e 龙"}},
         true,
         false,
         "getBattleScore",
         devserver::Listener::Game,
         "data=%7B%22stage%22%3A101%2C%22nick%22%3A%22a%26b%2Bc%25d%3De%20%E9%BE%99%22%2C%22userId%22%3A" + id +
             "%2C%22token%22%3A%22" + token + "%22%2C" + kVersionTail},
        {"no fields, with login keys", g_enum_http_api_id::HEAR_BAAT, nullptr, true, false, "heartbeat",
         devserver::Listener::Game,
         "data=%7B%22userId%22%3A" + id + "%2C%22token%22%3A%22" + token + "%22%2C" + kVersionTail},
        {"no fields, no login keys", g_enum_http_api_id::LOGIN, nullptr, false, false, "login",
         devserver::Listener::Game, std::string("data=%7B") + kVersionTail},
        {"the caller's userId gives way to the player's",
         g_enum_http_api_id::GET_BATTLE_SCORE,
         {{"userId", 7}, {"stage", 5}},
         true,
         false,
         "getBattleScore",
         devserver::Listener::Game,
         "data=%7B%22userId%22%3A" + id + "%2C%22stage%22%3A5%2C%22token%22%3A%22" + token + "%22%2C" + kVersionTail},
        {"without login keys the caller's userId stays",
         g_enum_http_api_id::UCENTRY,
         {{"userId", "uc-42"}},
         false,
         false,
         "ucEntry",
         devserver::Listener::Game,
         std::string("data=%7B%22userId%22%3A%22uc-42%22%2C") + kVersionTail},
        {"the server list goes to the directory", g_enum_http_api_id::SERVER, nullptr, false, true, "getServerList",
         devserver::Listener::Directory, std::string("data=%7B") + kVersionTail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the count of 1 below speak for this case alone.
        game->server().clearReceivedRequests();
        send(c.api, c.fields, c.withLoginKeys, c.toDirectory);
        waitForReplies();
        auto received = game->requests();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].word, c.word);
        EXPECT_EQ(received[0].listener, c.listener);
        EXPECT_EQ(received[0].contentType, "application/x-www-form-urlencoded");
        EXPECT_EQ(received[0].rawBody, c.body);
        EXPECT_EQ(received[0].rawBody, httpRequestBody(c.fields, c.withLoginKeys));
    }
}

// userId is among the fields because the login keys overwrite it in the body; sendHttpJson has to
// do that on a copy.
TEST_F(RequestsTest, TheCallersFieldsAreLeftAsTheyWere) {
    const Json fields{{"userId", 7}, {"stage", 5}};
    const Json before = fields;
    sendHttpJson(g_enum_http_api_id::GET_BATTLE_SCORE, fields);
    EXPECT_EQ(fields, before);
    EXPECT_EQ(fields.dump(), before.dump()); // no member added at the end either
}

TEST_F(RequestsTest, WithoutAPlayerRecordARequestGoesWithoutLoginKeys) {
    // The keys now come from the player record, which holds none here. The caller's own userId and
    // token are then taken out too, so outdated keys cannot go out in place of real ones.
    setLoginKeysSource(nullptr);
    EXPECT_EQ(httpRequestBody(Json{{"userId", 7}, {"token", "old"}, {"stage", 5}}, true),
              std::string("data=%7B%22stage%22%3A5%2C") + kVersionTail);
}

// The secrets sit in each place the masking has to reach: a top-level field, an object inside the
// fields, the login token added to the request, and a reply, again with one of them nested.
TEST_F(RequestsTest, TheDebugLogMasksPasswordsTokensSessionsAndSids) {
    game->server().registerWord(
        "secretive",
        [](devserver::RequestContext&) {
            return Json{{"token", "reply-token-9"}, {"nick", "龙王"}, {"more", {{"sid", "reply-sid-9"}}}};
        },
        false);
    std::vector<std::string> lines;
    engine::setLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
    isDebug = true;
    send(g_enum_http_api_id::LOGIN, {{"name", "tester"}, {"pwd", "secret1"}}, false);
    send(g_enum_http_api_id::UCENTRY, {{"sid", "uc-sid-1"}, {"extra", {{"session", "sess-1"}, {"pwd", "deep-pw"}}}},
         true);
    waitForReplies();
    // The reply side: a word that answers with secrets of its own.
    engine::HttpClient::getInstance().post(getHttpUrl().value() + "secretive", "data=%7B%7D",
                                           [](engine::HttpResponse r) {
                                               // The completion is passed on by hand and needs the
                                               // current session number, since one from an ended
                                               // session is ignored and would log nothing of use
                                               // here.
                                               handleHttpCompletion({"secretive", currentSessionNumber(), nullptr}, r);
                                           });
    waitForReplies();
    isDebug = false;

    std::string all;
    for (auto& line : lines)
        all += line + "\n";
    // This check and the next prove that the log was captured at all; with an empty log the search
    // for secrets below would pass too.
    EXPECT_THAT(all, HasSubstr("tester")); // the user name is shown
    EXPECT_THAT(all, HasSubstr("龙王"));   // so are the reply's other fields
    for (const std::string& secret :
         {std::string("secret1"), keys.token, std::string("uc-sid-1"), std::string("sess-1"), std::string("deep-pw"),
          std::string("reply-token-9"), std::string("reply-sid-9")})
        EXPECT_THAT(all, Not(HasSubstr(secret))) << all;
}

// Only a colon behind the host starts a port. Those in [::1] belong to the IPv6 address, so 8888
// is still added, while [::1]:9000 keeps its own.
TEST_F(RequestsTest, TheDirectoryRootTakesPort8888WhenTheSettingNamesNone) {
    struct Case {
        const char* setting;
        const char* root;
    } cases[] = {
        {"dir.example", "http://dir.example:8888/velmora/API/"},
        {"127.0.0.1:9000", "http://127.0.0.1:9000/velmora/API/"},
        {"[::1]", "http://[::1]:8888/velmora/API/"},
        {"[::1]:9000", "http://[::1]:9000/velmora/API/"},
    };
    for (const Case& c : cases) {
        setenv("VELMORA_DIRECTORY_SERVER", c.setting, 1); // the harness puts the old value back
        EXPECT_EQ(getDirectoryUrl(), c.root) << c.setting;
    }
}

// Before any game server is chosen there is no API root. ctest runs every test
// in a process of its own, where that holds; elsewhere the test has nothing to show.
TEST(NoApiRootTest, ARequestBeforeAServerIsChosenFailsLikeALostConnection) {
    if (getHttpUrl()) GTEST_SKIP() << "an earlier test in this process chose a server";
    velmora::test::TestGame game;
    g_dialogtip = DialogTip::create();
    bool called = false;
    // The failure is handled one frame later, with a toast and then the title after 2 s. The
    // callback does not run, so a caller cannot count on it to end a waiting state.
    sendHttpJson(g_enum_http_api_id::HEAR_BAAT, nullptr, [&called](bool, const Json&) { called = true; });
    EXPECT_TRUE(DialogTip::shownTexts().empty()) << "nothing happens inside the call";
    game.frames(1);
    EXPECT_FALSE(called);
    EXPECT_EQ(DialogTip::shownTexts(), std::vector<std::string>{"连接服务器失败。"});
    EXPECT_TRUE(game.requests().empty());
    game.runFor(2.0);
    EXPECT_EQ(game.runningScene()->getName(), "title");
    // A global outlives the local game, so the toast object is dropped while the game still
    // exists.
    g_dialogtip.reset();
}

} // namespace
} // namespace requests_test
