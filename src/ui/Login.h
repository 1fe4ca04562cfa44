#pragma once
// The account login panel of the default platform, with its register panel;
// the Mi login; and the two UC roads (log in, or pick a nickname and register).
// A successful login hands the server's reply to the login data load and shows
// the loading screen.
//
// The account name is remembered under "userid" in the key-value file; the
// password only in the protected credential store, keyed by the account name.
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"
#include "util/Popup.h"

class Login : public Popup, public std::enable_shared_from_this<Login> {
public:
    // On the default platform the panel is built (initUI); on a channel the object only sends the Mi login.
    static std::shared_ptr<Login> create();
    // Builds the panel: the layer the title adds and pops in.
    engine::NodePtr initUI();
    engine::NodePtr getLayer() const { return layer_; }

    // The account login; the login button and a finished registration use it.
    void sendLogin(const std::string& name, const std::string& pwd);
    // The Mi login with the SDK's user id (as text) and session id.
    void sendLoginMi(const std::string& uid, const std::string& session);

    engine::ui::WidgetPtr getWidget() override { return loginWidget_; }
    std::string getPanelName() override { return "upgrade_bg_land"; }
    std::string getClosePanelName() override { return ""; }

    engine::ui::WidgetPtr getRegisterWidget() const { return registerWidget_; }

private:
    Login() = default;
    // The fields of one form, their focus marks and the values typed into them.
    struct Form {
        engine::ui::WidgetPtr root;
        std::vector<engine::ui::TextFieldPtr> fields;
        std::vector<engine::ui::WidgetPtr> marks;
        std::vector<std::string> values;
        bool movesBackground = false;
    };
    void initLoginForm();
    void initRegisterForm();
    void initDeveloperList();
    void hookFields(Form& form);
    void onFieldEvent(Form& form, std::size_t index, engine::ui::TextFieldEvent event);
    static void dropKeyboard(Form& form);
    void openRegister();
    void closeRegister(bool showLogin);
    void onRegister(engine::ui::Widget* button);

    engine::NodePtr layer_;
    engine::ui::WidgetPtr loginWidget_;
    engine::ui::WidgetPtr registerWidget_;
    std::weak_ptr<engine::ui::Widget> loginButton_;
    Form login_;
    Form register_;
    std::clock_t n_focus_clock = 0;
};

// The UC login: the loading screen shows at once while "login" (UC form) is under way.
void setUCLogin(long long accountId, const std::string& name, const std::string& nick,
                const engine::ui::WidgetPtr& serverPanel);
// The UC registration: the nickname pop-up, then "register" (UC form), then the UC login.
void setUCRegister(long long accountId, const std::string& name, const std::string& nick,
                   const engine::ui::WidgetPtr& serverPanel);

// The key-value key of the remembered account name.
inline constexpr const char* kStoredAccountKey = "userid";
