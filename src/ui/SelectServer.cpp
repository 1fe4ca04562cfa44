/*
 * Fetches the directory of game servers, keeps the entries with a usable address, and lets the
 * player pick one and enter. showUIServerList makes a layer and sends the request; a usable reply
 * or a lost connection then leads to buildEnterBox, which shows a choice and usually points the
 * API root at it. Picking from the list changes that root at once, while the settings are written
 * only by storeChoice on Enter. The layer and box are held weakly and belong to the node tree, so
 * callbacks lock them before use.
 */
#include "ui/SelectServer.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "BuildSettings.h"
#include "GameGlobal.h"
#include "GameMain.h"
#include "LoadgameUI.h"
#include "dialog/DialogTip.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerUserData.h"
#include "platform/ChannelLoginState.h"
#include "platform/NativePlatform.h"
#include "platform/PlatformBridge.h"
#include "sound/Sound.h"
#include "ui/Login.h"
#include "util/Popup.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

// Both are filled by storeChoice and cleared by reset. The name takes the entry's desc field, not
// its name field.
long long s_select_zone_id = 0;
std::string s_select_zone_name;

namespace {

using engine::ui::findWidget;
using engine::ui::Widget;
using engine::ui::WidgetPtr;

constexpr const char* kNewMark = "choice_servicer_new_service.png";
constexpr const char* kBusyMark = "choice_servicer_hot.png";
constexpr const char* kBoxFile = "choice_servicer_1_1.json";
constexpr const char* kListFile = "choice_servicer_1.json";
constexpr const char* kItemFile = "choice_servicer_2_1.json";
constexpr float kListItemMargin = 5;

// A shared pointer rather than a plain static object, so that reset can drop the panel and
// handlers can hold it weakly.
std::shared_ptr<SelectServer>& instance() {
    static std::shared_ptr<SelectServer> panel;
    return panel;
}

bool onPlatform(int type) {
    // True implies that g_nativeplatform is set; onEnter relies on this when it calls through the
    // pointer without a test.
    return g_nativeplatform && g_nativeplatform->getPlatformType() == type;
}

void playUiEffect() {
    if (g_sound) g_sound->playEffect("ui");
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digit test comes first because from_chars would accept a minus sign. Ten digits at most fit
// a long long, so the range is compared without overflow: "70000" with a limit of 65535 gives
// nullopt, while "0080" gives 80.
std::optional<int> wholeNumber(std::string_view text, int lo, int hi) {
    if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), isDigit)) return std::nullopt;
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return std::nullopt;
    return static_cast<int>(v);
}

