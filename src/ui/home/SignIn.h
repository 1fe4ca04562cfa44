#pragma once
// The monthly sign-in calendar over the home page, the details popup of a day
// (also of a hero head tapped anywhere), and the popup of a claimed reward.
//
// The server decides the month's days and how many are claimed (the login's
// sign-in data); the calendar claims the next day once a day. The claim is
// applied when the server accepts it, whatever the calendar does afterwards:
// the stamp and the rewards popup follow while the calendar stands, so that
// closing it early loses nothing.
#include <memory>
#include <optional>
#include <string>

#include "engine/Node.h"
#include "engine/ui/Widget.h"
#include "util/Popup.h"

class BaseGenerals;
class BaseGood;
class HomePage;
struct SignInEntry;

class SignIn : public std::enable_shared_from_this<SignIn> {
public:
    // The stamp's offset from the position of its day's cell, and its picture.
    static constexpr float kStampDx = 60, kStampDy = 50;
    static constexpr const char* kStamp = "sign_in_on_the_sign.png";
    static constexpr int kDetailsTag = 1;
    static constexpr int kStampZ = 1;

    static std::shared_ptr<SignIn> create();
    // Keeps the home page and builds the calendar; gives its layer.
    engine::NodePtr TransferParameters(const std::shared_ptr<HomePage>& page);

    engine::NodePtr getLayer() const { return layer_.lock(); }
    engine::ui::WidgetPtr getWidget() const { return widget; }
    bool isExist = false;

    // What a claim's reply grants: the data model only (the roster, the goods, the currencies). Gives the
    // reward as the rewards popup shows it; nothing when the reply names a hero or good the tables lack.
    struct Shown {
        std::shared_ptr<BaseGenerals> general;
        std::shared_ptr<BaseGood> good;
        std::string type;
        std::optional<long long> num;
    };
    static std::optional<Shown> grant(const engine::Json& reply);

private:
    engine::NodePtr initUI();
    void btnHandleInfo();
    void AlreadySignin();
    void showGoodInfo(int from);
    void ReceiveHandleInfo(const SignInEntry& entry, int position, const engine::ui::WidgetPtr& cell);
    void toggleDetails(const SignInEntry& entry);
    void closeDetails();
    void claim(engine::ui::Widget* cell, const SignInEntry& entry);
    void onClaimed(const SignInEntry& entry, const std::optional<Shown>& shown);
    void placeStamp(int day, bool animate, std::function<void()> landed);
    engine::ui::WidgetPtr cellOf(int day) const;

    std::weak_ptr<HomePage> homePage;
    // The layer keeps the calendar (the home page's hook puts a keeper on it), so the calendar holds it weakly.
    std::weak_ptr<engine::Node> layer_;
    engine::ui::WidgetPtr widget;
};

class SignInDetails : public Popup, public std::enable_shared_from_this<SignInDetails> {
public:
    static std::shared_ptr<SignInDetails> create();
    // fromCalendar false (a hero head elsewhere) fills only the hero form.
    engine::NodePtr showGoodsInfo(const std::shared_ptr<BaseGenerals>& general, const std::shared_ptr<BaseGood>& good,
                                  const std::string& type, std::optional<long long> num, std::optional<int> day,
                                  bool fromCalendar);
    engine::ui::WidgetPtr getWidget() override { return widget; }
    std::string getPanelName() override;
    std::string getClosePanelName() override;

private:
    engine::ui::WidgetPtr widget;
};

class Rewards : public Popup {
public:
    static std::shared_ptr<Rewards> create();
    engine::NodePtr showGoodsInfo(const std::shared_ptr<BaseGenerals>& general, const std::shared_ptr<BaseGood>& good,
                                  const std::string& type, std::optional<long long> num);
    engine::ui::WidgetPtr getWidget() override { return widget; }
    std::string getPanelName() override;
    std::string getClosePanelName() override;

private:
    engine::ui::WidgetPtr widget;
};

// Fills the home page's sign-in hook and the hero heads' details hook.
void installSignInHooks();
