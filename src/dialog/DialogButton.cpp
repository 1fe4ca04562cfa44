/*
 * Builds confirm dialogs by cloning one template loaded at creation, filling in the text, wiring
 * the two buttons and adding the clone to the running scene. Both public show calls end in the
 * same private routine, the plain one with empty callbacks. Once shown, the scene owns the dialog;
 * this class keeps only a weak handle to the newest one, which the pop-up queries read. Each
 * clone's listeners carry their own handles, so an older dialog still closes itself after a newer
 * one has opened.
 */
#include "dialog/DialogButton.h"

#include <vector>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "dialog/DialogScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "util/KitSound.h"
#include "util/TouchGuard.h"

std::unique_ptr<DialogButton> g_dialogbutton;

namespace {
constexpr int kDialogZOrder = 100;
constexpr const char* kBoxName = "gold_coin_bj";
constexpr const char* kBackdropName = "Panel_14";

std::string layoutFile() {
    return std::string(getUiFileName(g_enum_n_ui_file_name_id::DIALOGBUTTON));
}
} // namespace

std::unique_ptr<DialogButton> DialogButton::create() {
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<DialogButton> dialog(new DialogButton());
    dialog->init();
    return dialog;
}

void DialogButton::init() {
    widget_tip_box = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::DIALOGBUTTON);
    // An empty layout stands in when loading fails, so that show() does not call clone() on a null
    // template.
    if (!widget_tip_box) widget_tip_box = engine::ui::Layout::create();
}

void DialogButton::clear() {}

void DialogButton::setShow(const std::string& text, const std::string& size) {
    show(text, nullptr, nullptr, size, std::nullopt);
}

void DialogButton::setShowCallBack(const std::string& text, std::function<void()> onOk, std::function<void()> onCancel,
                                   const std::string& size, std::optional<long long> remaining) {
    show(text, std::move(onOk), std::move(onCancel), size, remaining);
}

void DialogButton::show(const std::string& text, std::function<void()> onOk, std::function<void()> onCancel,
                        const std::string& size, std::optional<long long> remaining) {
    using namespace engine::ui;
    using engine::TouchPhase;
    const std::string file = layoutFile();
    engine::ScenePtr running = getDialogScene();
    scene = running;
    WidgetPtr dialog = widget_tip_box->clone();
    // Replaces the handle to any earlier dialog without closing that one.
    widget_tip = dialog;

    // Only the exact string "big" picks the large label; any other size, the empty default
    // included, uses the normal one.
    findWidget<Text>(dialog, size == "big" ? "gold_shortage_big" : "gold_shortage", file)->setString(text);
    findWidget<ImageView>(dialog, kBoxName, file)->setScale9Enabled(true);

    auto cancel = findWidget<Button>(dialog, "abrogate_button", file);
    auto ok = findWidget<Button>(dialog, "sure_button", file);
    // Weak handles only: the buttons' own listeners hold these, and the buttons live inside the dialog.
    const std::vector<std::weak_ptr<Widget>> buttons{cancel, ok};
    std::weak_ptr<Widget> weakDialog = dialog;

    // The callbacks are captured by copy, since the listener outlives this call. A press passes
    // false for the buttons and a cancelled touch passes true again; a release does not, because
    // the dialog is then being removed.
    cancel->addTouchEventListener([buttons, weakDialog, onCancel](Widget* sender, TouchPhase phase) {
        switch (phase) {
        case TouchPhase::Began:
            setButtonTouchEnabled(buttons, sender, false);
            break;
        case TouchPhase::Ended:
            playKitEffect("ui");
            if (onCancel) onCancel();
            removeUILayer(weakDialog.lock());
            break;
        case TouchPhase::Cancelled:
            setButtonTouchEnabled(buttons, sender, true);
            break;
        case TouchPhase::Moved:
            break;
        }
    });
    ok->addTouchEventListener([buttons, weakDialog, onOk](Widget* sender, TouchPhase phase) {
        // Stands before the switch, so a refused touch does nothing in any phase: no sound, no
        // removal and no onOk. The cancel button has no such test.
        if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::DEFAULT)) return;
        switch (phase) {
        case TouchPhase::Began:
            setButtonTouchEnabled(buttons, sender, false);
            break;
        case TouchPhase::Ended:
            setButtonTouchTime(sender);
            playKitEffect("ui");
            removeUILayer(weakDialog.lock());
            if (onOk) onOk();
            break;
        case TouchPhase::Cancelled:
            setButtonTouchEnabled(buttons, sender, true);
            break;
        case TouchPhase::Moved:
            break;
        }
    });
    // No value means no limit was given and leaves OK as it is, and so does a remaining of 3; only
    // an exact 0 dims it.
    if (remaining && *remaining == 0) ok->setBright(false);

    // With no scene running the dialog is not attached, and as this class holds it only weakly,
    // nothing here keeps it past the return.
    if (running) running->addChild(dialog, kDialogZOrder);
}

engine::ui::WidgetPtr DialogButton::getWidget() {
    return widget_tip.lock();
}

std::string DialogButton::getPanelName() {
    return kBoxName;
}

// More than a getter: it changes the newest dialog before answering. When that dialog has gone, it
// just returns the name.
std::string DialogButton::getClosePanelName() {
    if (auto dialog = widget_tip.lock())
        engine::ui::findWidget<engine::ui::Widget>(dialog, kBoxName, layoutFile())->setTouchEnabled(true);
    return kBackdropName;
}