bool isIpv4Literal(std::string_view host) {
    int parts = 0;
    std::size_t start = 0;
    while (start <= host.size()) {
        const std::size_t dot = host.find('.', start);
        const std::string_view part =
            host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // A leading zero reads as octal to some resolvers: such an address means two things.
        if (part.size() > 1 && part.front() == '0') return false;
        if (!wholeNumber(part, 0, 255)) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

bool isHostName(std::string_view host) {
    // 253 and 63 are the DNS limits for a whole name and for one label. An empty label is refused
    // too, which rules out "a..b" as well as a name ending in a dot.
    if (host.empty() || host.size() > 253) return false;
    std::size_t start = 0;
    std::string_view last;
    while (true) {
        const std::size_t dot = host.find('.', start);
        const std::string_view label =
            host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!(isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-')) return false;
        last = label;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // An all-digit top label is a mistyped IPv4 literal, not a name.
    return !std::all_of(last.begin(), last.end(), isDigit);
}

// Brings the status to text whatever its JSON type: 2 and 2.0 both give "2", 2.5 stays "2.5", true
// gives "true". A missing value, null, an array or an object gives an empty string.
std::string statusText(const Json* status) {
    if (!status) return "";
    if (status->is_string()) return status->get<std::string>();
    if (status->is_number_integer()) return status->dump();
    if (status->is_number_float()) {
        const double d = status->get<double>();
        // Below 9e15 a double holds whole numbers exactly and the cast fits a long long, so no
        // digit changes.
        if (std::floor(d) == d && std::fabs(d) < 9e15) return std::to_string(static_cast<long long>(d));
        return status->dump();
    }
    if (status->is_boolean()) return status->get<bool>() ? "true" : "false";
    return "";
}

// The host is pasted in as it stands, so it must already have passed serverHostForUrl, which also
// puts the brackets round an IPv6 address.
std::string urlRoot(const std::string& host, int port) {
    return "http://" + host + ":" + std::to_string(port) + "/velmora/API/";
}

void setMark(const WidgetPtr& root, const std::string& file, bool isNew) {
    if (auto mark = findWidget<engine::ui::ImageView>(root, "choice_servicer_hot", file))
        mark->loadTexture(isNew ? kNewMark : kBusyMark);
}

void setText(const WidgetPtr& root, const std::string& name, const std::string& file, const std::string& text) {
    findWidget<engine::ui::Text>(root, name, file)->setString(text);
}

// Highlight on begin, off on move, the action on release.
void addPressHighlight(const WidgetPtr& widget, const std::string& file, std::function<void()> action) {
    // The highlight is looked up under the widget that stores this listener; holding it weakly
    // lets it go with the tree.
    std::weak_ptr<Widget> weakHighlight = findWidget(widget, "choice_servicer_selected", file);
    widget->setTouchEnabled(true);
    widget->addTouchEventListener([weakHighlight, action](Widget*, engine::TouchPhase phase) {
        auto highlight = weakHighlight.lock();
        switch (phase) {
        case engine::TouchPhase::Began:
            if (highlight) highlight->setVisible(true);
            break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Cancelled:
            if (highlight) highlight->setVisible(false);
            break;
        case engine::TouchPhase::Ended:
            if (highlight) highlight->setVisible(false);
            action();
            break;
        }
    });
}

} // namespace

// Returns the host in the form a URL needs, or nullopt. A colon decides the path: with one, the
// text must be an IPv6 literal and comes back in brackets, so "::1" and "[::1]" both give "[::1]".
// Without the brackets, the port appended later could not be told from the address. Text without a
// colon must be an IPv4 literal or a host name, and brackets round it are refused.
std::optional<std::string> serverHostForUrl(std::string_view host) {
    std::string_view inner = host;
    const bool bracketed = inner.size() >= 2 && inner.front() == '[' && inner.back() == ']';
    if (bracketed) inner = inner.substr(1, inner.size() - 2);
    if (inner.find(':') != std::string_view::npos) {
        // inet_pton reads up to a NUL: whatever follows one would ride along into the URL unchecked.
        const bool literalChars = std::all_of(inner.begin(), inner.end(), [](char c) {
            return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
        });
        if (!literalChars) return std::nullopt;
        in6_addr address{};
        // inet_pton needs a terminating NUL, which a string_view does not promise, hence the copy.
        const std::string text(inner);
        if (inet_pton(AF_INET6, text.c_str(), &address) != 1) return std::nullopt;
        return "[" + text + "]";
    }
    if (bracketed) return std::nullopt;
    if (isIpv4Literal(inner) || isHostName(inner)) return std::string(inner);
    return std::nullopt;
}

// Takes the port as a whole number, a float without a fraction or a string of digits, so 8080,
// 8080.0 and "8080" agree. The string form is also how storeChoice saves it.
std::optional<int> serverPortOf(const Json& port) {
    if (port.is_number_integer()) {
        // An unsigned value can exceed what a long long holds. Capping it at 2 to the power of 40
        // first keeps the conversion exact for real ports and still leaves huge values far outside
        // the range tested next.
        const long long p =
            port.is_number_unsigned()
                ? static_cast<long long>(std::min<unsigned long long>(port.get<unsigned long long>(), 1ULL << 40))
                : port.get<long long>();
        if (p >= 1 && p <= 65535) return static_cast<int>(p);
        return std::nullopt;
    }
    if (port.is_number_float()) {
        const double d = port.get<double>();
        // The range is tested before the cast, so the conversion to int cannot overflow; 80.5
        // fails the floor test.
        if (std::floor(d) == d && d >= 1 && d <= 65535) return static_cast<int>(d);
        return std::nullopt;
    }
    if (port.is_string()) return wholeNumber(port.get_ref<const std::string&>(), 1, 65535);
    return std::nullopt;
}

std::optional<ServerEntry> readServerEntry(const Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const std::optional<std::string> host = serverHostForUrl(initJsonField(entry, "ip", ""));
    const Json* portField = jsonMember(entry, "port");
    const std::optional<int> port = portField ? serverPortOf(*portField) : std::nullopt;
    // Host and port are the only fields an entry cannot do without; the others fall back to
    // defaults below.
    if (!host || !port) {
        engine::logInfo("server list: entry %lld has no usable address; not offered",
                        initJsonField<long long>(entry, "id", 0));
        return std::nullopt;
    }
    ServerEntry e;
    e.id = initJsonField<long long>(entry, "id", 0);
    e.ip = *host;
    e.port = *port;
    e.name = initJsonField(entry, "name", "");
    e.desc = initJsonField(entry, "desc", "");
    e.status = statusText(jsonMember(entry, "status"));
    e.b_new = initJsonField<bool>(entry, "new", false);
    // A missing or non-string zone stays nullopt, distinct from an empty one. storeChoice skips
    // entries without a zone, so such a server can be entered but is not remembered.
    if (const Json* zone = jsonMember(entry, "zone"); zone && zone->is_string()) e.zone = zone->get<std::string>();
    return e;
}

// Keeps the directory's order, which matters later: buildEnterBox falls back to the first entry. A
// missing or malformed list gives an empty vector, which onServerList treats as a failure.
std::vector<ServerEntry> readServerList(const Json& reply) {
    std::vector<ServerEntry> out;
    const Json* list = jsonMember(reply, "srvList");
    if (!list || !list->is_array()) return out;
    for (const Json& entry : *list)
        if (std::optional<ServerEntry> e = readServerEntry(entry)) out.push_back(std::move(*e));
    return out;
}

bool setApiRootFromAddress(const std::string& hostAndPort) {
    const std::size_t colon = hostAndPort.rfind(':');
    const std::size_t bracket = hostAndPort.rfind(']');
    // The last colon must lie behind any closing bracket, otherwise it belongs to an IPv6 address.
    // "[::1]:8080" splits into "[::1]" and 8080, while "[::1]" alone has no port and is refused.
    // On any failure the current root is left alone.
    if (colon == std::string::npos || (bracket != std::string::npos && colon < bracket)) return false;
    const std::optional<std::string> host = serverHostForUrl(std::string_view(hostAndPort).substr(0, colon));
    const std::optional<int> port = wholeNumber(std::string_view(hostAndPort).substr(colon + 1), 1, 65535);
    if (!host || !port) return false;
    setIpAndPort(*host, *port);
    return true;
}

// Gives one entry when the build's game server reads as host and port, and an empty list
// otherwise.
std::vector<DeveloperServer> developerServerList() {
    std::vector<DeveloperServer> out;
    const std::string server = BuildSettings::gameServer();
    const std::size_t colon = server.rfind(':');
    if (colon != std::string::npos) {
        const auto host = serverHostForUrl(std::string_view(server).substr(0, colon));
        const auto port = wholeNumber(std::string_view(server).substr(colon + 1), 1, 65535);
        if (host && port) out.push_back({"开发服", urlRoot(*host, *port)});
    }
    return out;
}

SelectServer& SelectServer::getInstance() {
    if (!instance()) instance() = std::shared_ptr<SelectServer>(new SelectServer());
    return *instance();
}

// Handlers still waiting hold weak pointers, so they find no panel and stop. A reference obtained
// from getInstance before this call must not be used afterwards; the next getInstance makes a new
// panel.
void SelectServer::reset() {
    instance().reset();
    s_select_zone_id = 0;
    s_select_zone_name.clear();
}

// Drops the previous layer and starts a new one under the parent. servers_ is deliberately
// untouched by this, so a list from earlier can still fill the box if the next request is lost.
// With a null parent the old layer goes and no new one is made.
void SelectServer::init(engine::Node* parent) {
    if (auto old = layer_.lock()) old->removeFromParent();
    enterBox_.reset();
    boxBuilt_ = false;
    listFresh_ = false;
    // A request of an earlier layer may still be out; this layer asks for its own.
    listRequested_ = false;
    if (!parent) return;
    auto layer = engine::Layer::create();
    layer->setName("select_server_layer");
    parent->addChild(layer);
    parent_ = parent->shared_from_this();
    layer_ = layer;
}

void SelectServer::getSeverList() {
    // One request at a time: taps made while one is out send nothing. The flag is cleared by a
    // reply, good or bad, and by a lost connection that is dealt with here.
    if (listRequested_) return;
    listRequested_ = true;
    std::weak_ptr<SelectServer> weak = weak_from_this();
    sendFinlaHttpJson(
        g_enum_http_api_id::SERVER, Json{{"is_online", 2}},
        [weak](bool ok, const Json& reply) {
            auto self = weak.lock();
            if (!self) return;
            self->listRequested_ = false;
            if (!ok) {
                if (g_dialogtip) g_dialogtip->setShow(std::string(kConnectFailedMessage));
                return;
            }
            self->onServerList(reply);
        },
        false, true, [weak] {
            // A logged-in player who loses the directory loses the game server too, as any lost request
            // says. Before a login there is nothing to clean up: a forced logout would only bring a new
            // title that asks again, and fails again, for ever.
            if (g_manageruserdata) return false;
            auto self = weak.lock();
            // With the panel gone there is nothing to update, but the loss still counts as dealt
            // with.
            if (!self) return true;
            self->listRequested_ = false;
            self->onListUnavailable();
            return true;
        });
}

void SelectServer::onServerList(const Json& reply) {
    // The layer that asked may have gone with its title.
    if (!layer_.lock()) return;
    // Read into a local first: a reply without a usable server leaves the earlier list, and the
    // box built from it, as they were.
    std::vector<ServerEntry> servers = readServerList(reply);
    if (servers.empty()) {
        engine::logInfo("server list: no usable game server in the directory's reply");
        if (g_dialogtip) g_dialogtip->setShow(std::string(kConnectFailedMessage));
        return;
    }
    servers_ = std::move(servers);
    listFresh_ = true;
    buildEnterBox();
}

// Unlike an empty reply, a lost connection still builds the box, from the list of an earlier reply
// or from the stored choice. Clearing listFresh_ makes a tap on the box ask the directory again
// instead of opening an old list.
void SelectServer::onListUnavailable() {
    if (g_dialogtip) g_dialogtip->setShow(std::string(kHttpConnectFailedMessage));
    if (!layer_.lock()) return;
    listFresh_ = false;
    buildEnterBox();
}

// The pointer leads into servers_, so it is good only until a new reply replaces that vector. Null
// means that the stored server is no longer listed.
const ServerEntry* SelectServer::storedEntry() const {
    const long long id = engine::UserDefault::getInstance().getIntegerForKey("loginId", 0);
    for (const ServerEntry& e : servers_)
        if (e.id == id) return &e;
    return nullptr;
}

void SelectServer::buildEnterBox() {
    auto layer = layer_.lock();
    if (!layer) return;
    if (auto old = enterBox_.lock()) old->removeFromParent();
    WidgetPtr box = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::SELECTSERVER_BUTTON);
    if (!box) return;
    enterBox_ = box;

    auto& settings = engine::UserDefault::getInstance();
    // A stored address that no longer reads as one (an edited settings file) is no stored choice.
    const std::optional<std::string> storedHost = serverHostForUrl(settings.getStringForKey("loginIp"));
    const std::optional<int> storedPort = serverPortOf(Json(settings.getStringForKey("loginPort")));
    const bool storedUsable = storedHost && storedPort;
    if (servers_.empty()) {
        // No list has ever come: the choice stored at an earlier Enter stands in for it. The default
        // platform, without one, keeps its own game server.
        if (storedUsable) {
            showInBox(settings.getStringForKey("loginName"), settings.getStringForKey("loginZone"),
                      settings.getBoolForKey("loginNew"));
            setIpAndPort(*storedHost, *storedPort);
        } else if (onPlatform(g_n_platform::KT_PLATFORM_DEFAULT)) {
            showInBox(std::string(kDefaultServerName), std::nullopt, true);
            // A root that is already set is kept; the build's own server is used only when there
            // is none.
            if (!getHttpUrl()) setApiRootFromAddress(BuildSettings::gameServer());
        } else {
            showInBox("", std::nullopt, true);
        }
    } else if (const ServerEntry* stored = storedEntry(); stored && storedUsable) {
        // The name, zone and address come from the settings, but the new mark from the current
        // list, since a server may have stopped being new.
        showInBox(settings.getStringForKey("loginName"), settings.getStringForKey("loginZone"), stored->b_new);
        setIpAndPort(*storedHost, *storedPort);
    } else {
        // Without a usable stored choice the last entry marked new wins, and the first entry if
        // none is. For old, new, new the third is chosen; for old, old the first.
        const ServerEntry* chosen = &servers_.front();
        for (const ServerEntry& e : servers_)
            if (e.b_new) chosen = &e;
        showInBox(chosen->name, chosen->zone, chosen->b_new);
        setIpAndPort(chosen->ip, chosen->port);
    }
    // Has to be set before showServerList runs below, which returns at once without it.
    boxBuilt_ = true;

    std::weak_ptr<SelectServer> weak = weak_from_this();
    WidgetPtr serverBox = findWidget(box, "choice_servicer_bj_samll", kBoxFile);
    findWidget(box, "choice_servicer_selected", kBoxFile)->setVisible(false);
    findWidget(box, "district", kBoxFile)->setVisible(false);
    addPressHighlight(serverBox, kBoxFile, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Without a fresh list there is nothing worth listing: the tap asks the directory again.
        if (self->listFresh_)
            self->openList();
        else
            self->getSeverList();
    });
    WidgetPtr enter = findWidget(box, "Button_10", kBoxFile);
    enter->addTouchEventListener([weak](Widget* sender, engine::TouchPhase phase) {
        if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::HTTP)) return;
        if (phase != engine::TouchPhase::Ended) return;
        if (auto self = weak.lock()) self->onEnter(sender);
    });

    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // Offsets from the centre of the visible area: on 1280 by 720 the box lands at 280, 210.
    box->setPosition(visible.width / 2 - 360, visible.height / 2 - 150);
    layer->addChild(box);
    showServerList();
}

