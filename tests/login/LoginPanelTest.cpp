// The login panel and the register panel on the default platform, against the
// local server: what is checked before a request, what is sent, what is kept.
#include <fstream>
#include <sstream>

#include "LoginFixture.h"
#include "engine/CredentialStore.h"
#include "engine/UserDefault.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "ui/Login.h"

namespace login_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Binary mode keeps the text exactly as it is on disk, so searches run over the real bytes. A file
// that cannot be opened gives an empty string, not an error.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LoginPanelTest : public LoginTest {};

// Each row breaks one rule and keeps the others. The confirmation "pass01 " differs from "pass01"
// only by a trailing space, so the two are compared untrimmed. In the "pa-ss01" row both passwords
// agree, which leaves the character rule as the only one that can refuse it.
TEST_F(LoginPanelTest, TheRegisterFormRefusesBeforeAnyRequest) {
    struct Case {
        const char *name, *pwd, *confirmation, *toast;
    };
    const std::vector<Case> cases = {
        {"hero01", "pass01", "", "请填写账号信息。"},
        {"", "pass01", "pass01", "请填写账号信息。"},
        {"hero01", "pass01", "pass01 ", "密码信息不符，请确认。"},
        {"hero01", "pass01", "pass02", "密码信息不符，请确认。"},
        {"英雄", "pass01", "pass01", "只可使用英文、数字做为账号信息。"},
        {"hero01", "pa-ss01", "pa-ss01", "只可使用英文、数字做为账号信息。"},
    };
    openLoginPanel();
    // One panel serves all the rows, so each pass has to end on the login form, where the next
    // fillRegister starts.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.pwd + " / " + c.confirmation);
        fillRegister(c.name, c.pwd, c.confirmation);
        // What a button does depends on the form that is up. Here registration_bt_land submits the
        // register form, while on the login form it opens that form. Button_land likewise logs in
        // from one and goes back from the other.
        run("tap registration_bt_land");
        EXPECT_THAT(toasts(), Contains(c.toast));
        EXPECT_TRUE(visibleWidget("TextField_mm_land_1")) << "the form stays up";
        game->runFor(1.2);      // the toast goes
        run("tap Button_land"); // back to the login form
        game->runFor(0.4);
    }
    // Checked once after the loop, so a register request from any of the rows would fail it.
    EXPECT_THAT(wordsSent(), Not(Contains("register")));
}

TEST_F(LoginPanelTest, ANewAccountRegistersThenLogsInWithTheSameNameAndPassword) {
    registerAndEnter("hero01", "pass01");
    const std::vector<std::string> words = wordsSent();
    // An assertion that stops the test, because the next two lines index into the list.
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(words[0], "register");
    EXPECT_EQ(words[1], "login");
    for (const char* word : {"register", "login"}) {
        SCOPED_TRACE(word);
        const Json sent = lastRequest(word);
        // The default "" turns a missing key into a plain mismatch with "hero01".
        EXPECT_EQ(sent.value("name", ""), "hero01");
        EXPECT_EQ(sent.value("pwd", ""), "pass01");
        EXPECT_FALSE(sent.contains("userId")) << "no login keys before a login";
    }
    EXPECT_EQ(engine::UserDefault::getInstance().getStringForKey("userid"), "hero01");
}

