/*
 * Runs the account login and registration forms and sends the login requests, the Mi and UC ones
 * included. The buttons read a form's values, which onFieldEvent copies from its text fields, and
 * the form listeners reach the Login object through weak pointers. A registration that succeeds
 * closes its form and goes straight on to sendLogin with the same name and password. A good login
 * reply is turned into steps by loadLoginData, and a LoadingLogin made before the request runs
 * them. A failed reply shows a message instead.
 */
#include "ui/Login.h"

#include <cstdlib>

#include "BuildSettings.h"
#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "dialog/DialogTip.h"
#include "engine/CredentialStore.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "load/LoadLoginData.h"
#include "load/LoadingLogin.h"
#include "platform/ChannelLoginState.h"
#include "platform/NativePlatform.h"
#include "sound/Sound.h"
#include "ui/Nicknames.h"
#include "ui/SelectServer.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {

using engine::ui::findWidget;
using engine::ui::TextField;
using engine::ui::TextFieldEvent;
using engine::ui::Widget;
using engine::ui::WidgetPtr;

constexpr const char* kLoginFile = "demlogin_1.json";
constexpr const char* kRegisterFile = "demlogin_2.json";
constexpr const char* kBackground = "upgrade_bg_land";
constexpr engine::Color4B kFocusedText{255, 255, 255, 255};
constexpr engine::Color4B kIdleText{113, 113, 113, 255};
constexpr engine::Vec2 kRegisterBackgroundUp{360, 700};
constexpr engine::Vec2 kRegisterBackgroundDown{360, 640};
// Focus only moving from one field to the next loses and gains within this much processor time.
constexpr double kFocusMoveSeconds = 0.001;
constexpr const char* kTestServerName = "测试服";

void playUiEffect() {
    if (g_sound) g_sound->playEffect("ui");
}

void toast(std::string_view text) {
    if (g_dialogtip) g_dialogtip->setShow(std::string(text));
}

// The ranges are the ASCII digits, lower-case and upper-case letters, whatever the locale. An
// underscore (95) falls between 90 and 97 and is refused, as is each byte of a multi-byte UTF-8
// character, since those start at 128.
bool allowedAccountByte(unsigned char c) {
    return (c >= 48 && c <= 57) || (c >= 97 && c <= 122) || (c >= 65 && c <= 90);
}

// Empty text passes, so onRegister tests for empty fields first.
bool allowedAccountText(const std::string& text) {
    for (char c : text)
        if (!allowedAccountByte(static_cast<unsigned char>(c))) return false;
    return true;
}

// The developer list's label of the API root in force; none when the root is not one of the list's.
std::optional<std::string> developerLabelOfRoot() {
    // The roots are compared as exact text and the first match wins, so two spellings of one
    // address count as different.
    const std::optional<std::string> root = getHttpUrl();
    if (!root) return std::nullopt;
    for (const DeveloperServer& entry : developerServerList())
        if (entry.root == *root) return entry.label;
    return std::nullopt;
}

// The loading screen must have had its init before this; setUCLogin calls it before sending the
// request.
void runLoad(const std::shared_ptr<LoadingLogin>& loading, const Json& reply) {
    LoadStepList steps = loadLoginData(reply);
    loading->load(std::move(steps));
}

} // namespace

// initUI runs after the shared pointer exists because its listeners take weak_from_this, which
// would be empty inside the constructor. With no platform object the panel is built as on the
// default platform. On a channel the layer and both widgets stay null.
std::shared_ptr<Login> Login::create() {
    auto login = std::shared_ptr<Login>(new Login());
    if (!g_nativeplatform || g_nativeplatform->getPlatformType() == g_n_platform::KT_PLATFORM_DEFAULT) login->initUI();
    return login;
}

// Both layouts sit on one layer and only their visibility changes between login and registration.
// If either fails to load, the layer comes back empty and neither form is set up, so nothing later
// touches a missing field.
engine::NodePtr Login::initUI() {
    auto layer = engine::Layer::create();
    layer->setName("login_layer");
    layer_ = layer;
    loginWidget_ = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::LOGIN);
    registerWidget_ = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::REGISTER);
    if (!loginWidget_ || !registerWidget_) return layer_;
    layer->addChild(loginWidget_);
    layer->addChild(registerWidget_);
    registerWidget_->setVisible(false);

    // The default platform's game server, unless a server has been chosen already.
    if (!getHttpUrl() && !setApiRootFromAddress(BuildSettings::gameServer()))
        engine::logInfo("login: the game server setting is not a usable address");
    initLoginForm();
    initRegisterForm();
    // Runs after the API root has been settled above, because the label it shows is looked up from
    // that root.
    initDeveloperList();
    return layer_;
}

