// The server panel: which servers the directory's list offers, which one is
// pre-selected, what Enter remembers, and the address rules an entry must meet.
#include "LoginFixture.h"
#include "engine/UserDefault.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "http/HttpJson.h"
#include "support/SaveCounter.h"
#include "ui/SelectServer.h"

namespace login_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The result is the text to put into a URL, not a yes or no, so a bare IPv6 address comes back in
// brackets and one already bracketed is unchanged.
TEST(ServerAddressTest, HostsThatCanBeDialledAndOnesThatCannot) {
    struct Case {
        std::string host; // owned: a pointer into a temporary would dangle
        std::optional<std::string> url;
    };
    const std::vector<Case> cases = {
        {"127.0.0.1", "127.0.0.1"},
        {"10.0.0.255", "10.0.0.255"},
        {"game-1.example.org", "game-1.example.org"},
        {"localhost", "localhost"},
        {"::1", "[::1]"},
        {"[fe80::1]", "[fe80::1]"},
        {"", std::nullopt},
        {"256.1.1.1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"01.2.3.4", std::nullopt},
        {"a..b", std::nullopt},
        {"-a.example", std::nullopt},
        {"a-.example", std::nullopt},
        {"two words", std::nullopt},
        {"http://x", std::nullopt},
        {"host:80", std::nullopt},
        {"[1.2.3.4]", std::nullopt},
        {"x/../y", std::nullopt},
        {"evil.example/path?q", std::nullopt},
        {std::string(64, 'a'), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(serverHostForUrl(c.host), c.url) << '"' << c.host << '"';
    // A label of 63 characters is the longest allowed, the DNS limit. Together with the
    // 64-character row above this fixes both sides of the boundary.
    EXPECT_EQ(serverHostForUrl(std::string(63, 'a') + ".b"), std::string(63, 'a') + ".b");
}

// The s suffix matters: it keeps the characters after an embedded NUL, where a conversion from a
// plain literal would stop at the first one and test a harmless shorter host. The other rows are
// near misses of IPv6 text, such as a scope, a prefix length, a trailing space or a port.
TEST(ServerAddressTest, ANulOrAnyCharacterOutsideAnAddressIsRefused) {
    using namespace std::string_literals;
    // A NUL ends the text for the IPv6 parser, so whatever follows it used to ride along into the URL.
    const std::vector<std::string> hosts = {
        "::1\0@host:port/x?"s, "[::1\0]"s, "::1\0"s, "127.0.0.1\0"s, "localhost\0.evil"s,
        "fe80::1%eth0",        "::1/128",   "::1 ",    "[::1]:80",       "::g",
    };
    for (const std::string& host : hosts) {
        // PrintToString makes an embedded NUL visible in the failure message.
        EXPECT_EQ(serverHostForUrl(host), std::nullopt) << testing::PrintToString(host);
        // The same host also goes through the list reader, the way it would arrive in a
        // directory's reply.
        const Json reply = {{"srvList", {{{"id", 1}, {"ip", host}, {"port", 9001}, {"zone", "1区"}}}}};
        EXPECT_TRUE(readServerList(reply).empty()) << testing::PrintToString(host);
    }
}

TEST(ServerAddressTest, PortsOfOneToSixtyFiveThousandFiveHundredThirtyFive) {
    // The JSON type counts as well as the value. Whole numbers, a float without a fraction and
    // text made only of digits are accepted, while true, null and an array are not. " 80" and
    // "+80" are refused although common number parsers take them. The last row is the largest
    // unsigned 64-bit value, which must be refused and not wrap to -1 in a signed conversion.
    const std::vector<std::pair<Json, std::optional<int>>> cases = {
        {1, 1},
        {65535, 65535},
        {"8080", 8080},
        {8080.0, 8080},
        {0, std::nullopt},
        {65536, std::nullopt},
        {-1, std::nullopt},
        {"80a", std::nullopt},
        {"", std::nullopt},
        {80.5, std::nullopt},
        {true, std::nullopt},
        {nullptr, std::nullopt},
        {" 80", std::nullopt},
        {"+80", std::nullopt},
        {Json::array({80}), std::nullopt},
        {18446744073709551615ULL, std::nullopt},
    };
    // dump() keeps the quotes, so a failure tells the text "80" from the number 80.
    for (const auto& [port, expected] : cases)
        EXPECT_EQ(serverPortOf(port), expected) << port.dump();
}

TEST(ServerAddressTest, AnEntryWithABadAddressIsLeftOutOfTheList) {
    // Six elements, of which two survive. Entry 2 has a bad host, entry 3 port 0, entry 4 no port,
    // and one element is not an object. A bad element costs only itself: entry 5 behind them is
    // still read.
    const Json reply = {{"status", 200},
                        {"srvList",
                         {{{"id", 1}, {"ip", "127.0.0.1"}, {"port", 9001}, {"name", "一服"}, {"zone", "1区"}},
                          {{"id", 2}, {"ip", "bad host"}, {"port", 9002}, {"name", "二服"}, {"zone", "2区"}},
                          {{"id", 3}, {"ip", "127.0.0.1"}, {"port", 0}, {"name", "三服"}, {"zone", "3区"}},
                          {{"id", 4}, {"ip", "127.0.0.1"}, {"name", "四服"}, {"zone", "4区"}},
                          "not an entry",
                          {{"id", 5},
                           {"ip", "::1"},
                           {"port", "9005"},
                           {"name", "五服"},
                           {"zone", 5},
                           {"status", 2},
                           {"new", true},
                           {"desc", "五区"}}}}};
    const std::vector<ServerEntry> list = readServerList(reply);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, 1);
    EXPECT_EQ(list[0].zone, "1区");
    // Entry 1 has no "new" key, which counts as false.
    EXPECT_FALSE(list[0].b_new);
    EXPECT_EQ(list[1].id, 5);
    EXPECT_EQ(list[1].ip, "[::1]");
    EXPECT_EQ(list[1].port, 9005);
    EXPECT_EQ(list[1].zone, std::nullopt) << "a zone that is no text matches nothing";
    // A numeric status is turned into text, unlike the numeric zone just above, which is dropped.
    EXPECT_EQ(list[1].status, "2");
    // A list of the wrong type or no list at all gives an empty result, not an exception.
    EXPECT_TRUE(readServerList(Json{{"srvList", "none"}}).empty());
    EXPECT_TRUE(readServerList(Json::object()).empty());
}

// The panel on the title, over a directory whose list a test writes.
class ServerPanelTest : public LoginTest {
protected:
    // Replaces the directory's list with the given entries. Call it before openPanel, which
    // triggers the request. The entries are captured by value because the handler runs after this
    // function has returned.
    void serve(Json entries) {
        game->server().registerWord(
            "getServerList",
            [entries](devserver::RequestContext&) {
                return Json{{"srvList", entries}};
            },
            false, devserver::Listener::Directory);
    }
    // Values derive from the id, so an expectation shows which entry it came from: id 5 gives the
    // zone "5区" and status 1, id 2 the zone "2区" and status 0.
    Json entry(int id, int port, bool isNew, const std::string& ip = "127.0.0.1") const {
        return Json{{"id", id},
                    {"ip", ip},
                    {"port", port},
                    {"name", "服务器" + std::to_string(id)},
                    {"desc", "描述" + std::to_string(id)},
                    {"status", id % 2},
                    {"new", isNew},
                    {"zone", std::to_string(id) + "区"}};
    }
    // Settles after showing the panel, so the list's reply has been handled before a test looks at
    // the widgets.
    void openPanel() {
        showUIServerList(game->runningScene());
        settle();
    }
    static std::string root(int port) { return "http://127.0.0.1:" + std::to_string(port) + "/velmora/API/"; }
    static std::string markOf(engine::Node* item) {
        auto* mark = dynamic_cast<engine::ui::ImageView*>(item->findChildByNameRecursive("choice_servicer_hot").get());
        return mark ? mark->getImage() : "<none>";
    }
    // Null when no widget of that name is visible or when it is not a list view.
    static engine::ui::ListView* list(const char* name) {
        return dynamic_cast<engine::ui::ListView*>(visibleWidget(name));
    }
    // Keeps the order of the items, which the tests compare. Every item must contain a text named
    // the_server_name, as the cast result is used unchecked.
    static std::vector<std::string> namesIn(engine::ui::ListView* view) {
        std::vector<std::string> out;
        for (const auto& item : view->getItems())
            out.push_back(
                dynamic_cast<engine::ui::Text*>(item->findChildByNameRecursive("the_server_name").get())->getString());
        return out;
    }
};

TEST_F(ServerPanelTest, TheLastNewServerIsPreSelectedAndBecomesTheApiRoot) {
    // Entries 2 and 5 are both new, and the later one wins. Entry 6 comes last but is not new, so
    // position alone does not decide.
    serve({entry(1, 9001, false), entry(2, 9002, true), entry(3, 9003, false), entry(4, 9004, false),
           entry(5, 9005, true), entry(6, 9006, false)});
    openPanel();
    // The whole body is compared, so an extra or missing key fails too.
    EXPECT_EQ(lastRequest("getServerList"), (Json{{"is_online", 2}, {"v", "0.1.1.141121_debug"}}));
    EXPECT_EQ(textOf("choice_servicer_name"), "服务器5");
    EXPECT_EQ(textOf("number"), "5区");
    EXPECT_EQ(markOf(visibleWidget("choice_servicer_bj_samll")), "choice_servicer_new_service.png");
    EXPECT_EQ(getHttpUrl(), root(9005));
}

TEST_F(ServerPanelTest, AServerWithABadAddressIsNotOfferedNorPreSelected) {
    // Entries 3 and 4 are new and come after entry 1, so either would be pre-selected if its
    // address passed. One has the octet 999 and the other port 70000, above 65535, which leaves
    // entry 1 as the last usable new server.
    serve({entry(1, 9001, true), entry(2, 9002, false), entry(3, 9003, true, "999.1.1.1"), entry(4, 70000, true)});
    openPanel();
    EXPECT_EQ(textOf("choice_servicer_name"), "服务器1");
    EXPECT_EQ(getHttpUrl(), root(9001));
    run("tap choice_servicer_bj_samll");
    game->runFor(0.3);
    ASSERT_NE(list("ListView_4"), nullptr);
    EXPECT_THAT(namesIn(list("ListView_4")), ElementsAre("服务器2", "服务器1")) << "last entry first";
}

TEST_F(ServerPanelTest, ADirectoryWithNoUsableServerShowsTheFailureAndNoBox) {
    serve({entry(1, 0, true), entry(2, 9002, true, "bad host")});
    openPanel();
    EXPECT_THAT(toasts(), ElementsAre("连接失败，请检查网络连接。"));
    EXPECT_EQ(visibleWidget("Button_10"), nullptr);
    // With no server selected the API root stays unset, so no earlier or half-built address
    // remains.
    EXPECT_EQ(getHttpUrl(), std::nullopt);
}

TEST_F(ServerPanelTest, ARefusedListShowsTheFailureAndNoBox) {
    // A refusal ends in the same state as a list without a usable entry: one toast and no box.
    game->server().scriptFault("getServerList", devserver::Fault::refuse(5204), 1);
    openPanel();
    EXPECT_THAT(toasts(), ElementsAre("连接失败，请检查网络连接。"));
    EXPECT_EQ(find("choice_servicer_bj_samll"), nullptr);
}

// The stored port 9777 differs from the listed 9007, and the stored name from the listed one, so
// each expectation shows its source. The list only decides whether id 7 still exists. Entry 8 is
// new and would be the default without a stored choice.
TEST_F(ServerPanelTest, TheStoredServerShowsWithItsStoredAddressWhileItIsListed) {
    auto& settings = engine::UserDefault::getInstance();
    settings.setIntegerForKey("loginId", 7);
    settings.setStringForKey("loginIp", "127.0.0.1");
    settings.setStringForKey("loginPort", "9777");
    settings.setStringForKey("loginName", "旧名字");
    settings.setStringForKey("loginZone", "七区");
    serve({entry(7, 9007, false), entry(8, 9008, true)});
    openPanel();
    EXPECT_EQ(textOf("choice_servicer_name"), "旧名字");
    EXPECT_EQ(textOf("number"), "七区");
    EXPECT_EQ(markOf(visibleWidget("choice_servicer_bj_samll")), "choice_servicer_hot.png");
    EXPECT_EQ(getHttpUrl(), root(9777)) << "the stored address, not the list's";

    run("tap choice_servicer_bj_samll");
    game->runFor(0.3);
    ASSERT_NE(list("ListView_3"), nullptr);
    EXPECT_THAT(namesIn(list("ListView_3")), ElementsAre("旧名字"));
    // The full list keeps the directory's own name for server 7, while ListView_3 above shows the
    // stored name.
    EXPECT_THAT(namesIn(list("ListView_4")), ElementsAre("服务器8", "服务器7"));
}

// The same stored choice as above, but id 7 is not in the list, so neither its address nor its
// place in ListView_3 is used.
TEST_F(ServerPanelTest, AStoredServerNoLongerListedGivesWayToTheDefault) {
    auto& settings = engine::UserDefault::getInstance();
    settings.setIntegerForKey("loginId", 7);
    settings.setStringForKey("loginIp", "127.0.0.1");
    settings.setStringForKey("loginPort", "9777");
    serve({entry(8, 9008, true)});
    openPanel();
    EXPECT_EQ(textOf("choice_servicer_name"), "服务器8");
    EXPECT_EQ(getHttpUrl(), root(9008));
    run("tap choice_servicer_bj_samll");
    game->runFor(0.3);
    EXPECT_THAT(list("ListView_3")->getItems(), IsEmpty());
}

TEST_F(ServerPanelTest, PickingAServerFromTheListMakesItTheRootAndEnterStoresIt) {
    serve({entry(1, 9001, true), entry(2, 9002, false)});
    openPanel();
    run("tap choice_servicer_bj_samll");
    game->runFor(0.3);
    EXPECT_EQ(visibleWidget("Button_10"), nullptr) << "the box hides while the list is up";
    // The list's last item is entry 1 (the list shows the last entry first).
    engine::ui::ListView* all = list("ListView_4");
    ASSERT_NE(all, nullptr);
    ASSERT_EQ(all->getItems().size(), 2u);
    // Touches by position, because the items share their widget names. Item 0 is entry 2, as the
    // last entry comes first, and the offsets of 100 and 45 move the touch from the item's
    // position into its area.
    ASSERT_TRUE(game->run("touch " + std::to_string(all->getItems()[0]->getWorldPosition().x + 100) + " " +
                          std::to_string(all->getItems()[0]->getWorldPosition().y + 45)));
    game->runFor(0.3);
    EXPECT_EQ(find("choice_servicer_1"), nullptr) << "the list has gone";
    EXPECT_EQ(textOf("choice_servicer_name"), "服务器2");
    // Picking already changes the root. Enter, tapped next, is what stores the choice.
    EXPECT_EQ(getHttpUrl(), root(9002));

    run("tap Button_10");
    auto& settings = engine::UserDefault::getInstance();
    EXPECT_EQ(settings.getIntegerForKey("loginId"), 2);
    EXPECT_EQ(settings.getStringForKey("loginIp"), "127.0.0.1");
    // The port is stored as text although the directory sent a number.
    EXPECT_EQ(settings.getStringForKey("loginPort"), "9002");
    EXPECT_EQ(settings.getStringForKey("loginName"), "服务器2");
    EXPECT_EQ(settings.getStringForKey("loginDesc"), "描述2");
    EXPECT_EQ(settings.getStringForKey("loginStatus"), "0");
    // The default is true, so a key that was not written would fail the check.
    EXPECT_FALSE(settings.getBoolForKey("loginNew", true));
    EXPECT_EQ(settings.getStringForKey("loginZone"), "2区");
    EXPECT_EQ(s_select_zone_id, 2);
    // The zone name comes from the entry's desc, not from its name or zone.
    EXPECT_EQ(s_select_zone_name, "描述2");
    EXPECT_EQ(visibleWidget("Button_10"), nullptr) << "Enter puts the box away";
}

TEST_F(ServerPanelTest, TheChoiceIsStoredInOneWriteSoThatNoKillCanMixTwoServers) {
    // An earlier choice of another server, every key different.
    engine::UserDefault::getInstance().setValuesForKeys({{"loginId", 1},
                                                         {"loginIp", "10.0.0.1"},
                                                         {"loginPort", "9001"},
                                                         {"loginName", "旧服"},
                                                         {"loginDesc", "旧区"},
                                                         {"loginStatus", "1"},
                                                         {"loginNew", true},
                                                         {"loginZone", "1区"}});
    serve({entry(2, 9002, true)});
    openPanel();
    // Created after the earlier choice is stored and the panel is open, so it counts only the
    // saves that Enter causes.
    testsupport::SaveCounter counter(game->writablePath());
    ASSERT_TRUE(counter.ok());
    run("tap Button_10");
    // One write: a kill before it leaves the old choice whole, after it the new one.
    EXPECT_EQ(counter.saves(), 1);
    // Reads the settings from disk again, so the values below are those in the file and not those
    // still in memory.
    engine::UserDefault::getInstance().reloadForTests();
    auto& settings = engine::UserDefault::getInstance();
    EXPECT_EQ(settings.getIntegerForKey("loginId"), 2);
    EXPECT_EQ(settings.getStringForKey("loginIp"), "127.0.0.1");
    EXPECT_EQ(settings.getStringForKey("loginPort"), "9002");
    EXPECT_EQ(settings.getStringForKey("loginZone"), "2区");
}

// A zone of the wrong type does not make an entry unusable: it is still listed, pre-selected and
// set as the root. Only storing the choice is skipped.
TEST_F(ServerPanelTest, AZoneSentAsANumberMatchesNothingAndEnterStoresNothing) {
    Json numeric = entry(3, 9003, true);
    numeric["zone"] = 3;
    serve({numeric});
    openPanel();
    EXPECT_EQ(getHttpUrl(), root(9003));
    run("tap Button_10");
    // The default -1 tells a missing key from a stored 0.
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("loginId", -1), -1);
    EXPECT_EQ(s_select_zone_id, 0);
    EXPECT_EQ(getHttpUrl(), root(9003)) << "the login still goes to the root already set";
}

} // namespace
} // namespace login_test