// The account is made on the server directly, so the login request is tested without a
// registration before it. The second half goes back to the login panel and reads what it filled in
// from the stored name and password.
TEST_F(LoginPanelTest, LoginSendsNameAndPasswordWithoutLoginKeysAndKeepsThemOnSuccess) {
    game->server().createAccount("hero02", "secret2");
    openLoginPanel();
    typeLogin("hero02", "secret2");
    run("tap Button_land");
    loadingToHome();
    const Json sent = lastRequest("login");
    EXPECT_EQ(sent.value("name", ""), "hero02");
    EXPECT_EQ(sent.value("pwd", ""), "secret2");
    EXPECT_FALSE(sent.contains("userId"));
    EXPECT_FALSE(sent.contains("token"));

    EXPECT_EQ(engine::UserDefault::getInstance().getStringForKey("userid"), "hero02");
    // The password is looked up by account name in the credential store, while the name itself
    // sits in UserDefault under "userid".
    EXPECT_EQ(engine::credentialStore().lookup("hero02"), "secret2");
    // The next panel of the run comes filled in.
    httpLogicGameError("测试退出");
    game->runFor(2.5);
    run("touch 360 1150");
    game->runFor(0.4);
    EXPECT_EQ(textOf("TextField_zh_lan"), "hero02");
    EXPECT_EQ(textOf("TextField_mm_land"), "secret2");
    // textOf gives the real text even for a password, so the masked form has to be read from the
    // field itself: seven stars for the seven characters of "secret2".
    auto* field = dynamic_cast<engine::ui::TextField*>(visibleWidget("TextField_mm_land"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getDisplayedText(), "*******") << "the password shows masked";
}

// A script that typed the wrong name erases it as a player would, and the panel sends what is left.
TEST_F(LoginPanelTest, AScriptClearsAFieldAndTypesItAgain) {
    game->server().createAccount("hero03", "secret3");
    openLoginPanel();
    // Five commands in one script. The expect-text line names no text after the field, so it
    // expects an empty field, which proves the clear before the right name is typed.
    run("type TextField_zh_lan wrong99\nclear TextField_zh_lan\nexpect-text TextField_zh_lan \n"
        "type TextField_zh_lan hero03\ntype TextField_mm_land secret3");
    EXPECT_EQ(textOf("TextField_zh_lan"), "hero03");
    run("tap Button_land");
    loadingToHome();
    EXPECT_EQ(lastRequest("login").value("name", ""), "hero03");
    EXPECT_EQ(lastRequest("login").value("pwd", ""), "secret3");
}

TEST_F(LoginPanelTest, ThePasswordIsInNoLogAndNotInTheKeyValueFile) {
    std::vector<std::string> lines;
    // Each line is copied into an owned string, since a string_view does not keep the logged text
    // alive.
    engine::setLogSink([&lines](std::string_view l) { lines.emplace_back(l); });
    isDebug = true; // the debug request log prints every request and reply
    engine::setDebugLogEnabled(true);
    // A string that would not turn up in ordinary log text, so a hit below can only be the
    // password.
    const std::string password = "Zq9xLm42";
    registerAndEnter("hero03", password);
    game->runFor(61); // a heartbeat too
    settle();

    // Shows that the request log was really on. With no lines captured, the loop below would pass
    // without checking anything.
    ASSERT_THAT(lines, Contains(HasSubstr("http: login data=")));
    for (const std::string& line : lines)
        EXPECT_THAT(line, Not(HasSubstr(password)));
    const std::string file = fileText(game->writablePath() + engine::UserDefault::kFileName);
    // The name has to be found first, which proves the file was read. The absence check on the
    // next line would also pass on an empty string.
    EXPECT_THAT(file, HasSubstr("hero03"));
    EXPECT_THAT(file, Not(HasSubstr(password)));
    // The password was kept after all, only in the credential store and not in the file.
    EXPECT_EQ(engine::credentialStore().lookup("hero03"), password);
}

// The same steps as the successful login above, with a store that keeps nothing: the name still
// comes back from UserDefault, but the password field is empty.
TEST_F(LoginPanelTest, WithoutAProtectedStoreThePasswordIsNotRemembered) {
    // The store is replaced before the panel opens, so both the login that would save the password
    // and the later filling-in use the null store.
    engine::installCredentialStore(std::make_unique<engine::NullCredentialStore>());
    game->server().createAccount("hero04", "secret4");
    openLoginPanel();
    typeLogin("hero04", "secret4");
    run("tap Button_land");
    loadingToHome();
    httpLogicGameError("测试退出");
    game->runFor(2.5);
    run("touch 360 1150");
    game->runFor(0.4);
    EXPECT_EQ(textOf("TextField_zh_lan"), "hero04");
    EXPECT_EQ(textOf("TextField_mm_land"), "");
    EXPECT_THAT(fileText(game->writablePath() + engine::UserDefault::kFileName), Not(HasSubstr("secret4")));
}

TEST_F(LoginPanelTest, AFailedLoginShowsTheCodeAndTheButtonWorksAgainAtOnce) {
    game->server().createAccount("hero05", "secret5");
    openLoginPanel();
    typeLogin("hero05", "wrong");
    run("tap Button_land");
    settle();
    EXPECT_THAT(toasts(), Contains("密码错误，请重新输入"));
    EXPECT_EQ(find("loading_login_layer"), nullptr);
    EXPECT_EQ(textOf("TextField_zh_lan"), "hero05") << "the panel keeps what was typed";
    game->runFor(1.2);
    // Well within the ten seconds of the touch guard: the failure has let the button go.
    run("tap Button_land");
    settle();
    // Two requests prove that the second tap was sent and not swallowed by the guard. Its password
    // is still wrong, so only the sending is tested here.
    EXPECT_EQ(count("login"), 2u);
    EXPECT_THAT(toasts(), Not(Contains("正在加载中，请稍后...")));
}

// Unlike the register form, the login form has no check of its own for empty fields.
TEST_F(LoginPanelTest, EmptyFieldsAreSentAsTheyAreAndTheServersCodeDecides) {
    openLoginPanel();
    run("tap Button_land");
    settle();
    const Json sent = lastRequest("login");
    // The default is "x" so that a missing key would fail: both keys must be sent, holding empty
    // strings.
    EXPECT_EQ(sent.value("name", "x"), "");
    EXPECT_EQ(sent.value("pwd", "x"), "");
    EXPECT_THAT(toasts(), Contains("此用户名不存在"));
}

TEST_F(LoginPanelTest, AServerRefusalOfTheRegistrationShowsItsCode) {
    game->server().createAccount("hero06", "secret6");
    openLoginPanel();
    fillRegister("hero06", "secret6", "secret6");
    run("tap registration_bt_land");
    settle();
    EXPECT_THAT(toasts(), Contains("此用户名已存在"));
    // A successful registration goes straight on to a login, and a refused one must stop before
    // it.
    EXPECT_THAT(wordsSent(), Not(Contains("login")));
    EXPECT_TRUE(visibleWidget("TextField_mm_land_1")) << "the form stays up for another name";
}

TEST_F(LoginPanelTest, ALoginThatFailsAfterARegistrationBringsBackTheLoginFormFilledIn) {
    // The last argument limits the refusal to one login, so the retry at the end reaches the
    // normal handling and finds the account that the registration made.
    game->server().scriptFault("login", devserver::Fault::refuse(4005 + 1), 1); // 4006: no such user
    openLoginPanel();
    fillRegister("hero07", "secret7", "secret7");
    run("tap registration_bt_land");
    settle(); // the registration
    settle(); // the login it started
    EXPECT_THAT(toasts(), Contains("此用户名不存在"));
    game->runFor(1.2); // the toast holds the screen for its second
    EXPECT_EQ(visibleWidget("TextField_mm_land_1"), nullptr) << "the register form has closed";
    EXPECT_EQ(textOf("TextField_zh_lan"), "hero07");
    EXPECT_EQ(textOf("TextField_mm_land"), "secret7");
    // The form works: the next try goes through.
    run("tap Button_land");
    loadingToHome();
    // The refused login and the retry, with no further attempt in between.
    EXPECT_EQ(count("login"), 2u);
}

// Focus shows in two ways that must move together: Image_17 marks the name field and Image_17_0
// the password field, and the text is white with focus and grey (113) without it.
TEST_F(LoginPanelTest, TheFocusedFieldShowsItsMarkAndWhiteText) {
    openLoginPanel();
    run("tap TextField_zh_lan");
    EXPECT_TRUE(visibleWidget("Image_17"));
    EXPECT_FALSE(visibleWidget("Image_17_0"));
    auto* account = dynamic_cast<engine::ui::TextField*>(visibleWidget("TextField_zh_lan"));
    auto* password = dynamic_cast<engine::ui::TextField*>(visibleWidget("TextField_mm_land"));
    ASSERT_TRUE(account && password);
    EXPECT_EQ(account->getTextColor(), (engine::Color4B{255, 255, 255, 255}));
    run("tap TextField_mm_land");
    EXPECT_FALSE(visibleWidget("Image_17"));
    EXPECT_TRUE(visibleWidget("Image_17_0"));
    EXPECT_EQ(account->getTextColor(), (engine::Color4B{113, 113, 113, 255}));
    EXPECT_EQ(password->getTextColor(), (engine::Color4B{255, 255, 255, 255}));
}

// Typed text must not survive closing the form. The name and confirmation are filled, the form is
// left through Button_land, and both must be empty when it opens again.
TEST_F(LoginPanelTest, TheRegisterFormOpensEmptyEachTimeAndShowsTheTestServer) {
    openLoginPanel();
    fillRegister("hero08", "pw", "pw");
    EXPECT_EQ(textOf("sever_name"), "测试服");
    run("tap Button_land");
    game->runFor(0.4);
    EXPECT_EQ(visibleWidget("TextField_mm_land_1"), nullptr);
    EXPECT_TRUE(visibleWidget("Button_land"));
    run("tap registration_bt_land");
    game->runFor(0.4);
    EXPECT_EQ(textOf("TextField_zh_lan"), "");
    EXPECT_EQ(textOf("TextField_mm_land_1"), "");
}

TEST_F(LoginPanelTest, TheDeveloperListShowsOnlyWithTheDebugSwitch) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        isDebug = debug;
        // The old game is destroyed before the new one is built. A plain assignment would
        // construct the second while the first still existed. The switch is set beforehand, so the
        // new game starts with it.
        game.reset();
        game = std::make_unique<velmora::test::TestGame>();
        openLoginPanel();
        // Compared with the flag itself, so one line checks both presence with the switch and
        // absence without it.
        EXPECT_EQ(visibleWidget("Button_1") != nullptr, debug);
        EXPECT_EQ(visibleWidget("Label_8") != nullptr, debug);
        if (debug) {
            EXPECT_EQ(textOf("Label_8"), "开发服") << "the game server setting is the developer entry";
            run("tap Button_1");
            EXPECT_EQ(getHttpUrl(),
                      "http://127.0.0.1:" + std::to_string(game->server().ports().game) + "/velmora/API/");
        }
    }
}

} // namespace
} // namespace login_test
