#include "dialog/DialogTip.h"

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "dialog/DialogScene.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"

std::unique_ptr<DialogTip> g_dialogtip;

namespace {
constexpr int kToastZOrder = 100;
constexpr float kShowSeconds = 1.0f;
constexpr float kShowCallBackSeconds = 2.0f;
// Marks a toast's root on the scene, so that the shown toasts can be read back.
constexpr const char* kToastMark = "dialog_tip";
constexpr float kTextMarginX = 25;
constexpr float kTextMarginY = 20;
// The least room between a toast's box and the screen's edges.
constexpr float kScreenMargin = 20;

std::string layoutFile() {
    return std::string(getUiFileName(g_enum_n_ui_file_name_id::PORMPT_BOX_PANEL));
}
} // namespace

std::unique_ptr<DialogTip> DialogTip::create() {
    std::unique_ptr<DialogTip> tip(new DialogTip());
    tip->init();
    return tip;
}

void DialogTip::init() {
    widget_tip_box = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::PORMPT_BOX_PANEL);
    if (!widget_tip_box) widget_tip_box = engine::ui::Layout::create();
}

void DialogTip::clear() {}

engine::ui::WidgetPtr DialogTip::makeToast(const std::string& text) {
    using namespace engine::ui;
    const std::string file = layoutFile();
    WidgetPtr toast = widget_tip_box->clone();
    toast->setUserValue(kToastMark, true);

    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    findWidget<Widget>(toast, "Panel_14", file)->setPosition(visible.width / 2 - 20, visible.height / 2);

    auto box = findWidget<ImageView>(toast, "Image_1", file);
    box->setScale9Enabled(true);
    box->setAnchorPoint({0.5f, 1.0f});
    box->setPositionY(0);

    auto label = findWidget<Text>(toast, "Label_2", file);
    label->setString(text);
    engine::Size textSize = label->getContentSize();
    // A long text wraps: the box grows up to the screen's width less a margin on each side.
    const float widest = visible.width - 2 * kScreenMargin - 2 * kTextMarginX;
    if (textSize.width > widest) {
        label->setTextAreaSize({widest, 0});
        textSize = label->getTextSize();
        label->setTextAreaSize({widest, textSize.height});
    }
    label->setAnchorPoint({0.0f, 1.0f});
    label->setPosition(kTextMarginX, textSize.height + kTextMarginY);

    // The box grows with the text, line breaks included: 25 left and right, 20 above and below.
    box->setContentSize({textSize.width + 2 * kTextMarginX, textSize.height + 2 * kTextMarginY});
    return toast;
}

void DialogTip::setShow(const std::string& text, bool touchFlag) {
    engine::ui::WidgetPtr toast = makeToast(text);
    if (!touchFlag) toast->setTouchEnabled(false);
    toast->runAction(engine::Sequence::create(engine::DelayTime::create(kShowSeconds), engine::RemoveSelf::create()));
    engine::ScenePtr running = getDialogScene();
    scene = running;
    if (running) running->addChild(toast, kToastZOrder);
}

void DialogTip::setShowCallBack(const std::string& text, std::function<void()> fn) {
    engine::ui::WidgetPtr toast = makeToast(text);
    // Removal and call in one step of the toast's own action: a removal with cleanup stops the action, so
    // nothing placed after it in a sequence would run. The call thus happens only while the toast's scene is up.
    std::weak_ptr<engine::ui::Widget> weak = toast;
    toast->runAction(
        engine::Sequence::create(engine::DelayTime::create(kShowCallBackSeconds), engine::CallFunc::create([weak, fn] {
                                     std::function<void()> call = fn;
                                     if (auto t = weak.lock()) t->removeFromParent();
                                     if (call) call();
                                 })));
    engine::ScenePtr running = getDialogScene();
    scene = running;
    if (running) running->addChild(toast, kToastZOrder);
}

std::vector<std::string> DialogTip::shownTexts() {
    std::vector<std::string> texts;
    engine::ScenePtr running = getDialogScene();
    if (!running) return texts;
    for (const engine::NodePtr& child : running->getChildren()) {
        auto toast = engine::nodeCast<engine::ui::Widget>(child);
        if (!toast || !toast->hasUserValue(kToastMark)) continue;
        auto label = engine::nodeCast<engine::ui::Text>(toast->findChildByNameRecursive("Label_2"));
        texts.push_back(label ? label->getString() : std::string());
    }
    return texts;
}
