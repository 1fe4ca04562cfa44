/*
 * Drives the skill upgrade popup from opening to the server's answer. create builds the layer,
 * showInfo binds it to a hero and wires the touches, and flushInfo then fills in one slot and
 * remembers its number and price for the upgrade button. A per-frame step keeps the countdown, the
 * points and the button's look current. An upgrade runs one local test before the request goes
 * out; the reply is written into the shared user and hero data first, and the widgets are redrawn
 * from that data. create has to come before showInfo, which uses up the layer create made.
 */
#include "ui/hero/SkillUpgrade.h"

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "UserData.h"
#include "base/BaseGenerals.h"
#include "base/BaseSkill.h"
#include "base/BaseTask.h"
#include "dialog/DialogTip.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "platform/NativeUtil.h"
#include "ui/hero/GeneralsDetails.h"
#include "ui/hero/GeneralsDetailsData.h"
#include "util/KitSound.h"
#include "util/TextEffects.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {

using engine::ui::findWidget;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::Widget;
using engine::ui::WidgetPtr;

constexpr const char* kNotOpenYet = "该功能还未开放。";
constexpr const char* kBusy = "升级中";
constexpr const char* kFrameKey = "skill_up_frame";

// An empty text shows nothing, so callers can pass a reason that may be blank without testing it
// first.
void toast(const std::string& text) {
    if (g_dialogtip && !text.empty()) g_dialogtip->setShow(text);
}

// The native helper does the greying when there is one; the node's own grey flag is the fallback.
void setGray(engine::Node* node) {
    if (!node) return;
    if (g_nativeutil)
        g_nativeutil->setNodeGray(node);
    else
        node->setGrey(true);
}

void guideStep(engine::Node* root, const SceneValue& data = {}) {
    if (g_managerguide) g_managerguide->nextGuideStep(root, data);
}

} // namespace

// The first failing test decides the code, so a player with neither points nor gold gets NO_POINT,
// and a closed slot reports CLOSED before its level is looked at. flushInfo, frame and onUpgrade
// share this test, which keeps the button's look and the actual refusal in agreement.
int SkillUpgrade::isSkillLevelUp(const BaseGenerals& hero, int slot, long long cost) {
    if (!hero.isSkillOpen(slot)) return CLOSED;
    if (!hero.isSkillLevelUp(slot)) return AT_CAP;
    if (UserData::getInstance().getUserSkillPoint() < 1) return NO_POINT;
    if (!ManagerUserData::getInstance().isGoldEnough(cost)) return NO_GOLD;
    return OK;
}

long long SkillUpgrade::costOf(const BaseGenerals& hero, int slot) {
    std::shared_ptr<BaseSkill> skill = hero.getBaseSkillByIndex(slot);
    return skill && g_managerweapon ? g_managerweapon->getUpSkillGoldByBaseskill(slot, *skill) : 0;
}

std::string SkillUpgrade::countdownText(long long seconds) {
    const auto [m, s] = getTimeStringWithMinuteSecond(seconds);
    return m + ":" + s;
}

// The popup's layer and widget members are weak, so t_made_layer must own the new layer until
// showInfo passes it on; without it the layer would die when create returns. The layer in turn
// owns the root as its child.
std::shared_ptr<SkillUpgrade> SkillUpgrade::create() {
    auto popup = std::make_shared<SkillUpgrade>();
    auto l = engine::Layer::create();
    popup->layer = l;
    popup->t_made_layer = l;
    WidgetPtr root = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::SKILLUPGRADING);
    // An empty widget stands in when the layout can't be loaded, so the steps below still have a
    // root to work on.
    if (!root) root = Widget::create();
    root->setTouchEnabled(true);
    popup->widget = root;
    l->addChild(root, 0, 0);
    return popup;
}

WidgetPtr SkillUpgrade::w(const std::string& name) const {
    return findWidget(widget.lock(), name, kFile);
}

// Asking for the name has a side effect: it also makes the popup's own panel, the one getPanelName
// names, touchable.
std::string SkillUpgrade::getClosePanelName() {
    w("Skill_points_table")->setTouchEnabled(true);
    return "canvas_skill";
}

