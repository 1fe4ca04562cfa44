/*
 * Fills the grade-up popup from the before and after values given to create and from the hero as
 * it now stands. showDefaultInfo and showNewSkillInfo each choose a layout, then share
 * updateDefaultInfo, which builds the layer and hands it back with an onClose function. OK runs
 * onClose itself; any other way of closing has to run the returned copy, or the slots and the
 * details screen stay as they were. s_file must name the layout before the first lookup, since
 * each findWidget call here passes it.
 */
#include "ui/hero/AdvancedUpgrade.h"

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "base/BaseGenerals.h"
#include "base/BaseSkill.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerWeapon.h"
#include "ui/hero/GeneralsDetails.h"
#include "ui/hero/RisingStarLayer.h"
#include "util/KitSound.h"
#include "util/Popup.h"
#include "util/ValueFunctions.h"

namespace {

using engine::ui::findWidget;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::Widget;
using engine::ui::WidgetPtr;

} // namespace

std::shared_ptr<AdvancedUpgrade> AdvancedUpgrade::create(const engine::Json& reply, const AdvancedValues& values) {
    auto popup = std::make_shared<AdvancedUpgrade>();
    popup->data = reply;
    popup->values = values;
    return popup;
}

std::string AdvancedUpgrade::getClosePanelName() {
    // Touch is turned on for the inner panel before the canvas behind it is named as the closing
    // area, so that a tap on the panel is the panel's own.
    if (widget_info) findWidget(widget_info, "upgrade_bg_rank", s_file)->setTouchEnabled(true);
    return "rank_canvas";
}

AdvancedUpgrade::Shown AdvancedUpgrade::showDefaultInfo(const std::shared_ptr<GeneralsDetails>& details,
                                                        const std::shared_ptr<BaseGenerals>& hero) {
    s_file = kPlainFile;
    WidgetPtr widget = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::ADVANCED);
    // An empty widget stands in for a layout that fails to load, so the code below has a non-null
    // root.
    return updateDefaultInfo(widget ? widget : Widget::create(), details, hero);
}

AdvancedUpgrade::Shown AdvancedUpgrade::showNewSkillInfo(const std::shared_ptr<GeneralsDetails>& details,
                                                         const std::shared_ptr<BaseGenerals>& hero) {
    s_file = kNewSkillFile;
    WidgetPtr widget = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::ADVANCED_NEW_SKILL);
    Shown shown = updateDefaultInfo(widget ? widget : Widget::create(), details, hero);
    // Has to follow updateDefaultInfo, which sets the widget_info that the skill lookups search.
    if (hero) updateNewSkillInfo(*hero);
    return shown;
}

AdvancedUpgrade::Shown AdvancedUpgrade::updateDefaultInfo(const WidgetPtr& widget,
                                                          const std::shared_ptr<GeneralsDetails>& details,
                                                          const std::shared_ptr<BaseGenerals>& hero) {
    widget_info = widget;
    auto layer = engine::Layer::create();
    layer->addChild(widget, 12, 0);

    // The details screen is held weakly because it may close first; the hero is held strongly so
    // that its slots are reset even then.
    std::weak_ptr<GeneralsDetails> weakDetails = details;
    std::shared_ptr<BaseGenerals> shownHero = hero;
    // No slot of the new grade may count as worn: the pieces worn before are used up.
    std::function<void()> onClose = [weakDetails, shownHero] {
        // The reset precedes updateInfo, so the screen redraws from the cleared slots.
        if (shownHero && g_managerweapon) g_managerweapon->resetEquitmentState(*shownHero);
        if (auto d = weakDetails.lock()) d->updateInfo();
    };
    // Weak because the layer owns the button that owns the listener.
    std::weak_ptr<engine::Node> weakLayer = layer;
    findWidget(widget, "OK_down_rank", s_file)
        ->addTouchEventListener([weakLayer, weakDetails, onClose](Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            playKitEffect("ui");
            // Runs before the layer goes and before the guide moves on, so the next guide step
            // meets a refreshed details screen.
            onClose();
            if (auto l = weakLayer.lock()) setLayerRemove(l);
            auto d = weakDetails.lock();
            if (g_managerguide) g_managerguide->nextGuideStep(d ? d->getScene().get() : nullptr);
        });
    playResultTitle(findWidget(widget, "rank_up", s_file), findWidget(widget, "Panel_rank_up", s_file));

    // The old frame comes from the saved values because the hero already has its new grade; the
    // right-hand frame below is worked out from the hero.
    findWidget<ImageView>(widget, "L_frame_rank", s_file)->loadTexture(values.oldFrame);
    if (hero) {
        const std::string head = getResPathStringHeroHead(hero->getIconName());
        // Without the head file both portraits keep the picture from the layout.
        if (engine::FileUtils::getInstance().isFileExist(head)) {
            findWidget<ImageView>(widget, "L_portrait_rank", s_file)->loadTexture(head);
            findWidget<ImageView>(widget, "R_portrait_rank", s_file)->loadTexture(head);
        }
        findWidget<ImageView>(widget, "R_frame_rank", s_file)->loadTexture(getResPathGeneralsAvatarBottomFrame(*hero));
        // Both sides take the same element and weapon pictures, so the comparison lies in the
        // frames and the numbers.
        for (const char* name : {"L_attribute_rank", "R_attribute_rank"})
            findWidget<ImageView>(widget, name, s_file)->loadTexture(getResPathStringHeroNatureType(*hero));
        for (const char* name : {"L_category_sword_rank", "R_category_sword_rank"})
            findWidget<ImageView>(widget, name, s_file)->loadTexture(getResPathStringHeroWeaponIconType(*hero));
    }
    // HP is a double and is rounded before the cast, which alone would cut 1234.6 down to 1234
    // rather than 1235. Power is already whole.
    auto whole = [](double v) { return std::to_string(static_cast<long long>(mathGetRound(v))); };
    findWidget<Text>(widget, "HP_num_rank", s_file)->setString(whole(values.oldHp));
    findWidget<Text>(widget, "HPafter_num_rank", s_file)->setString(whole(values.newHp));
    findWidget<Text>(widget, "fighting_num_rank", s_file)->setString(std::to_string(values.oldPower));
    findWidget<Text>(widget, "fightingafter_num_rank", s_file)->setString(std::to_string(values.newPower));
    return {layer, onClose};
}

void AdvancedUpgrade::updateNewSkillInfo(const BaseGenerals& hero) {
    // An index of 0 or less means that this grade opens no skill, and the lookup is then skipped.
    const int index = BaseGenerals::getRankTypeOpenNewSkill(hero.getRankType());
    auto icon = findWidget<ImageView>(widget_info, "skill_icon_rank", s_file);
    auto name = findWidget<Text>(widget_info, "new_skill_rank", s_file);
    auto text = findWidget<Text>(widget_info, "skill_explain_rank_01", s_file);
    std::shared_ptr<BaseSkill> skill = index > 0 ? hero.getBaseSkillByIndex(index) : nullptr;
    // All three widgets are hidden together, so no sample icon or text from the layout shows when
    // there is no skill.
    if (!skill) {
        icon->setVisible(false);
        name->setVisible(false);
        text->setVisible(false);
        return;
    }
    icon->loadTexture(getResPathStringSkillIcon(skill->getIcon()));
    name->setString(skill->getName());
    // Without the weapon manager the skill's own description takes the place of the text for its
    // level.
    text->setString(g_managerweapon ? g_managerweapon->getBaseskillLevelInfoByBaseskill(skill->getLevel(), *skill, 0)
                                    : skill->getDesc1());
}