// Expects the form's fields and marks to be filled in already. Each listener keeps a flag and an
// index rather than a reference to the form, because the form lives inside the Login object, which
// may be gone when an event comes; the form is picked again once the weak pointer has been locked.
void Login::hookFields(Form& form) {
    const bool isRegister = &form == &register_;
    std::weak_ptr<Login> weak = weak_from_this();
    for (std::size_t i = 0; i < form.fields.size(); ++i) {
        form.fields[i]->addEventListener([weak, isRegister, i](TextField*, TextFieldEvent event) {
            if (auto self = weak.lock()) self->onFieldEvent(isRegister ? self->register_ : self->login_, i, event);
        });
    }
    for (const auto& mark : form.marks)
        mark->setVisible(false);
    for (const auto& field : form.fields)
        field->setTextColor(kIdleText);
}

// Handles each event of one field. Marks and fields are paired by index, so both lists need the
// same length. Gaining focus repaints the whole form, which also clears the field that had it
// before.
void Login::onFieldEvent(Form& form, std::size_t index, TextFieldEvent event) {
    if (event == TextFieldEvent::AttachWithIME) {
        // The time of the latest gain, which the loss branch measures against.
        n_focus_clock = std::clock();
        for (std::size_t i = 0; i < form.fields.size(); ++i) {
            form.marks[i]->setVisible(i == index);
            form.fields[i]->setTextColor(i == index ? kFocusedText : kIdleText);
        }
        if (form.movesBackground) findWidget(form.root, kBackground, kRegisterFile)->setPosition(kRegisterBackgroundUp);
    } else if (event == TextFieldEvent::DetachWithIME) {
        const double since = double(std::clock() - n_focus_clock) / CLOCKS_PER_SEC;
        // When focus moves between fields, the old field's loss can arrive just after the new
        // field's gain, and clearing then would wipe the new highlight. With 1,000,000 clock ticks
        // to the second, a loss 400 ticks after the gain gives 0.0004 and is ignored, while one
        // after 5,000 ticks gives 0.005, clears the form and lowers the background.
        if (since > kFocusMoveSeconds) {
            for (std::size_t i = 0; i < form.fields.size(); ++i) {
                form.marks[i]->setVisible(false);
                form.fields[i]->setTextColor(kIdleText);
            }
            if (form.movesBackground)
                findWidget(form.root, kBackground, kRegisterFile)->setPosition(kRegisterBackgroundDown);
        }
    }
    // Done for each kind of event, typing and deleting included, so the buttons find the current
    // text in values.
    form.values[index] = form.fields[index]->getString();
}

// Only the field that has focus is told to give it up; with none focused nothing happens.
void Login::dropKeyboard(Form& form) {
    for (const auto& field : form.fields)
        if (field->isFocused()) field->didNotSelectSelf();
}

