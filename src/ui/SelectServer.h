#pragma once
// The server panel: the game servers the directory lists, the one pre-selected,
// a list to pick another from, and Enter, which remembers the choice and starts
// the channel's login. The chosen server becomes the API root of every later
// request. Also the game's rules for a server address, and the developer list.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/ui/Widget.h"

// One game server of the directory's list. Entries whose address or port is not
// usable never become one.
struct ServerEntry {
    long long id = 0;
    std::string ip; // as the API root writes it (an IPv6 literal in brackets)
    int port = 0;
    std::string name;
    std::string desc;
    std::string status; // stored with the choice: a number's digits, or the text as sent
    bool b_new = false;
    // The zone label; none when the list sent something other than a text, which then matches nothing.
    std::optional<std::string> zone;
};

// The host as it goes into a URL: a host name (letters, digits and hyphens in dot-separated labels), a dotted
// IPv4 literal, or an IPv6 literal (with or without brackets; bracketed in the answer). None for anything else.
std::optional<std::string> serverHostForUrl(std::string_view host);
// A port of 1..65535, given as a JSON integer (or a whole number) or a text of digits.
std::optional<int> serverPortOf(const engine::Json& port);
// The entry of the list, or none when its address or port is unusable (logged).
std::optional<ServerEntry> readServerEntry(const engine::Json& entry);
// The usable entries of a server list reply's srvList, in list order.
std::vector<ServerEntry> readServerList(const engine::Json& reply);
// Sets the API root from "host:port"; false (and the root unchanged) when either is unusable.
bool setApiRootFromAddress(const std::string& hostAndPort);

// The development servers of the login panel's list, shown only while the debug switch is on.
struct DeveloperServer {
    std::string label;
    std::string root; // a whole API root
};
// Read from the game server setting at each call.
std::vector<DeveloperServer> developerServerList();

// The chosen server's id (0 before any Enter) and zone name (its desc), read by the UC role report.
extern long long s_select_zone_id;
extern std::string s_select_zone_name;

class SelectServer : public std::enable_shared_from_this<SelectServer> {
public:
    // The panel of the run, made on first use.
    static SelectServer& getInstance();
    // The panel as a fresh process has none (start-up calls it), with the chosen zone.
    static void reset();

    // A new layer on the parent, which replaces the panel's earlier one.
    void init(engine::Node* parent);
    // Asks the directory for the list; the reply builds the enter box.
    void getSeverList();
    // Shows or hides the server box by the channel's login state. Nothing before the list has come.
    void showServerList();

    engine::NodePtr getLayer() const { return layer_.lock(); }
    engine::ui::WidgetPtr getEnterBox() const { return enterBox_.lock(); }
    const std::vector<ServerEntry>& getServers() const { return servers_; }

private:
    SelectServer() = default;
    void onServerList(const engine::Json& reply);
    // The directory could not be reached: the box from the last list, or from the stored choice.
    void onListUnavailable();
    void buildEnterBox();
    void showInBox(const std::string& name, const std::optional<std::string>& zone, bool isNew);
    void openList();
    engine::ui::WidgetPtr makeItem(const engine::ui::WidgetPtr& itemTemplate,
                                   const std::weak_ptr<engine::ui::Widget>& list, const std::string& name,
                                   const std::optional<std::string>& zone, bool isNew, const std::string& ip, int port);
    void chooseItem(const engine::ui::WidgetPtr& list, const std::string& name, const std::optional<std::string>& zone,
                    bool isNew, const std::string& ip, int port);
    void onEnter(engine::ui::Widget* button);
    void storeChoice();
    const ServerEntry* storedEntry() const;

    std::weak_ptr<engine::Node> parent_;
    std::weak_ptr<engine::Node> layer_;
    std::weak_ptr<engine::ui::Widget> enterBox_;
    // The last usable list the directory sent in this run, kept across titles.
    std::vector<ServerEntry> servers_;
    // The enter box stands on this panel's layer.
    bool boxBuilt_ = false;
    // The box was built from a list that came for this layer (else from an older list or the stored choice).
    bool listFresh_ = false;
    bool listRequested_ = false;
};

// Shows the server panel on the parent (the running scene when null) and fetches the list.
void showUIServerList(engine::Node* parent);
// Re-applies the channel's login state to the server box (the channel polls call it on success).
void flushUIServerList();

inline constexpr std::string_view kConnectFailedMessage = "连接失败，请检查网络连接。";
// The box's name for the default platform's own game server.
inline constexpr std::string_view kDefaultServerName = "测试服";