// The zone label is more than display: storeChoice reads its text back to find the chosen server.
// Whatever is written here therefore decides what Enter stores.
void SelectServer::showInBox(const std::string& name, const std::optional<std::string>& zone, bool isNew) {
    auto box = enterBox_.lock();
    if (!box) return;
    setText(box, "choice_servicer_name", kBoxFile, name);
    setText(box, "number", kBoxFile, zone.value_or(""));
    setMark(box, kBoxFile, isNew);
}

// On the MI and UC platforms the box stays hidden until their login flag is set; elsewhere it
// shows at once. The flags are read only here, so a change in them needs another call, which
// flushUIServerList offers.
void SelectServer::showServerList() {
    auto box = enterBox_.lock();
    if (!box || !boxBuilt_) return;
    bool shown = true;
    if (onPlatform(g_n_platform::KT_PLATFORM_MI)) shown = g_b_mi_login_ok;
    if (onPlatform(g_n_platform::KT_PLATFORM_UC)) shown = g_n_uc_login_ok;
    box->setVisible(shown);
}

void SelectServer::openList() {
    auto box = enterBox_.lock();
    auto parent = parent_.lock();
    if (!box || !parent) return;
    box->setVisible(false);
    findWidget(box, "choice_servicer_selected", kBoxFile)->setVisible(false);
    playUiEffect();

    WidgetPtr list = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::SELECTSERVER);
    WidgetPtr itemLayout = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::SELECTSERVER_CENTER);
    if (!list || !itemLayout) return;
    WidgetPtr itemTemplate = findWidget(itemLayout, "Panel_14", kItemFile);
    auto last = findWidget<engine::ui::ListView>(list, "ListView_3", kListFile);
    auto all = findWidget<engine::ui::ListView>(list, "ListView_4", kListFile);
    last->setItemsMargin(kListItemMargin);
    all->setItemsMargin(kListItemMargin);

    std::weak_ptr<Widget> weakList = list;
    auto& settings = engine::UserDefault::getInstance();
    // The upper list gets at most one item, the stored server, and only while its id is still
    // listed and its address still reads as one.
    if (const ServerEntry* stored = storedEntry()) {
        const auto host = serverHostForUrl(settings.getStringForKey("loginIp"));
        const auto port = serverPortOf(Json(settings.getStringForKey("loginPort")));
        if (host && port)
            last->pushBackCustomItem(makeItem(itemTemplate, weakList, settings.getStringForKey("loginName"),
                                              settings.getStringForKey("loginZone"), stored->b_new, *host, *port));
    }
    // Walks backwards, so the directory's last entry comes first in the list.
    for (auto it = servers_.rbegin(); it != servers_.rend(); ++it)
        all->pushBackCustomItem(makeItem(itemTemplate, weakList, it->name, it->zone, it->b_new, it->ip, it->port));

    parent->addChild(list);
    // Starts with no height, grows to 1.1 in 0.2 seconds, dips to 0.9 and settles at 1, which
    // makes the list spring open.
    list->setScaleY(0);
    list->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.0f, 1.1f),
                                             engine::ScaleTo::create(0.01f, 1.0f, 0.9f),
                                             engine::ScaleTo::create(0.01f, 1.0f, 1.0f)));
}