// Sets up the login form and fills it with the remembered account. The order of fields is fixed: 0
// is the account and 1 the password, and the button and sendLogin rely on it.
void Login::initLoginForm() {
    login_.root = loginWidget_;
    login_.fields = {findWidget<TextField>(loginWidget_, "TextField_zh_lan", kLoginFile),
                     findWidget<TextField>(loginWidget_, "TextField_mm_land", kLoginFile)};
    login_.marks = {findWidget(loginWidget_, "Image_17", kLoginFile),
                    findWidget(loginWidget_, "Image_17_0", kLoginFile)};
    login_.fields[1]->setPasswordEnabled(true);
    hookFields(login_);

    const std::string account = engine::UserDefault::getInstance().getStringForKey(kStoredAccountKey);
    std::string password;
    // The password is stored under the account name, so with no remembered account there is
    // nothing to look up. A name without a stored password leaves that field empty.
    if (!account.empty()) password = engine::credentialStore().lookup(account).value_or("");
    login_.fields[0]->setString(account);
    login_.fields[1]->setString(password);
    // Set beside the fields because the login button sends values, not the field text; a
    // remembered account can then be sent without any typing.
    login_.values = {account, password};

    std::weak_ptr<Login> weak = weak_from_this();
    WidgetPtr loginButton = findWidget(loginWidget_, "Button_land", kLoginFile);
    // Kept so that sendLogin can reset the button when a login fails, also when that login came
    // from a registration.
    loginButton_ = loginButton;
    loginButton->addTouchEventListener([weak](Widget* sender, engine::TouchPhase phase) {
        if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::HTTP)) return;
        auto self = weak.lock();
        if (!self) return;
        // The keyboard goes at touch-down, while the request waits for the release.
        if (phase == engine::TouchPhase::Began) dropKeyboard(self->login_);
        if (phase != engine::TouchPhase::Ended) return;
        playUiEffect();
        setButtonTouchTime(sender);
        // Whatever the fields hold, empty included: the server's code decides.
        self->sendLogin(self->login_.values[0], self->login_.values[1]);
    });
    findWidget(loginWidget_, "registration_bt_land", kLoginFile)
        ->addTouchEventListener([weak](Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            auto self = weak.lock();
            if (!self) return;
            playUiEffect();
            dropKeyboard(self->login_);
            self->openRegister();
        });
}

// Field order is account, password, confirmation, and onRegister reads the values by these
// positions. The form is marked as one that moves its background, so focus shifts the panel
// between its two heights.
void Login::initRegisterForm() {
    register_.root = registerWidget_;
    register_.movesBackground = true;
    register_.fields = {findWidget<TextField>(registerWidget_, "TextField_zh_lan", kRegisterFile),
                        findWidget<TextField>(registerWidget_, "TextField_mm_land", kRegisterFile),
                        findWidget<TextField>(registerWidget_, "TextField_mm_land_1", kRegisterFile)};
    register_.marks = {findWidget(registerWidget_, "Image_17", kRegisterFile),
                       findWidget(registerWidget_, "Image_17_0", kRegisterFile),
                       findWidget(registerWidget_, "Image_17_1", kRegisterFile)};
    register_.fields[1]->setPasswordEnabled(true);
    register_.fields[2]->setPasswordEnabled(true);
    register_.values = {"", "", ""};
    hookFields(register_);

    std::weak_ptr<Login> weak = weak_from_this();
    findWidget(registerWidget_, "Button_land", kRegisterFile)
        ->addTouchEventListener([weak](Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            auto self = weak.lock();
            if (!self) return;
            playUiEffect();
            dropKeyboard(self->register_);
            // Goes back with the login form shown, unlike the close after a finished registration.
            self->closeRegister(true);
        });
    findWidget(registerWidget_, "registration_bt_land", kRegisterFile)
        ->addTouchEventListener([weak](Widget* sender, engine::TouchPhase phase) {
            if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::HTTP)) return;
            auto self = weak.lock();
            if (!self) return;
            if (phase == engine::TouchPhase::Began) dropKeyboard(self->register_);
            if (phase == engine::TouchPhase::Ended) self->onRegister(sender);
        });
}

// The label and buttons show only when isDebug is set. If the current root is not in the list, the
// label keeps the text from the layout.
void Login::initDeveloperList() {
    const std::vector<DeveloperServer> list = developerServerList();
    auto label = findWidget<engine::ui::Text>(loginWidget_, "Label_8", kLoginFile);
    label->setVisible(isDebug);
    if (std::optional<std::string> current = developerLabelOfRoot()) label->setString(*current);
    std::weak_ptr<engine::ui::Text> weakLabel = label;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Layout names count from 1, so list entry 0 takes Button_1 and entry 2 takes Button_3.
        // The layout needs one such button for each entry.
        auto button = findWidget<engine::ui::Button>(loginWidget_, "Button_" + std::to_string(i + 1), kLoginFile);
        button->setTitleText(list[i].label);
        button->setVisible(isDebug);
        // Copied for the listener, which outlives the local list.
        const DeveloperServer entry = list[i];
        button->addTouchEventListener([entry, weakLabel](Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            playUiEffect();
            setHttpUrl(entry.root);
            if (auto l = weakLabel.lock()) l->setString(entry.label);
        });
    }
}

