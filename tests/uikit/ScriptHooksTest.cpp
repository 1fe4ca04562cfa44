/*
 * Runs the script commands expect-text and type against widgets found by name. The test puts one
 * widget of each kind on the scene, runs a script of several lines over them, then checks a toast
 * and two commands that must fail.
 */
#include <gmock/gmock.h>

#include "UiKitFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"

using namespace engine;
using ::testing::HasSubstr;
using uikit_test::UiKitTest;

namespace {

using ScriptHooksTest = UiKitTest;

TEST_F(ScriptHooksTest, ScriptsReadTheWidgetsTextsAndTypeIntoFields) {
    auto text = ui::Text::create("体力 12/60");
    text->setName("lbl");
    auto atlas = ui::TextAtlas::create();
    atlas->setString("9527");
    atlas->setName("digits");
    auto button = ui::Button::create();
    button->setTitleText("确定");
    button->setName("btn");
    auto field = ui::TextField::create("账号");
    field->setName("field");
    field->setContentSize({300, 50});
    field->setPosition(360, 300);
    for (ui::WidgetPtr w : std::vector<ui::WidgetPtr>{text, atlas, button, field})
        scene().addChild(w);

    // The order matters for the field: it is expected empty, typed into, then read back. The text
    // after the name may hold spaces, as in "player 1".
    EXPECT_TRUE(game->run("expect-text lbl 体力 12/60\n"
                          "expect-text digits 9527\n"
                          "expect-text btn 确定\n"
                          "expect-text field \n"
                          "type field player 1\n"
                          "expect-text field player 1"))
        << game->lastError();
    EXPECT_EQ(field->getString(), "player 1");

    g_dialogtip->setShow("体力不足");
    // Label_2 is the label inside the toast, found by name without the test adding it.
    EXPECT_TRUE(game->run("expect-text Label_2 体力不足")) << game->lastError();
    EXPECT_FALSE(game->run("expect-text btn 取消"));
    // A failed expectation reports the text that was really found.
    EXPECT_THAT(game->lastError(), HasSubstr("确定"));
    EXPECT_FALSE(game->run("type lbl nope")); // a Text takes no typing
}

} // namespace