WidgetPtr SelectServer::makeItem(const WidgetPtr& itemTemplate, const std::weak_ptr<Widget>& list,
                                 const std::string& name, const std::optional<std::string>& zone, bool isNew,
                                 const std::string& ip, int port) {
    WidgetPtr item = itemTemplate->clone();
    setText(item, "the_server_name", kItemFile, name);
    setText(item, "district_number", kItemFile, zone.value_or(""));
    setMark(item, kItemFile, isNew);
    findWidget(item, "choice_servicer_selected", kItemFile)->setVisible(false);
    findWidget(item, "district", kItemFile)->setVisible(false);
    std::weak_ptr<SelectServer> weak = weak_from_this();
    // The handler copies the values instead of pointing into servers_, which a later reply may
    // replace while the list is open. The list is captured weakly because it will own this item.
    addPressHighlight(item, kItemFile, [weak, list, name, zone, isNew, ip, port] {
        if (auto self = weak.lock()) self->chooseItem(list.lock(), name, zone, isNew, ip, port);
    });
    return item;
}

void SelectServer::chooseItem(const WidgetPtr& list, const std::string& name, const std::optional<std::string>& zone,
                              bool isNew, const std::string& ip, int port) {
    playUiEffect();
    if (list) {
        // Stops the opening animation, which runs for 0.22 seconds; after an early tap it would
        // otherwise go on changing the same scale as the closing one.
        list->stopAllActions();
        list->runAction(
            engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.0f, 0.0f), engine::RemoveSelf::create()));
    }
    // Takes effect for requests right away; the settings keep the previous choice until Enter.
    setIpAndPort(ip, port);
    showInBox(name, zone, isNew);
    if (auto box = enterBox_.lock()) box->setVisible(true);
}