// Starts the form afresh: text, colours, marks and stored values are all cleared, so nothing from
// an earlier visit can be submitted.
void Login::openRegister() {
    for (std::size_t i = 0; i < register_.fields.size(); ++i) {
        register_.fields[i]->setString("");
        register_.fields[i]->setTextColor(kIdleText);
        register_.marks[i]->setVisible(false);
        register_.values[i].clear();
    }
    // The name of the server in force is shown only in debug mode and only when it is in the list;
    // otherwise the fixed name is used.
    const std::optional<std::string> developer = isDebug ? developerLabelOfRoot() : std::nullopt;
    findWidget<engine::ui::Text>(registerWidget_, "sever_name", kRegisterFile)
        ->setString(developer.value_or(kTestServerName));
    WidgetPtr background = findWidget(registerWidget_, kBackground, kRegisterFile);
    // An earlier closeRegister may have left an action running on this background, and it would
    // work against the opening one.
    background->stopAllActions();
    background->setPosition(kRegisterBackgroundDown);
    setLayerScaleToByLayer(background);
    loginWidget_->setVisible(false);
    registerWidget_->setVisible(true);
}

// With showLogin false the login form stays hidden. The registration reply uses that while the
// login that follows is under way, and sendLogin takes a hidden login form as the sign to bring it
// back on failure.
void Login::closeRegister(bool showLogin) {
    dropKeyboard(register_);
    if (showLogin) loginWidget_->setVisible(true);
    WidgetPtr background = findWidget(registerWidget_, kBackground, kRegisterFile);
    background->stopAllActions();
    setLayerHiddlen(background, registerWidget_);
}

// Checks the input before sending and stops at the first problem with its own message: an empty
// field, then passwords that differ, then characters outside letters and digits. The confirmation
// needs no character check because by then it equals the password.
void Login::onRegister(Widget* button) {
    playUiEffect();
    const std::string account = register_.values[0];
    const std::string password = register_.values[1];
    const std::string confirmation = register_.values[2];
    if (account.empty() || password.empty() || confirmation.empty()) return toast("请填写账号信息。");
    if (password != confirmation) return toast("密码信息不符，请确认。");
    if (!allowedAccountText(account) || !allowedAccountText(password)) return toast("只可使用英文、数字做为账号信息。");

    // Stamped only once the input has passed, so a rejected form can be submitted again at once.
    setButtonTouchTime(button);
    std::weak_ptr<Login> weak = weak_from_this();
    // The reply comes after this call has returned, when the raw pointer may no longer be valid.
    std::weak_ptr<Widget> weakButton = std::static_pointer_cast<Widget>(button->shared_from_this());
    // The callback carries its own copies of account and password, so the login uses what was
    // registered even if the fields change meanwhile. On failure the message is shown before the
    // object is checked, so it appears even if the panel has gone.
    sendFinlaHttpJson(
        g_enum_http_api_id::REGISTER, Json{{"name", account}, {"pwd", password}},
        [weak, weakButton, account, password](bool ok, const Json& reply) {
            auto self = weak.lock();
            auto registerButton = weakButton.lock();
            if (!ok) {
                setHttpTip(jsonMember(reply, "msg"));
                if (registerButton) resetButtonTouchTime(registerButton.get());
                return;
            }
            if (!self) return;
            self->closeRegister(false);
            if (registerButton) resetButtonTouchTime(registerButton.get());
            self->sendLogin(account, password);
        },
        false, false);
}

// The loading screen is created here but gets its init only after a good reply, so a failed login
// never shows it. The callback shares ownership of it, which keeps it alive until the reply.
void Login::sendLogin(const std::string& name, const std::string& pwd) {
    auto loading = LoadingLogin::create();
    std::weak_ptr<Login> weak = weak_from_this();
    sendFinlaHttpJson(
        g_enum_http_api_id::LOGIN, Json{{"name", name}, {"pwd", pwd}},
        [weak, loading, name, pwd](bool ok, const Json& reply) {
            auto self = weak.lock();
            if (!ok) {
                setHttpTip(jsonMember(reply, "msg"));
                if (self) {
                    // After a registration the register form has closed and the login form is still hidden:
                    // it comes back holding the new account, ready for another try.
                    if (self->loginWidget_ && !self->loginWidget_->isVisible()) {
                        self->login_.fields[0]->setString(name);
                        self->login_.fields[1]->setString(pwd);
                        self->login_.values = {name, pwd};
                        self->loginWidget_->setVisible(true);
                    }
                    if (auto button = self->loginButton_.lock()) resetButtonTouchTime(button.get());
                }
                return;
            }
            // Name and password are remembered only after the server has accepted them, so a
            // failed try leaves the stored account alone. If storing the password fails, the login
            // still goes on.
            engine::UserDefault::getInstance().setStringForKey(kStoredAccountKey, name);
            if (!engine::credentialStore().store(name, pwd)) engine::debugLog("login: the password is not remembered");
            // Only taking down the panel needs the Login object; the load goes ahead even if it
            // has gone.
            if (self) setLayerRemove(self->layer_);
            LoadStepList steps = loadLoginData(reply);
            loading->init(g_enum_scene_id::HOME_PAGE_SCENE);
            loading->load(std::move(steps));
            if (g_umeng) g_umeng->SendEvent("login");
        },
        false, false);
}

