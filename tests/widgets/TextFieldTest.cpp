/*
 * Checks the text field's focus, length limit, password display and events. Each field made by
 * addField() writes its name and event to one shared list, so the order across several fields can
 * be compared in one go. Focus is exclusive: taking it in one field first ends it in the other.
 * Typing and deleting report events, while setString() changes the text silently.
 */
#include <gmock/gmock.h>

#include "WidgetTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace widgets_test;
using ::testing::ElementsAre;

namespace {

// The switch has no default, so a compiler can warn when an enumerator is added; the return after
// it covers values outside the enumeration.
const char* eventName(TextFieldEvent e) {
    switch (e) {
    case TextFieldEvent::AttachWithIME:
        return "attach";
    case TextFieldEvent::DetachWithIME:
        return "detach";
    case TextFieldEvent::InsertText:
        return "insert";
    case TextFieldEvent::DeleteBackward:
        return "delete";
    }
    return "?";
}

class TextFieldTest : public SceneTest {
protected:
    TextFieldPtr addField(const std::string& name, Vec2 at) {
        auto f = TextField::create("placeholder");
        f->setName(name);
        f->setContentSize({300, 40});
        f->setPosition(at);
        // The name is captured by value because the listener outlives this call and the reference
        // passed to it.
        f->addEventListener(
            [this, name](TextField*, TextFieldEvent e) { events.push_back(name + " " + eventName(e)); });
        scene->addChild(f);
        return f;
    }
    std::vector<std::string> events;
};

TEST_F(TextFieldTest, TappingMovesTheFocus) {
    auto account = addField("account", {360, 800});
    auto password = addField("password", {360, 700});
    EXPECT_EQ(TextField::focusedField(), nullptr);

    tap({360, 800});
    EXPECT_TRUE(account->isFocused());
    EXPECT_EQ(TextField::focusedField(), account.get());
    tap({360, 800}); // already focused: nothing new
    // The old field detaches before the new one attaches, as the list below shows.
    tap({360, 700});
    EXPECT_FALSE(account->isFocused());
    EXPECT_TRUE(password->isFocused());
    password->didNotSelectSelf();
    // The second call finds no focus to give up and must not add another detach event.
    password->didNotSelectSelf();
    EXPECT_EQ(TextField::focusedField(), nullptr);
    EXPECT_THAT(events, ElementsAre("account attach", "account detach", "password attach", "password detach"));

    // A slide off the field is no tap.
    events.clear();
    press({360, 800});
    release({100, 100});
    EXPECT_TRUE(events.empty());
}

TEST_F(TextFieldTest, LeavingTheSceneDropsTheFocusQuietly) {
    auto f = addField("account", {360, 800});
    f->attachWithIME();
    // The local pointer keeps the field alive, so the focus is dropped by leaving the scene and
    // not by destruction. No detach event is sent.
    f->removeFromParent();
    EXPECT_EQ(TextField::focusedField(), nullptr);
    EXPECT_THAT(events, ElementsAre("account attach"));
}

TEST_F(TextFieldTest, LengthLimitCountsCodePoints) {
    auto f = addField("nick", {360, 800});
    f->setMaxLength(5);
    // Seven code points are cut to five, which are 15 bytes in UTF-8; a limit in bytes would cut
    // far earlier. What fits is inserted and counts as one event.
    f->insertText("你好世界呀再见");
    EXPECT_EQ(f->getString(), "你好世界呀");
    EXPECT_EQ(f->getStringLength(), 5u);
    f->insertText("a"); // full: nothing typed, no event
    f->deleteBackward();
    EXPECT_EQ(f->getString(), "你好世界");
    // Four are held, so there is room for "a" and the "b" is dropped.
    f->insertText("ab");
    EXPECT_EQ(f->getString(), "你好世界a");
    EXPECT_THAT(events, ElementsAre("nick insert", "nick delete", "nick insert"));

    f->setString("abcdefgh"); // programmatic: cut, no event
    EXPECT_EQ(f->getString(), "abcde");
    // Lowering the limit cuts the text already held, again without an event.
    f->setMaxLength(2);
    EXPECT_EQ(f->getString(), "ab");
    // Zero means no limit, not an empty field.
    f->setMaxLength(0);
    f->insertText("游戏名字很长很长");
    EXPECT_EQ(f->getString(), "ab游戏名字很长很长");
    EXPECT_EQ(events.size(), 4u);

    // A cut never splits a code point, even of text that is not valid UTF-8.
    f->setMaxLength(3);
    // One complete character and the first two bytes of another. Each of the stray bytes counts as
    // one, so the length is 1 + 2 = 3 and nothing is cut.
    f->setString("\xe4\xbd\xa0\xe4\xbd");
    EXPECT_EQ(f->getString(), "\xe4\xbd\xa0\xe4\xbd");
    EXPECT_EQ(f->getStringLength(), 3u);
}

TEST_F(TextFieldTest, PasswordShowsOneStarPerCodePoint) {
    auto f = addField("password", {360, 800});
    EXPECT_EQ(f->getDisplayedText(), "placeholder");
    f->setPasswordEnabled(true);
    f->setString("密码ab");
    EXPECT_EQ(f->getDisplayedText(), "****");
    EXPECT_EQ(f->getString(), "密码ab");
    // Deleting works on the real text by code points: three calls take "b", "a" and the second
    // character, leaving one star.
    f->deleteBackward();
    f->deleteBackward();
    f->deleteBackward();
    EXPECT_EQ(f->getDisplayedText(), "*");
    EXPECT_EQ(f->getString(), "密");
    // The mask affects the display alone, so turning it off brings the real text back.
    f->setPasswordEnabled(false);
    EXPECT_EQ(f->getDisplayedText(), "密");

    RecordingRenderer r;
    f->setPasswordEnabled(true);
    f->visit(r, Affine{}, 255, false);
    EXPECT_THAT(r.texts, ElementsAre("*")); // what is drawn is the mask, never the text
}

TEST_F(TextFieldTest, FromALayoutFile) {
    WidgetPtr root = LayoutReader::load(fixturePath("login.json"));
    auto password = findWidget<TextField>(root, "password_field", "login.json");
    EXPECT_TRUE(password->isPasswordEnabled());
    EXPECT_EQ(password->getMaxLength(), 12u);
    EXPECT_EQ(password->getDisplayedText(), "******");
    auto account = findWidget<TextField>(root, "account_field", "login.json");
    EXPECT_EQ(account->getDisplayedText(), "请输入账号");
    EXPECT_TRUE(lookupMisses().empty());
}

} // namespace