// Finds the server by the zone text in the box, the last one winning if several share it. Without
// a match neither the settings nor the two globals change, so an earlier stored choice survives,
// but the box is hidden all the same. The id is clamped to the int range for storage, while
// s_select_zone_id keeps the full value.
void SelectServer::storeChoice() {
    auto box = enterBox_.lock();
    if (!box) return;
    const std::string zone = findWidget<engine::ui::Text>(box, "number", kBoxFile)->getString();
    const ServerEntry* chosen = nullptr;
    for (const ServerEntry& e : servers_)
        if (e.zone && *e.zone == zone) chosen = &e;
    if (chosen) {
        s_select_zone_name = chosen->desc;
        s_select_zone_id = chosen->id;
        // One write for the eight keys: a kill in between must never leave one server's id with
        // another's address.
        engine::UserDefault::getInstance().setValuesForKeys(
            Json{{"loginId", static_cast<int>(std::clamp<long long>(chosen->id, INT32_MIN, INT32_MAX))},
                 {"loginIp", chosen->ip},
                 {"loginPort", std::to_string(chosen->port)},
                 {"loginName", chosen->name},
                 {"loginDesc", chosen->desc},
                 {"loginStatus", chosen->status},
                 {"loginNew", chosen->b_new},
                 {"loginZone", *chosen->zone}});
    }
    box->setVisible(false);
}

