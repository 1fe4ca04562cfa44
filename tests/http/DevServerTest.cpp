// The local game server's frame: envelope, login keys, robustness, faults,
// directory, clock and the state file.
#include "HttpTestSupport.h"

#include "devserver/AccountStore.h"
#include "devserver/RequestBody.h"
#include "devserver/Sha256.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace httptest {
namespace {

using devserver::Fault;
namespace fs = std::filesystem;

// Reads in binary mode so that contents compare byte for byte. A file that cannot be opened gives
// an empty string.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A word with login keys that answers with the sender's name and player state.
void registerWhoami(devserver::DevServer& server) {
    server.registerWord(
        "whoami",
        [](devserver::RequestContext& context) {
            // The account may be used without a check because the word is registered with true as
            // its last argument: requests without a valid pair are refused before they get here.
            return Json{{"name", context.account->name}, {"player", context.account->player}};
        },
        true);
}

class DevServerTest : public ServerTest {
protected:
    void SetUp() override {
        // The base has to run first, as it creates the server that the word is registered on.
        ServerTest::SetUp();
        registerWhoami(*server_);
    }
};

// Only a userId together with that account's current token is accepted. The userId may come as a
// number or as a string, but the string must be digits to its end, so "10001x" fails.
TEST_F(DevServerTest, WordsWithLoginKeysNeedTheLivePair) {
    auto keys = server_->createAccount("alice", "pw1234");
    ASSERT_TRUE(keys);
    // Bob's token is live, so the case that pairs it with alice's userId shows that the token is
    // checked against the named account and not merely looked up.
    auto other = server_->createAccount("bob", "pw5678");
    ASSERT_TRUE(other);

    struct Case {
        const char* name;
        Json data;
        bool accepted;
    } cases[] = {
        {"the pair", {{"userId", keys->userId}, {"token", keys->token}}, true},
        {"userId as digits", {{"userId", std::to_string(keys->userId)}, {"token", keys->token}}, true},
        {"no keys", Json::object(), false},
        {"no token", {{"userId", keys->userId}}, false},
        {"wrong token", {{"userId", keys->userId}, {"token", keys->token + "0"}}, false},
        {"another account's token", {{"userId", keys->userId}, {"token", other->token}}, false},
        {"unknown user", {{"userId", 1}, {"token", keys->token}}, false},
        {"token as a number", {{"userId", keys->userId}, {"token", 12345}}, false},
        {"userId not digits", {{"userId", "10001x"}, {"token", keys->token}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json reply = sendJson(gameUrl("whoami"), c.data);
        if (c.accepted) {
            EXPECT_EQ(reply["status"], 200);
            EXPECT_EQ(reply["name"], "alice");
        } else {
            // The whole reply is compared, so every refusal looks the same and carries no hint of
            // which key was wrong and no account data.
            EXPECT_EQ(reply, (Json{{"status", 500}, {"msg", devserver::kCodeBadLoginKeys}}));
        }
    }
}

TEST_F(DevServerTest, RepliesCarryStatus200First) {
    Json reply = sendJson(gameUrl("echo"), Json{{"v", "0.1.1"}});
    ASSERT_TRUE(reply.is_object());
    // "echo" sorts before "status", so this holds only while both the server and the Json type
    // used here keep fields in the order they were added.
    EXPECT_EQ(reply.begin().key(), "status");
    EXPECT_EQ(reply["status"], 200);
    EXPECT_EQ(reply["echo"], (Json{{"v", "0.1.1"}}));
}

TEST_F(DevServerTest, MalformedRequestsAndUnknownWordsGetTheirCodes) {
    // A parser that recurses for each bracket could run out of stack at this depth. The request
    // has to end in the ordinary malformed reply instead of taking the server down.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The bodies are sent as written, already form-encoded: "%5B1%2C2%5D" is [1,2], valid JSON but
    // refused because data must be an object. The last two cases show that each listener knows
    // only its own words and answers the other's like an unknown one.
    struct Case {
        const char* name;
        std::string url;
        std::string body;
        int code;
    } cases[] = {
        {"empty body", gameUrl("echo"), "", devserver::kCodeMalformedRequest},
        {"empty data", gameUrl("echo"), "data=", devserver::kCodeMalformedRequest},
        {"no data field", gameUrl("echo"), "json=%7B%7D", devserver::kCodeMalformedRequest},
        {"data not JSON", gameUrl("echo"), "data=hello", devserver::kCodeMalformedRequest},
        {"data truncated", gameUrl("echo"), "data=%7B%22a%22%3A", devserver::kCodeMalformedRequest},
        {"data an array", gameUrl("echo"), "data=%5B1%2C2%5D", devserver::kCodeMalformedRequest},
        {"data deeply nested", gameUrl("echo"), "data=" + deep, devserver::kCodeMalformedRequest},
        {"data deeply nested, open", gameUrl("echo"), "data=" + std::string(200000, '{'),
         devserver::kCodeMalformedRequest},
        {"invalid UTF-8", gameUrl("echo"), "data=%7B%22a%22%3A%22%FF%22%7D", devserver::kCodeMalformedRequest},
        {"unknown word", gameUrl("noSuchWord"), formBody(Json::object()), devserver::kCodeUnknownWord},
        {"directory word on the game port", gameUrl("getServerList"), formBody(Json::object()),
         devserver::kCodeUnknownWord},
        {"game word on the directory port", directoryUrl("echo"), formBody(Json::object()),
         devserver::kCodeUnknownWord},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::HttpResponse response = send(c.url, c.body);
        ASSERT_TRUE(response.finished) << response.error;
        // Refusals travel inside an HTTP 200. The 500 is a field of the JSON body, so a client
        // must read the body to see the failure.
        EXPECT_EQ(response.status, 200);
        // Parsing without exceptions turns an unreadable reply into a discarded value, which fails
        // the comparison rather than aborting the test.
        EXPECT_EQ(Json::parse(response.body, nullptr, false), (Json{{"status", 500}, {"msg", c.code}}));
    }
}

TEST_F(DevServerTest, SurvivesHostileBytesAndStillAnswers) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(20240607);
    std::string noise(64 * 1024, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    // The declared length is separate from the body, so a request can promise more than it sends:
    // the truncated case declares 1000 bytes and delivers 15.
    auto post = [](const std::string& body, std::size_t declaredLength) {
        return "POST /velmora/API/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
               "application/x-www-form-urlencoded\r\nContent-Length: " +
               std::to_string(declaredLength) + "\r\n\r\n" + body;
    };
    // This stays below the payload cap, so it is read in full and refused for its content with
    // 1001. The next body is one byte over the cap and gets HTTP 413 instead.
    const std::string tenMegabytes = "data=" + std::string(10 * 1024 * 1024, 'a');
    const std::string overCap(devserver::DevServer::kMaxPayloadBytes + 1, 'a');
    struct Case {
        const char* name;
        std::string bytes;
        // The two requests that stop before they are complete use HalfClose; the others use
        // KeepOpen.
        AfterSending after;
        std::string expect; // a part of the reply, when one is due
    } cases[] = {
        {"a 10 MB body", post(tenMegabytes, tenMegabytes.size()), AfterSending::KeepOpen,
         R"({"status":500,"msg":1001})"},
        {"a body over the cap", post(overCap, overCap.size()), AfterSending::KeepOpen, "HTTP/1.1 413"},
        {"random bytes as the body", post(noise, noise.size()), AfterSending::KeepOpen, R"({"status":500,"msg":1001})"},
        {"random bytes instead of a request", noise, AfterSending::KeepOpen, "HTTP/1.1 400"},
        {"a huge header", "POST /velmora/API/echo HTTP/1.1\r\nX: " + std::string(1 << 20, 'x') + "\r\n\r\n",
         AfterSending::KeepOpen, ""},
        {"a truncated body", post("data=%7B%22a%22", 1000), AfterSending::HalfClose, ""},
        {"a request line only", "POST /velmora/API/echo HTTP/1.1\r\n", AfterSending::HalfClose, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string reply = rawExchange(ports_.game, c.bytes, c.after);
        // An empty expectation leaves the reply open: the server may answer or just drop the
        // connection, as long as it passes the check that follows.
        if (!c.expect.empty()) {
            EXPECT_NE(reply.find(c.expect), std::string::npos) << reply.substr(0, 200);
        }
        // A normal request after each case shows that the server still works, and names the case
        // that broke it if it does not.
        Json after = sendJson(gameUrl("echo"), Json{{"still", "here"}});
        EXPECT_EQ(after["echo"]["still"], "here");
    }
}

TEST_F(DevServerTest, DirectoryListsThisGameServer) {
    Json reply = sendJson(directoryUrl("getServerList"), Json{{"is_online", 2}, {"v", "0.1.1"}});
    ASSERT_EQ(reply["status"], 200);
    ASSERT_TRUE(reply["srvList"].is_array());
    ASSERT_EQ(reply["srvList"].size(), 1u);
    const Json& entry = reply["srvList"][0];
    EXPECT_TRUE(entry["id"].is_number_integer());
    EXPECT_EQ(entry["ip"], "127.0.0.1");
    // The listed port must be the one the game listener really uses in this run, since clients
    // connect to whatever the directory names.
    EXPECT_EQ(entry["port"], ports_.game);
    EXPECT_TRUE(entry["name"].is_string());
    EXPECT_TRUE(entry["desc"].is_string());
    EXPECT_TRUE(entry["status"].is_number());
    EXPECT_EQ(entry["new"], true);
    EXPECT_TRUE(entry["zone"].is_string());

    // The listed server is the one that answers.
    Json echoed = sendJson(apiUrl(entry["port"].get<int>(), "echo"), Json{{"x", 1}});
    EXPECT_EQ(echoed["status"], 200);

    // Requests are recorded for both listeners in the order they arrived, with data already
    // decoded: first the directory call, then the echo.
    auto received = server_->receivedRequests();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].listener, devserver::Listener::Directory);
    EXPECT_EQ(received[0].data, (Json{{"is_online", 2}, {"v", "0.1.1"}}));
    EXPECT_EQ(received[1].listener, devserver::Listener::Game);
}

// Faults for one word form a queue, and each is used up by its count before the next applies. Four
// requests therefore see 4012, 4012, HTTP 500 and then a normal reply.
TEST_F(DevServerTest, ScriptedFaultsLastTheirCountAndQueueUp) {
    server_->scriptFault("echo", Fault::refuse(4012), 2);
    server_->scriptFault("echo", Fault::http500("later"), 1);
    server_->scriptFault("other", Fault::refuse(9000)); // another word's faults stay with it

    // Folds three outcomes into one value: the HTTP status if it is not 200, the msg of a refusal,
    // or null for a normal reply, which has no msg.
    auto msgOf = [&] {
        engine::HttpResponse r = send(gameUrl("echo"), formBody(Json::object()));
        if (r.status != 200) return Json(r.status);
        return Json::parse(r.body, nullptr, false).value("msg", Json());
    };
    EXPECT_EQ(msgOf(), 4012);
    EXPECT_EQ(msgOf(), 4012);
    EXPECT_EQ(msgOf(), 500); // the HTTP status of the queued fault
    EXPECT_EQ(msgOf(), nullptr);

    // With kForever the count never runs out, so only clearFaults brings the normal replies back.
    server_->scriptFault("echo", Fault::refuse(4005), devserver::kForever);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(msgOf(), 4005);
    server_->clearFaults();
    EXPECT_EQ(msgOf(), nullptr);
}

// The handler must get its time from the server's clock and not from the system. The exact
// comparisons also need that clock to stand still between set and advance.
TEST_F(DevServerTest, HandlersSeeTheServerClock) {
    server_->registerWord(
        "now",
        [](devserver::RequestContext& context) {
            return Json{{"now", context.now}};
        },
        false);
    server_->clock().set(1700000000);
    EXPECT_EQ(sendJson(gameUrl("now"), Json::object())["now"], 1700000000);
    server_->clock().advance(90);
    EXPECT_EQ(sendJson(gameUrl("now"), Json::object())["now"], 1700000090);
}

TEST_F(DevServerTest, AFailingHandlerGetsAnErrorCode) {
    server_->registerWord(
        "broken",
        [](devserver::RequestContext& context) {
            // at() throws for a missing key, and the empty data object guarantees that it is
            // missing. The server has to catch this, answer with kCodeHandlerFailed and keep
            // serving.
            return Json{{"x", context.data.at("missing")}};
        },
        false);
    EXPECT_EQ(sendJson(gameUrl("broken"), Json::object()),
              (Json{{"status", 500}, {"msg", devserver::kCodeHandlerFailed}}));
    EXPECT_EQ(sendJson(gameUrl("echo"), Json::object())["status"], 200);
}

// Servers on a state file in a directory of their own.
class StateFileTest : public ServerTest {
protected:
    // The base SetUp is not called, because each test starts its server itself once the state file
    // is in the condition it needs.
    void SetUp() override {
        // The process id and the test name keep test processes running at the same time out of
        // each other's directories. Leftovers under the same name are removed before use.
        dir_ = fs::temp_directory_path() / ("velmora-devserver-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        statePath_ = dir_ / "state.json";
    }
    void TearDown() override {
        // The base goes first, while the directory the server saves to still exists.
        ServerTest::TearDown();
        fs::remove_all(dir_);
    }
    void startOnStateFile() {
        // The old server is stopped before the next one opens the same file, so two servers never
        // work on it together. A restart within a test is simply a second call.
        if (server_) server_->stop();
        auto options = quietOptions();
        options.stateFile = statePath_.string();
        startServer(std::move(options));
        // Words belong to one server object, so they have to be registered again after each start.
        registerWhoami(*server_);
        server_->registerWord(
            "earn",
            [](devserver::RequestContext& context) {
                // A player without gold starts from 0, so two calls on a new account leave 10.
                context.account->player["gold"] = context.account->player.value("gold", 0) + 5;
                return Json::object();
            },
            true);
    }
    // Finds the files the server moved out of the way, by the prefix "state.json.bad-"; rfind with
    // position 0 matches only at the start of the name.
    std::vector<fs::path> setAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().rfind("state.json.bad-", 0) == 0) found.push_back(entry.path());
        return found;
    }

    fs::path dir_;
    fs::path statePath_;
};

TEST_F(StateFileTest, AccountsAndPlayerStateSurviveARestart) {
    startOnStateFile();
    auto keys = server_->createAccount("alice", "plain-secret-77");
    ASSERT_TRUE(keys);
    // The same pair is used before and after the restart, so the token must be saved along with
    // the account.
    const Json loginKeys{{"userId", keys->userId}, {"token", keys->token}};
    ASSERT_EQ(sendJson(gameUrl("earn"), loginKeys)["status"], 200);
    ASSERT_EQ(sendJson(gameUrl("earn"), loginKeys)["status"], 200);

    server_->flushState(); // saving runs in the background
    const std::string saved = readText(statePath_);
    // The search text has a space after the colon, so it also depends on the file being written in
    // indented form.
    EXPECT_NE(saved.find("\"gold\": 10"), std::string::npos) << "the earnings are not saved";
    EXPECT_EQ(saved.find("plain-secret-77"), std::string::npos) << "the password is stored in plain";
    // No temporary file may remain beside the state file once the flush has returned.
    EXPECT_FALSE(fs::exists(statePath_.string() + ".tmp"));

    startOnStateFile(); // a new server on the same file
    Json reply = sendJson(gameUrl("whoami"), loginKeys);
    EXPECT_EQ(reply["name"], "alice");
    EXPECT_EQ(reply["player"]["gold"], 10);
    // The name is still taken, so the account was loaded as a whole and not just its token.
    EXPECT_FALSE(server_->createAccount("alice", "x"));
    auto next = server_->createAccount("bob", "x");
    ASSERT_TRUE(next);
    // The restarted server must not hand out an id that a saved account already has.
    EXPECT_NE(next->userId, keys->userId);
    EXPECT_TRUE(setAsideFiles().empty());
}

TEST_F(StateFileTest, AMalformedStateFileIsSetAsideAndTheServerStartsEmpty) {
    // The contents fail at different points: syntax, the type of the root, an incomplete account,
    // the version and the nesting depth. The third names carol, so creating carol later also shows
    // that nothing from a refused file was kept.
    const std::string contents[] = {
        "{not json",
        "[]",
        R"({"version":1,"accounts":[{"name":"carol"}]})",
        R"({"version":99,"accounts":[]})",
        std::string(100000, '['),
    };
    for (const auto& content : contents) {
        SCOPED_TRACE(content.substr(0, 60));
        // Files set aside by earlier cases are removed, so the count of one below belongs to this
        // case alone.
        for (const auto& old : setAsideFiles())
            fs::remove(old);
        std::ofstream(statePath_, std::ios::binary) << content;

        startOnStateFile();
        auto aside = setAsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        // The refused file is kept byte for byte, so its data can still be recovered by hand.
        EXPECT_EQ(readText(aside[0]), content);
        bool logged = false;
        for (const auto& line : logLines())
            logged |= line.find("malformed") != std::string::npos;
        EXPECT_TRUE(logged);

        EXPECT_TRUE(server_->createAccount("carol", "pw")); // the name is free: the store is empty
        const Json state = Json::parse(readText(statePath_), nullptr, false);
        ASSERT_TRUE(state.is_object());
        // The new state file holds just the account made after the start.
        EXPECT_EQ(state["accounts"].size(), 1u);
    }
}

TEST(AccountStore, PasswordsAreSaltedHashesAndTokensRotate) {
    devserver::AccountStore store;
    devserver::Account* a = store.create("alice", "same-password");
    // The first pointer is used again after this call, so the store must keep accounts at fixed
    // addresses as it grows.
    devserver::Account* b = store.create("bob", "same-password");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(store.create("alice", "other"), nullptr);
    EXPECT_NE(a->userId, b->userId);
    // Both accounts have the same password, so different salts are what make the hashes differ.
    EXPECT_NE(a->salt, b->salt);
    EXPECT_NE(a->passwordHash, b->passwordHash);
    EXPECT_EQ(a->passwordHash.find("same-password"), std::string::npos);
    EXPECT_TRUE(devserver::AccountStore::passwordMatches(*a, "same-password"));
    // One character short must fail, which rules out comparing only a prefix.
    EXPECT_FALSE(devserver::AccountStore::passwordMatches(*a, "same-passwor"));
    EXPECT_FALSE(devserver::AccountStore::passwordMatches(*a, ""));

    // The token is copied because issueToken replaces it inside the account.
    const std::string oldToken = a->token;
    const Json oldKeys{{"userId", a->userId}, {"token", oldToken}};
    EXPECT_EQ(store.checkLoginKeys(oldKeys), a);
    devserver::AccountStore::issueToken(*a);
    EXPECT_NE(a->token, oldToken);
    // An account has one valid token at a time: issuing a new one ends the old login at once.
    EXPECT_EQ(store.checkLoginKeys(oldKeys), nullptr);

    devserver::AccountStore copy;
    std::string why;
    ASSERT_TRUE(copy.fromJson(store.toJson(), why)) << why;
    // Writing both stores out again compares everything that is saved, without listing the fields
    // here.
    EXPECT_EQ(copy.toJson(), store.toJson());
    ASSERT_NE(copy.findByName("bob"), nullptr);
    // The password still matches in the copy, so salt and hash came through the round trip
    // together.
    EXPECT_TRUE(devserver::AccountStore::passwordMatches(*copy.findByName("bob"), "same-password"));
}

// Padding adds one byte and an 8-byte length to fill 64-byte blocks. 55 bytes just fit one block
// (55 + 9 = 64) while 56 need a second; 119 and 120 test the same edge between two and three
// blocks.
TEST(Sha256, KnownDigests) {
    struct Case {
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // Lengths around the block and padding boundaries.
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        {std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
        {std::string(120, 'a'), "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"中文", "72726d8818f693066ceb69afa364218b692e62ea92b385782363780f47529c21"},
    };
    for (const auto& c : cases) {
        // The trace shows the length, as one input is a million characters long.
        SCOPED_TRACE(c.input.size());
        EXPECT_EQ(devserver::sha256Hex(c.input), c.digest);
    }
}

// Brackets inside strings do not count, and escapes decide where a string ends. In the fourth text
// the escaped quote keeps the string open, so the depth stays 1. In the fifth the backslash is
// itself escaped, so the quote closes the string and the two brackets after it reach depth 2. The
// last text starts with closing brackets that match nothing, which must not wrap the count around
// to a huge depth.
TEST(JsonDepth, CountsBracketsOutsideStringsOnly) {
    struct Case {
        const char* text;
        std::size_t max;
        bool within;
    } cases[] = {
        {R"({"a":[1,{"b":2}]})", 3, true},
        {R"({"a":[1,{"b":2}]})", 2, false},
        {R"({"a":"[[[[{{{{"})", 1, true},
        {R"({"a":"\"[[[["})", 1, true},
        {R"({"a":"\\"}[[)", 2, true},
        {R"({"a":"\\"}[[[)", 2, false},
        {"]]]][[", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(devserver::jsonDepthWithin(c.text, c.max), c.within);
    }
}

} // namespace
} // namespace httptest