// Works once per popup: the layer is moved out of t_made_layer, so a second call finds it null and
// returns null. The caller receives the owning pointer and must attach the layer or it is
// destroyed.
engine::NodePtr SkillUpgrade::showInfo(const std::shared_ptr<GeneralsDetails>& screen,
                                       const std::shared_ptr<BaseGenerals>& who, int slot) {
    details = screen;
    hero = who;
    n_index = slot;
    engine::NodePtr l = std::move(t_made_layer);
    WidgetPtr root = widget.lock();
    // Without a hero or root the bare layer still goes back to the caller, unwired and with no
    // frame step scheduled.
    if (!l || !root || !hero) return l;
    if (auto caption = findWidget<Text>(root, "Label_40", kFile)) setStrokeText(caption.get(), {24, 10, 1});

    // The handlers hold the popup; it holds its layer weakly, so it ends with the layer.
    auto self = shared_from_this();
    // An interval of 0 runs the step every frame.
    l->schedule([self](float) { self->frame(); }, 0, kFrameKey);
    for (int i = 1; i <= g_n_max_skill_length; ++i) {
        const std::string n = std::to_string(i);
        w("Shadow_sk0" + n)->setVisible(false);
        w("skill_red_rightsk0" + n)->setVisible(false);
        auto icon = findWidget<ImageView>(root, "icon_skill" + n + "_sk", kFile);
        // The tag carries the slot number, counted from 1, to the touch handler, which reads it
        // back from the sender.
        icon->setTag(i);
        if (std::shared_ptr<BaseSkill> skill = hero->getBaseSkillByIndex(i))
            icon->loadTexture(getResPathStringSkillIcon(skill->getIcon()));
        // The flag is cleared before closed slots are greyed; the other way round would undo the
        // greying.
        icon->setGrey(false);
        if (!hero->isSkillOpen(i)) setGray(icon.get());
        icon->setTouchEnabled(true);
        icon->addTouchEventListener([self](Widget* sender, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            playKitEffect("ui");
            const int tapped = sender->getTag();
            // The player chose this slot, so a closed one may explain itself. flushInfo sets
            // n_shown_slot but not n_index, which is why the handler sets n_index itself for the
            // frame step.
            self->flushInfo(tapped, true);
            self->n_index = tapped;
            if (g_managerguide && g_managerguide->isGuideDoing()) g_managerguide->removeArrow(self->layer.lock().get());
        });
    }
    w("Button_buy_SK")->addTouchEventListener([](Widget*, engine::TouchPhase phase) {
        if (phase != engine::TouchPhase::Ended) return;
        playKitEffect("ui");
        toast(kNotOpenYet);
    });
    w("no_button_sk")->addTouchEventListener([self](Widget*, engine::TouchPhase phase) {
        if (phase != engine::TouchPhase::Ended) return;
        playKitEffect("ui");
        // This strong reference keeps the layer alive through the handler.
        engine::NodePtr popupLayer = self->layer.lock();
        auto data = std::make_shared<GeneralsDetailsData>();
        data->hero = self->hero;
        // The guide step needs the parent of the popup's layer, so it has to run before the layer
        // is removed.
        guideStep(popupLayer ? popupLayer->getParent() : nullptr, data);
        if (popupLayer) setLayerRemove(popupLayer);
    });
    w("skill_up_Button")->addTouchEventListener([self](Widget* sender, engine::TouchPhase phase) {
        // The guard stands before the phase test, so it is asked at each phase the listener
        // receives, not just at the release.
        if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::HTTP, kBusy)) return;
        if (phase != engine::TouchPhase::Ended) return;
        self->onUpgrade(sender);
    });
    flushInfo(slot, true);
    updateSkillFullText();
    return l;
}

// The one place that fills in a slot. A missing skill is shown with an empty name, level 0 and
// cost 0 and not treated as an error.
void SkillUpgrade::flushInfo(int slot, bool toastClosed) {
    WidgetPtr root = widget.lock();
    if (!root || !hero) return;
    const BaseGenerals& h = *hero;
    std::shared_ptr<BaseSkill> skill = h.getBaseSkillByIndex(slot);
    const long long cost = costOf(h, slot);
    const int code = isSkillLevelUp(h, slot, cost);
    findWidget<Text>(root, "points_num_Sk", kFile)->setString(std::to_string(UserData::getInstance().getUserSkillPoint()));
    findWidget<Text>(root, "name_skill", kFile)->setString(skill ? skill->getName() : "");
    findWidget<Text>(root, "LV_num_skill", kFile)->setString(std::to_string(skill ? skill->getLevel() : 0));
    findWidget<Text>(root, "coin", kFile)->setString(std::to_string(cost));
    std::string now, next;
    // For a skill at level 4 this is the text of level 4, and the next text below is that of level
    // 5. A closed or capped slot has no next level to offer, so the reason takes that place;
    // lacking points or gold still shows the next level.
    if (skill && g_managerweapon) now = g_managerweapon->getBaseskillLevelInfoByBaseskill(skill->getLevel(), *skill, 0);
    if (code == CLOSED)
        next = h.getSkillNoOpenText(slot);
    else if (code == AT_CAP)
        next = kCapped;
    else if (skill && g_managerweapon)
        next = g_managerweapon->getBaseskillLevelInfoByBaseskill(skill->getLevel() + 1, *skill, 0);
    findWidget<Text>(root, "skill_explain_sk", kFile)->setString(now);
    findWidget<Text>(root, "next_level_explainsk", kFile)->setString(next);
    // onUpgrade works from these two values, so it asks for the slot and the price the player was
    // looking at.
    n_shown_slot = slot;
    n_cost = cost;
    if (code == CLOSED && toastClosed) toast(h.getSkillNoOpenText(slot));
    // The dimmed look is no gate by itself: onUpgrade runs the test again and names the reason.
    w("skill_up_Button")->setBright(code == OK);
    for (int i = 1; i <= g_n_max_skill_length; ++i)
        w("skill_red_rightsk0" + std::to_string(i))->setVisible(i == slot);
}