// Three ways in: MI and UC need a listed server and a finished channel login before the choice is
// stored and sent, while the default platform stores it and opens the login panel. On a channel,
// Enter without that login starts it instead, and the player presses again afterwards.
void SelectServer::onEnter(Widget* button) {
    setButtonTouchTime(button);
    const bool channel = onPlatform(g_n_platform::KT_PLATFORM_MI) || onPlatform(g_n_platform::KT_PLATFORM_UC);
    if (channel && servers_.empty()) {
        // A channel login needs a server of the list; none has come, so Enter asks for it again.
        resetButtonTouchTime(button);
        getSeverList();
        return;
    }
    if (onPlatform(g_n_platform::KT_PLATFORM_MI)) {
        if (g_b_mi_login_ok) {
            storeChoice();
            Login::create()->sendLoginMi(g_s_mi_code_uid, g_s_mi_code_session_id);
        } else if (!g_b_mi_login_wait) {
            g_nativeplatform->setMiLogin();
        }
        resetButtonTouchTime(button);
        return;
    }
    if (onPlatform(g_n_platform::KT_PLATFORM_UC)) {
        if (!g_n_uc_login_ok) {
            g_nativeplatform->setUCLogin();
        } else {
            storeChoice();
            setHttpUCEntry(enterBox_.lock(), std::static_pointer_cast<Widget>(button->shared_from_this()));
        }
        resetButtonTouchTime(button);
        return;
    }
    // The default platform logs in through its own panel, whether or not a list has come: Enter leads
    // there rather than leaving the player to guess that the background must be tapped.
    storeChoice();
    if (auto parent = parent_.lock()) openTitleLoginPanel(parent.get());
}

void showUIServerList(engine::Node* parent) {
    if (!parent) parent = engine::Director::getInstance().getRunningScene();
    SelectServer& panel = SelectServer::getInstance();
    // init comes first: it clears the request flag that getSeverList sets, and makes the layer
    // without which onServerList drops the reply.
    panel.init(parent);
    panel.getSeverList();
}

void flushUIServerList() {
    SelectServer::getInstance().showServerList();
}
