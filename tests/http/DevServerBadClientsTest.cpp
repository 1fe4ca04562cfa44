// The local server under clients that misbehave or crowd it, and on state that a
// real server might have been handed: bursts, idle connections, huge bodies, a
// request log that must stay bounded, and stored numbers at the ends of the range.
#include "HttpTestSupport.h"

#include "devserver/AccountStore.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace httptest {
namespace {

namespace fs = std::filesystem;
using devserver::DevServer;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kNow = 1'767'225'600;                // 2026-01-01 00:00 UTC
constexpr std::int64_t kToday = (kNow + 8 * 3600) / 86400; // the server's day

// A connection that has sent a request's headers, promising a body it never sends.
class IdleConnection {
public:
    explicit IdleConnection(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
        const std::string headers = "POST /velmora/API/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                    "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 100\r\n\r\n";
        connected_ = ::send(fd_, headers.data(), headers.size(), MSG_NOSIGNAL) == ssize_t(headers.size());
    }
    ~IdleConnection() {
        if (fd_ >= 0) ::close(fd_);
    }
    IdleConnection(const IdleConnection&) = delete;
    IdleConnection& operator=(const IdleConnection&) = delete;

    bool connected() const { return connected_; }
    // Whether the server has hung up (or answered): the socket reads an end or data.
    bool droppedByServer() const {
        char byte;
        const ssize_t n = ::recv(fd_, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
        return n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
    // Waits (a hang guard, not a measure) until the server hangs up.
    bool waitForDrop(std::chrono::seconds guard) const {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, int(std::chrono::milliseconds(guard).count())) > 0 && droppedByServer();
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

class BadClientsTest : public ServerTest {
protected:
    void SetUp() override {}
    void TearDown() override {
        ServerTest::TearDown();
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    fs::path stateDir() {
        dir_ = fs::temp_directory_path() / ("velmora-badclients-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        return dir_;
    }
    static std::string readText(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path dir_;
};

// Twenty accounts, each earning ten times at once: every request answered, each with
// its own sender's count, and every earning in the state file once the server stops.
TEST_F(BadClientsTest, ABurstOf200ConcurrentRequestsIsAnsweredEachCorrectly) {
    auto options = quietOptions();
    options.stateFile = (stateDir() / "state.json").string();
    startServer(std::move(options));
    server_->registerWord(
        "earn",
        [](devserver::RequestContext& c) {
            c.account->player["gold"] = c.account->player.value("gold", 0) + 1;
            return Json{{"name", c.account->name}, {"gold", c.account->player["gold"]}, {"tag", c.data["tag"]}};
        },
        true);
    std::vector<devserver::LoginKeys> keys;
    for (int a = 0; a < 20; ++a) {
        auto k = server_->createAccount("player" + std::to_string(a), "pw");
        ASSERT_TRUE(k);
        keys.push_back(*k);
    }

    struct Answer {
        int account = 0;
        int tag = 0;
        std::optional<engine::HttpResponse> response;
    };
    std::vector<Answer> answers(200);
    for (int i = 0; i < 200; ++i) {
        Answer& a = answers[size_t(i)];
        a.account = i % 20;
        a.tag = i;
        const Json data{{"userId", keys[size_t(a.account)].userId}, {"token", keys[size_t(a.account)].token},
                        {"tag", i}};
        client_.post(gameUrl("earn"), formBody(data), [&a](engine::HttpResponse r) { a.response = std::move(r); });
    }
    ASSERT_TRUE(pollUntil(
        client_,
        [&] { return std::all_of(answers.begin(), answers.end(), [](const Answer& a) { return a.response.has_value(); }); },
        std::chrono::seconds(60)))
        << "a request of the burst was never answered";

    std::map<int, std::set<long long>> goldSeen;
    for (const Answer& a : answers) {
        SCOPED_TRACE("request " + std::to_string(a.tag));
        ASSERT_TRUE(a.response->finished) << a.response->error;
        const Json reply = Json::parse(a.response->body, nullptr, false);
        ASSERT_EQ(reply["status"], 200) << a.response->body;
        EXPECT_EQ(reply["name"], "player" + std::to_string(a.account));
        EXPECT_EQ(reply["tag"], a.tag);
        goldSeen[a.account].insert(reply["gold"].get<long long>());
    }
    // Each account's ten requests saw the counts 1..10, one each: none lost, none counted twice.
    for (const auto& [account, seen] : goldSeen)
        EXPECT_EQ(seen, (std::set<long long>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << "account " << account;

    server_->stop();
    const Json saved = Json::parse(readText(dir_ / "state.json"), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    ASSERT_EQ(saved["accounts"].size(), 20u);
    for (const Json& account : saved["accounts"])
        EXPECT_EQ(account["player"]["gold"], 10) << account["name"];
}

// Fifty clients that sent headers and no body hold a connection each: a request beside them is
// answered while they all still wait, and each of them is dropped once its read timeout has passed.
TEST_F(BadClientsTest, ARequestIsAnsweredBeside50IdleConnectionsWhichTheReadTimeoutDrops) {
    auto options = quietOptions();
    options.readTimeoutSeconds = 15; // far longer than a request takes, on any machine
    startServer(std::move(options));
    std::vector<std::unique_ptr<IdleConnection>> idle;
    for (int i = 0; i < 50; ++i) {
        idle.push_back(std::make_unique<IdleConnection>(ports_.game));
        ASSERT_TRUE(idle.back()->connected());
    }

    const Json reply = sendJson(gameUrl("echo"), Json{{"beside", "idle ones"}});
    EXPECT_EQ(reply["echo"]["beside"], "idle ones");
    int waiting = 0;
    for (const auto& c : idle)
        waiting += c->droppedByServer() ? 0 : 1;
    EXPECT_EQ(waiting, 50) << "the request was answered only after idle connections were dropped";

    for (size_t i = 0; i < idle.size(); ++i)
        EXPECT_TRUE(idle[i]->waitForDrop(std::chrono::seconds(60))) << "idle connection " << i << " was never dropped";
    EXPECT_EQ(sendJson(gameUrl("echo"), Json{{"after", 1}})["echo"]["after"], 1);
}

TEST_F(BadClientsTest, ABodyOverTheCapIsRefusedAndNotLogged) {
    startServer(quietOptions());
    const std::string body(DevServer::kMaxPayloadBytes + 1, 'a');
    const std::string request = "POST /velmora/API/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                "application/x-www-form-urlencoded\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n" + body;
    const std::string reply = rawExchange(ports_.game, request, AfterSending::KeepOpen);
    EXPECT_NE(reply.find("HTTP/1.1 413"), std::string::npos) << reply.substr(0, 200);
    for (const auto& r : server_->receivedRequests())
        EXPECT_LE(r.bodyBytes, DevServer::kMaxPayloadBytes);
    EXPECT_EQ(sendJson(gameUrl("echo"), Json{{"still", "here"}})["echo"]["still"], "here");
}

// Large posts may come one after another; the log keeps the newest within its budget
// (and, in the program, nothing at all).
TEST_F(BadClientsTest, TheRequestLogStaysWithinItsBudget) {
    startServer(quietOptions());
    // Bodies that are not JSON: the server refuses them at once, and the log still keeps them.
    for (char i = '0'; i < '4'; ++i)
        EXPECT_TRUE(send(gameUrl("echo"), "data=" + std::string(1, i) + std::string(10 * 1024 * 1024, 'x')).finished);
    sendJson(gameUrl("echo"), Json{{"last", true}});
    const auto kept = server_->receivedRequests();
    std::size_t bodies = 0;
    for (const auto& r : kept)
        bodies += r.rawBody.size();
    EXPECT_LE(2 * bodies, DevServer::kMaxRecordedBytes);
    ASSERT_GE(kept.size(), 2u);
    EXPECT_EQ(kept.back().data, (Json{{"last", true}}));
    EXPECT_EQ(kept[kept.size() - 2].rawBody.substr(0, 6), "data=3"); // the newest big one, whole
    EXPECT_EQ(kept[kept.size() - 2].bodyBytes, kept[kept.size() - 2].rawBody.size());

    server_->stop();
    auto options = quietOptions();
    options.recordRequests = false;
    startServer(std::move(options));
    sendJson(gameUrl("echo"), Json{{"small", 1}});
    EXPECT_TRUE(server_->receivedRequests().empty());
}

// A state file whose numbers sit at the ends of the range, or beyond them as floats:
// the server loads it and answers every word with sane numbers, and can still make accounts.
TEST_F(BadClientsTest, AStateFileWithExtremeNumbersLoadsAndAnswers) {
    devserver::AccountStore store;
    devserver::Account* alice = store.create("alice", "pw1234");
    devserver::Account* bob = store.create("bob", "pw5678");
    ASSERT_TRUE(alice && bob);
    alice->player = Json{
        {"level", kMax},        {"exps", kMin},          {"stamina", kMin},     {"staminaAt", kMin},
        {"skillPoint", kMax},   {"skillPointAt", kMax},  {"gold", 1e300},       {"money", -1e300},
        {"top_battle", kMax},   {"top_extra", kMin},     {"hero_set", kMax},    {"guide", "000000000"},
        {"taskDay", kToday},    {"taskProgress", {{"1", kMax}}},
        {"cashCow", {{"day", kToday}, {"used", kMin}, {"staminaBought", kMin}}},
        {"gacha", {{"day", kToday}, {"gold_count", kMax}, {"gold_next", kMin}, {"money_next", kMax}}},
        {"signIn", {{"month", kMax}, {"countId", kMin}, {"lastDay", kMax}}},
        {"heros", {{"101", {{"heroid", 101}, {"level", kMax}, {"star", kMin}}}}},
        {"employInfo", {{"heros", {{"hero_id_1", 101}, {"hero_id_2", 0}}}}},
        {"battleResults", {{"1", {{"stage", kMax}, {"star", kMax}, {"score", kMin}}}}},
        {"activityEntries", {{"101", {{"day", kToday}, {"sum", kMax}}}}},
        {"achievements", {{"1", kMax}}}};
    bob->player = alice->player;
    Json state = store.toJson();
    state["nextUserId"] = kMax;
    state["accounts"][1]["userId"] = kMax; // bob holds the last id there is
    stateDir();
    std::ofstream(dir_ / "state.json", std::ios::binary) << state.dump();

    auto options = quietOptions();
    options.stateFile = (dir_ / "state.json").string();
    startServer(std::move(options));
    server_->clock().set(kNow);
    Json login = sendJson(gameUrl("login"), Json{{"name", "alice"}, {"pwd", "pw1234"}});
    ASSERT_EQ(login["status"], 200) << login.dump().substr(0, 300);
    EXPECT_GE(login["staminaRecover"]["next_time"].get<std::int64_t>(), 0);
    EXPECT_LE(login["staminaRecover"]["next_time"].get<std::int64_t>(), 360);
    EXPECT_GE(login["gachaInfo"]["gole_one"]["startTime"].get<std::int64_t>(), 0);
    EXPECT_EQ(login["cashCowInfo"]["availableCount"], kMax); // the uses left, held at the end
    EXPECT_EQ(login["cashCowInfo"]["stamina_buy_count"], kMax);
    EXPECT_EQ(login["gachaInfo"]["gole_one"]["count"], kMax);
    EXPECT_EQ(login["gold"], kMax); // a float beyond the range reads as its end
    EXPECT_EQ(login["money"], kMin);
    const Json keys{{"userId", login["userId"]}, {"token", login["token"]}};

    Json bobLogin = sendJson(gameUrl("login"), Json{{"name", "bob"}, {"pwd", "pw5678"}});
    ASSERT_EQ(bobLogin["status"], 200);
    EXPECT_EQ(bobLogin["userId"], kMax);

    struct Word {
        const char* word;
        Json data;
    } words[] = {
        {"heartbeat", keys},
        {"resetFreeGachaInfo", keys},
        {"doSignIn", keys},
        {"getEmployFriend", keys},
        {"getBattleScore", Json{{"userId", login["userId"]}, {"token", login["token"]}, {"stage", kMax}}},
        {"getActivityLDLimitInfo", Json{{"userId", login["userId"]}, {"token", login["token"]}, {"mode_id", 1}}},
        {"setCurHeroSet", Json{{"userId", login["userId"]}, {"token", login["token"]}, {"curSet", 2}}},
    };
    for (const Word& w : words) {
        SCOPED_TRACE(w.word);
        const Json reply = sendJson(gameUrl(w.word), w.data);
        EXPECT_EQ(reply["status"], 200) << reply.dump().substr(0, 300);
        if (std::string(w.word) == "getEmployFriend") {
            ASSERT_TRUE(reply["EmployHero"].is_array());
            ASSERT_FALSE(reply["EmployHero"].empty());
            EXPECT_EQ(reply["EmployHero"][0]["fee"], kMax); // a hundred gold a level, held at the end
        }
        if (std::string(w.word) == "resetFreeGachaInfo") {
            EXPECT_EQ(reply["gachaInfo"]["gole_one"]["startTime"], 0);
            EXPECT_GE(reply["gachaInfo"]["money_one"]["startTime"].get<std::int64_t>(), 0);
        }
    }
    // New accounts still get ids, below the one already at the end.
    EXPECT_EQ(sendJson(gameUrl("register"), Json{{"name", "carol"}, {"pwd", "pw9999"}})["status"], 200);
    Json carol = sendJson(gameUrl("login"), Json{{"name", "carol"}, {"pwd", "pw9999"}});
    ASSERT_EQ(carol["status"], 200);
    EXPECT_NE(carol["userId"], kMax);
    EXPECT_NE(carol["userId"], login["userId"]);
}

TEST_F(BadClientsTest, ANicknameOverItsLimitIsRefused) {
    startServer(quietOptions());
    struct Case {
        std::string nick;
        int status;
    } cases[] = {{std::string(64, 'a'), 200}, {std::string(65, 'a'), 500}, {std::string(1 << 20, 'a'), 500}};
    int accountId = 100001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nick.size());
        const std::string name = "uc_" + std::to_string(accountId);
        const Json reply = sendJson(gameUrl("register"), Json{{"ucflag", 1}, {"userId", accountId++}, {"name", name},
                                                                {"nick", c.nick}});
        EXPECT_EQ(reply["status"], c.status) << reply.dump();
        if (c.status != 200) {
            EXPECT_EQ(reply["msg"], devserver::kCodeMalformedRequest);
        }
    }
}

} // namespace
} // namespace httptest
