/*
 * Shows the result of raising a hero's star: old and new portrait frames, three pairs of values
 * with their gains, and an animated title. showRisingStarInfo stores the details screen and the
 * hero, then initUI builds the layer from them and the values passed in. The details screen is
 * refreshed as the last step of building, not when the pop-up closes. playResultTitle sits outside
 * the class and needs only a title and a holder for the light.
 */
#include "ui/hero/RisingStarLayer.h"

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "base/BaseGenerals.h"
#include "engine/Action.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/anim/Armature.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "ui/hero/GeneralsDetails.h"
#include "util/KitSound.h"
#include "util/NodeFunctions.h"
#include "base/BaseSkillPackage.h"
#include "util/Popup.h"
#include "util/ValueFunctions.h"

namespace {

using engine::ui::findWidget;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::Widget;
using engine::ui::WidgetPtr;

std::string numberText(double v) {
    return std::to_string(static_cast<long long>(mathGetRound(v)));
}

} // namespace

// The title shrinks from double size to 1.4, dips to 0.8 and settles at 1.0, 0.9 seconds in total;
// only then is the light added to the centre of its holder.
void playResultTitle(const WidgetPtr& title, const WidgetPtr& lightHolder) {
    title->setScale(2);
    // The callback runs after the title has settled, when the pop-up may already be closed, so it
    // must not assume that the holder still exists.
    std::weak_ptr<Widget> weakHolder = lightHolder;
    title->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.3f, 1.4f), engine::ScaleTo::create(0.3f, 0.8f), engine::ScaleTo::create(0.3f, 1.0f),
        engine::CallFunc::create([weakHolder] {
            auto holder = weakHolder.lock();
            if (!holder) return;
            loadArmatureJson(getResPathStringUIArmature("shengxingchenggong"));
            engine::ArmaturePtr light = engine::Armature::create("shengxingchenggong");
            if (!light || light->isEmpty()) return;
            setNodeArmatureType(light);
            light->setAnchorPoint({0.5f, 0.5f});
            light->setScale(1.7f);
            light->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
            light->getAnimation().playWithIndex(0, -1, 1);
            holder->addChild(light);
        })));
}

std::shared_ptr<RisingStarLayer> RisingStarLayer::create() {
    return std::make_shared<RisingStarLayer>();
}

std::string RisingStarLayer::getClosePanelName() {
    // Makes the panel take its own touches, so that a tap on it does not count as one on the
    // backdrop named below.
    if (widget_info) findWidget(widget_info, "upgrade_bg_star", kFile)->setTouchEnabled(true);
    return "star_canvas";
}

engine::NodePtr RisingStarLayer::showRisingStarInfo(const std::shared_ptr<GeneralsDetails>& details,
                                                    const std::shared_ptr<BaseGenerals>& hero,
                                                    const RisingStarValues& values) {
    // Both members must be set before initUI, which reads them for the portraits and the final
    // refresh.
    generalsdetails = details;
    basegenerals = hero;
    return initUI(values);
}

engine::NodePtr RisingStarLayer::initUI(const RisingStarValues& v) {
    auto layer = engine::Layer::create();
    widget_info = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::RISINGSTAR);
    if (!widget_info) widget_info = Widget::create();
    layer->addChild(widget_info, 0, 0);
    std::weak_ptr<engine::Node> weakLayer = layer;
    findWidget(widget_info, "OK_down", kFile)->addTouchEventListener([weakLayer](Widget*, engine::TouchPhase phase) {
        if (phase != engine::TouchPhase::Ended) return;
        playKitEffect("ui");
        if (auto l = weakLayer.lock()) setLayerRemove(l);
    });
    playResultTitle(findWidget(widget_info, "success_star", kFile), findWidget(widget_info, "Panel_star_light", kFile));

    // Without a hero or its head picture, both portraits and the old frame keep what the layout
    // gave them; the new frame is set either way.
    if (basegenerals) {
        const std::string head = getResPathStringHeroHead(basegenerals->getIconName());
        if (engine::FileUtils::getInstance().isFileExist(head)) {
            findWidget<ImageView>(widget_info, "L_portrait_star", kFile)->loadTexture(head);
            findWidget<ImageView>(widget_info, "R_portrait_star", kFile)->loadTexture(head);
            findWidget<ImageView>(widget_info, "L_frame_star", kFile)->loadTexture(v.oldFrame);
        }
    }
    findWidget<ImageView>(widget_info, "R_frame_star", kFile)->loadTexture(v.newFrame);

    auto rows = [&](const char* before, const char* after, const char* up, double o, double n) {
        findWidget<Text>(widget_info, before, kFile)->setString(skillValueText(o));
        findWidget<Text>(widget_info, after, kFile)->setString(skillValueText(n));
        // Before and after show the values as they are, while the gain is their difference times
        // the level: from 1.5 to 2 at level 20 gives 0.5 * 20 = 10.
        findWidget<Text>(widget_info, up, kFile)->setString(numberText((n - o) * v.level));
    };
    rows("attbefore_num_star", "attafter_num_star", "att_upnum_star", v.oldAp, v.newAp);
    rows("mana_num_star", "manaafter_num_star", "mana_upnum_star", v.oldDp, v.newDp);
    rows("lift_num_star", "liftafter_num_star", "lift_upnum_star", v.oldHp, v.newHp);
    // At most one panel stays visible, the one numbered like the old star; an old star outside 1
    // to 4 hides all four.
    for (int s = 1; s <= 4; ++s)
        findWidget(widget_info, "Panel_star_plus" + std::to_string(s), kFile)->setVisible(s == v.oldStar);

    // The details screen is held weakly, so the refresh is skipped if it is already gone.
    if (auto details = generalsdetails.lock()) details->updateInfo();
    return layer;
}