// The word for full and the countdown swap places: with full points there is no next point to wait
// for.
void SkillUpgrade::updateSkillFullText() {
    const bool full = UserData::getInstance().getUserSkillPoint() == g_n_user_skill_point_max;
    w("points_full_wordSK")->setVisible(full);
    w("time_skill")->setVisible(!full);
}

// Points and gold can change while the popup is open, so the count and the button are worked out
// afresh here instead of waiting for a tap.
void SkillUpgrade::frame() {
    if (g_load_update_pause || !hero || widget.expired()) return;
    const long long left = ManagerUserData::getInstance().getSkillPointLeftTime();
    findWidget<Text>(widget.lock(), "time_skill", kFile)->setString(countdownText(left));
    // The re-show is the clock's, not the player's: a closed slot stays quiet.
    if (left == 0) flushInfo(n_index, false);
    findWidget<Text>(widget.lock(), "points_num_Sk", kFile)
        ->setString(std::to_string(UserData::getInstance().getUserSkillPoint()));
    updateSkillFullText();
    w("skill_up_Button")->setBright(isSkillLevelUp(*hero, n_index, costOf(*hero, n_index)) == OK);
}

// The touch time set at the start marks the button as busy. Each early return resets it, and
// otherwise the reply does, on success and on failure alike; a new exit must do the same.
void SkillUpgrade::onUpgrade(Widget* button) {
    if (g_managerguide && g_managerguide->isGuideDoing()) g_managerguide->removeArrow(layer.lock().get());
    playKitEffect("ui");
    setButtonTouchTime(button);
    if (!hero) {
        resetButtonTouchTime(button);
        return;
    }
    const int slot = n_shown_slot;
    // Taken before the request because the reply may raise the skill's level, after which costOf
    // would give the price of the following level.
    const long long cost = n_cost;
    switch (isSkillLevelUp(*hero, slot, cost)) {
    case CLOSED:
        toast(hero->getSkillNoOpenText(slot));
        resetButtonTouchTime(button);
        return;
    case AT_CAP:
        toast(kCapped);
        resetButtonTouchTime(button);
        return;
    case NO_POINT:
        toast(kNoPoint);
        resetButtonTouchTime(button);
        return;
    case NO_GOLD:
        toast(kNoGold);
        resetButtonTouchTime(button);
        return;
    default:
        break;
    }
    const int heroId = hero->getId();
    // The request holds popup and button weakly, so a pending reply doesn't keep a closed popup
    // alive.
    std::weak_ptr<SkillUpgrade> weak = weak_from_this();
    std::weak_ptr<Widget> weakButton = std::static_pointer_cast<Widget>(button->shared_from_this());
    sendHttpJson(g_enum_http_api_id::UP_HERO_SKILL, engine::Json{{"heroid", heroId}, {"skill_no", slot}},
                 [weak, weakButton, heroId, cost](bool ok, const engine::Json& reply) {
                     auto b = weakButton.lock();
                     if (!ok) {
                         // The server's skill points and gold may differ from ours: a new login realigns both.
                         httpLogicGameError(kFailed);
                         if (b) resetButtonTouchTime(b.get());
                         return;
                     }
                     // The data model changes whether or not the popup is still up.
                     if (g_managertask) g_managertask->addTaskValueByType(g_enum_n_task_type::SKILL_UP, 1);
                     const engine::Json* record = jsonMember(reply, "hero");
                     // The default -1 makes a record without an id fail the match, so another
                     // hero's data is not applied to this one.
                     if (record && record->is_object() && initJsonField<int>(*record, "heroid", -1) == heroId) {
                         if (g_managerweapon) g_managerweapon->updataGeneralsInfoByNetData(*record, true);
                     } else {
                         engine::logInfo("upHeroSkill: the reply carries no record of hero %d; the hero is kept",
                                         heroId);
                     }
                     UserData& user = UserData::getInstance();
                     // The server's gold total wins when it is sent; otherwise the price seen at
                     // the tap is subtracted locally.
                     if (const engine::Json* gold = jsonMember(reply, "new_gold"); gold && gold->is_number())
                         user.setUserGold(initJsonData<long long>(*gold, 0));
                     else
                         ManagerUserData::getInstance().reduceUserGold(cost);
                     ManagerUserData::getInstance().resetUserTime(jsonMember(reply, "skillpointRecover"));
                     auto self = weak.lock();
                     // The data is up to date by now, so the redraw shows the new level, price and
                     // points. It uses n_shown_slot and not the slot sent, as the player may have
                     // tapped another icon while waiting.
                     if (self && !self->widget.expired()) {
                         self->flushInfo(self->n_shown_slot, false);
                         if (auto d = self->details.lock()) d->updateInfo();
                         self->updateSkillFullText();
                     } else if (self) {
                         if (auto d = self->details.lock()) d->updateInfo();
                     }
                     if (b) resetButtonTouchTime(b.get());
                 });
}