// Works without the panel, as on a channel, and its callback uses no member of this object. On
// failure it clears the global wait flag along with showing the message.
void Login::sendLoginMi(const std::string& uid, const std::string& session) {
    auto loading = LoadingLogin::create();
    char* end = nullptr;
    const long long miUid = std::strtoll(uid.c_str(), &end, 10);
    // The id counts only if the whole text was read as a number: "123" sends 123, while "123a"
    // stops at the letter and sends 0. Empty text gives 0 too.
    sendFinlaHttpJson(
        g_enum_http_api_id::PLATFORM_LOGIN_MI, Json{{"miUid", (end && *end == '\0') ? miUid : 0}, {"session", session}},
        [loading](bool ok, const Json& reply) {
            if (!ok) {
                g_b_mi_login_wait = false;
                setHttpTip(jsonMember(reply, "msg"));
                return;
            }
            LoadStepList steps = loadLoginData(reply);
            loading->init(g_enum_scene_id::HOME_PAGE_SCENE);
            loading->load(std::move(steps));
        },
        false, false);
}

// The init comes before the request, so a failure has to close the loading screen again and show
// the server panel. The panel is held weakly because it may go away while the request is under
// way; a null panel is simply skipped.
void setUCLogin(long long accountId, const std::string& name, const std::string& nick, const WidgetPtr& serverPanel) {
    auto loading = LoadingLogin::create();
    loading->init(g_enum_scene_id::HOME_PAGE_SCENE);
    std::weak_ptr<Widget> weakPanel = serverPanel;
    sendFinlaHttpJson(
        g_enum_http_api_id::LOGIN, Json{{"ucflag", 1}, {"userId", accountId}, {"name", name}, {"nick", nick}},
        [loading, weakPanel](bool ok, const Json& reply) {
            if (!ok) {
                if (auto panel = weakPanel.lock()) panel->setVisible(true);
                loading->close();
                toast(kConnectFailedMessage);
                return;
            }
            runLoad(loading, reply);
        },
        false, false);
}

// Registers under the nickname the player confirms, then logs in with that same nickname. The
// popup variable is local, but the object lives on because the layer from initUI holds it. On
// failure the nickname pop-up has already closed, so the server panel is shown again.
void setUCRegister(long long accountId, const std::string& name, const std::string& nick,
                   const WidgetPtr& serverPanel) {
    std::weak_ptr<Widget> weakPanel = serverPanel;
    auto popup = Nicknames::create();
    engine::NodePtr layer = popup->initUI(nick, [accountId, name, weakPanel](const std::string& chosen) {
        sendFinlaHttpJson(
            g_enum_http_api_id::REGISTER, Json{{"ucflag", 1}, {"userId", accountId}, {"name", name}, {"nick", chosen}},
            [accountId, name, chosen, weakPanel](bool ok, const Json&) {
                if (ok) return setUCLogin(accountId, name, chosen, weakPanel.lock());
                if (auto panel = weakPanel.lock()) panel->setVisible(true);
                toast("注册失败，请检查用户名。");
            },
            false, false);
    });
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    // initUI returns null when its layout cannot be loaded; then nothing is shown and no request
    // is sent.
    if (!running || !layer) return;
    running->addChild(layer, g_enum_n_global_order_value::LAYER);
    // The layer joins the scene before its opening action is started.
    setLayerScaleTo(*popup);
}
