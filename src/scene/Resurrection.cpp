/*
 * Runs the offer to revive a fallen team, and the revive that follows. showInfo fixes the payment
 * and starts the countdown. Giving up, running out of time or a failed request then ends in
 * startDefeat, while a successful reply ends in heroSingleResuretionLogic, which
 * setSkillResurrection enters directly. isTouchDown and defeatStarted decide which outcome wins
 * when several compete. The battle is held weakly, so a reply that arrives after it is gone
 * changes nothing in it.
 */
#include "scene/Resurrection.h"

#include <algorithm>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "game/SkillSystem.h"
#include "game/SkillTriggerState.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerUserData.h"
#include "util/KitSound.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {
using engine::ui::findWidget;
using engine::ui::Widget;

constexpr const char* kLayout = "resurrection_1.json";
constexpr const char* kCountdownKey = "reviveCountdown";
constexpr const char* kVoucherIcon = "res/ui/fuhuoshi_icon1.png";
constexpr const char* kIngotIcon = "res/ui/REWARD_TYPE_5.png";
constexpr engine::Color4B kLastSecondsColour{209, 21, 25, 255};
// The comparison in tick is inclusive, so 5, 4, 3, 2, 1 and 0 are drawn in this colour.
constexpr int kRedFrom = 5;

// One offer is open at a time: the countdown's entry belongs to the module, and a new
// offer's countdown replaces the last one's.
const void* countdownTarget() {
    // Only the address matters: together with kCountdownKey it identifies the scheduler entry, so
    // the value is never read.
    static const char target = 0;
    return &target;
}

engine::Scheduler& scheduler() {
    return engine::Director::getInstance().getScheduler();
}

// Handles both label classes; a null node or one of another class fails both casts and is left
// alone.
void setLabel(const engine::NodePtr& node, const std::string& text) {
    if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(node))
        t->setString(text);
    else if (auto a = std::dynamic_pointer_cast<engine::ui::TextAtlas>(node))
        a->setString(text);
}

void greyOut(const engine::ui::WidgetPtr& button) {
    if (!button) return;
    button->setBright(false);
    button->setTouchEnabled(false);
}
} // namespace

std::shared_ptr<Resurrection> Resurrection::create() {
    return std::make_shared<Resurrection>();
}

// The result points into the vector passed in, so it is valid only while that vector is unchanged.
const HeroReviveRow* Resurrection::priceRow(const std::vector<HeroReviveRow>& rows, int reviveNumber) {
    if (rows.empty()) return nullptr;
    // A table shorter than the priced revives prices the rest by its last row.
    const int n = std::clamp(reviveNumber, 1, kLastPricedRevive);
    // With 4 rows, revive 7 becomes min(7, 4) - 1 = index 3, and revive 0 is first raised to 1 and
    // gives index 0.
    return &rows[size_t(std::min<int>(n, int(rows.size())) - 1)];
}

// Must be called on an object owned by a shared_ptr, since the listeners and the countdown reach
// it through weak_from_this. Every flag is reset first, so one object can serve a later offer.
engine::NodePtr Resurrection::showInfo(SkillSystem* skills, long long gold, long long chests,
                                       std::function<void()> defeat, const ResurrectionParameter& param,
                                       std::weak_ptr<ReviveHost> host) {
    // The rows are kept in the object so that the reply charges from the same table the offer was
    // priced from.
    prices = UserData::getInstance().getHeroReviveData();
    skillSystem = skills;
    defeatCallback = std::move(defeat);
    parameter = param;
    battle = std::move(host);
    isTouchDown = false;
    b_skill = false;
    defeatStarted = false;
    opened = true;
    revived = false;
    payment = REVIVE_TYPE_NONE;
    auto h = battle.lock();
    // The host's counter starts at 1, so it is already the number of the next paid revive; 12 is
    // capped to 10. setUpPrice reads this, so it has to be set before that call.
    reviveNumber = std::min(h ? h->heroReviveTimes() : 1, kLastPricedRevive);

    layer = engine::Layer::create();
    widget = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::RESURRECTION_INGO);
    if (!widget) {
        engine::logInfo("%s", "ERRORS: resurrection_1.json could not be loaded");
        widget = Widget::create();
    }
    layer->addChild(widget, 0, 0);
    setUpPrice(gold, chests);
    if (h) h->restartMonsterActions();
    startCountdown();
    return layer;
}

void Resurrection::setUpPrice(long long gold, long long chests) {
    giveUpButton = findWidget<engine::ui::Button>(widget, "the_countdown_give_up", kLayout);
    reviveButton = findWidget<engine::ui::Button>(widget, "the_countdown_resurrection", kLayout);
    findWidget<engine::ui::Text>(widget, "the_countdown_number2_1", kLayout)->setString(std::to_string(std::max(0LL, gold)));
    findWidget<engine::ui::Text>(widget, "the_countdown_number2_2", kLayout)
        ->setString(std::to_string(std::max(0LL, chests)));

    std::weak_ptr<Resurrection> self = weak_from_this();
    // Captured weakly because this object owns the widget tree that holds the listener; a strong
    // pointer would form a cycle and neither would be freed.
    giveUpButton->addTouchEventListener([self](Widget* b, engine::TouchPhase phase) {
        if (phase != engine::TouchPhase::Began || !isButtonTouch(b, g_enum_n_node_touch_enable_type::DEFAULT)) return;
        if (auto s = self.lock()) s->onGiveUp(b);
    });
    reviveButton->addTouchEventListener([self](Widget* b, engine::TouchPhase phase) {
        if (phase != engine::TouchPhase::Began || !isButtonTouch(b, g_enum_n_node_touch_enable_type::DEFAULT)) return;
        if (auto s = self.lock()) s->onRevive(b);
    });

    auto icon = findWidget<engine::ui::ImageView>(widget, "yuanbao", kLayout);
    const HeroReviveRow* row = priceRow(prices, reviveNumber);
    const long long vouchers = g_managergood ? g_managergood->getHoldBaseGoogNumById(REVIVE_PROT_ID) : 0;
    const long long ingots = g_manageruserdata ? g_manageruserdata->getUserData().getUserRmb() : 0;
    // Stays at the ingots held when nothing can be paid. For a price of 2 vouchers or 50 ingots,
    // holding 1 voucher and 80 ingots selects ingots and shows 50; with 30 ingots payment remains
    // REVIVE_TYPE_NONE and 30 is shown.
    long long shown = ingots;
    if (!row) {
        // Without a price there is nothing to pay: only give up and the countdown remain.
        icon->loadTexture(kIngotIcon);
        greyOut(reviveButton);
    } else if (row->resure_num <= vouchers) {
        payment = REVIVE_TYPE_VOL;
        shown = row->resure_num;
        icon->loadTexture(kVoucherIcon);
    } else if (row->money_num <= ingots) {
        payment = REVIVE_TYPE_INGOT;
        shown = row->money_num;
        icon->loadTexture(kIngotIcon);
    } else {
        icon->loadTexture(kIngotIcon);
        greyOut(reviveButton);
    }
    for (int i = 0; i <= 4; ++i)
        findWidget<engine::ui::Text>(widget, "number_" + std::to_string(i), kLayout)->setString(std::to_string(shown));
}

void Resurrection::startCountdown() {
    count = kCountdownSeconds;
    findWidget<engine::ui::Text>(widget, "the_countdown_number", kLayout)->setString(std::to_string(count));
    std::weak_ptr<Resurrection> self = weak_from_this();
    // The entry does not keep the offer alive: once the object is gone, its ticks do nothing.
    scheduler().schedule(
        [self](float) {
            if (auto s = self.lock()) s->tick();
        },
        countdownTarget(), 1.0f, false, kCountdownKey);
}

bool Resurrection::isCountdownRunning() const {
    return scheduler().isScheduled(kCountdownKey, countdownTarget());
}

void Resurrection::tick() {
    // A paused second is not counted, so the offer resumes with the same number.
    if (g_load_update_pause) return;
    --count;
    // At 0 a revive is refused but giving up still works. The defeat comes one tick later: the
    // 20th tick shows 0 and the 21st reaches -1.
    if (count == 0) isTouchDown = true;
    if (count < 0) {
        stopCountdown();
        closeOffer();
        startDefeat();
        return;
    }
    auto label = findWidget<engine::ui::Text>(widget, "the_countdown_number", kLayout);
    if (count <= kRedFrom) label->setTextColor(kLastSecondsColour);
    label->setString(std::to_string(count));
}

void Resurrection::stopCountdown() {
    scheduler().unschedule(kCountdownKey, countdownTarget());
}

// The layer pointer is kept, as a paid revive runs this twice: on the press and again in
// heroSingleResuretionLogic.
void Resurrection::closeOffer() {
    if (layer) {
        layer->setVisible(false);
        layer->removeFromParent();
    }
}

void Resurrection::startDefeat() {
    // The team's fall ends in one defeat, whichever of give up, the countdown and a refused revive comes first.
    if (defeatStarted) return;
    // Set before the callback, so that a call coming back in from it stops at the check above.
    defeatStarted = true;
    if (defeatCallback) defeatCallback();
}

void Resurrection::onGiveUp(Widget* button) {
    if (defeatStarted) return;
    if (reviveButton) reviveButton->setTouchEnabled(false);
    setButtonTouchTime(button);
    playKitEffect("ui");
    engine::Director::getInstance().setTimeScale(1);
    stopCountdown();
    // Giving up puts the counter back to its value before any paid revive.
    if (auto h = battle.lock()) h->setHeroReviveTimes(1);
    closeOffer();
    startDefeat();
}

void Resurrection::onRevive(Widget* button) {
    if (isTouchDown || defeatStarted || payment == REVIVE_TYPE_NONE) return;
    isTouchDown = true; // one request per offer
    // Giving up is blocked while the request is out, otherwise a defeat could start before a
    // successful reply.
    if (giveUpButton) giveUpButton->setTouchEnabled(false);
    playKitEffect("ui");
    setButtonTouchTime(button);
    stopCountdown();
    closeOffer();
    // A strong pointer, unlike in the button listeners: the offer has to live until the reply,
    // because a failed one must still start the defeat.
    std::shared_ptr<Resurrection> self = shared_from_this();
    sendHttpJson(g_enum_http_api_id::HERO_REVIVFE,
                 engine::Json{{"battleId", parameter.info.battleid},
                              {"token", parameter.info.token},
                              {"userId", parameter.info.userid},
                              {"resure", payment}},
                 [self](bool ok, const engine::Json& reply) { self->onReviveReply(ok, reply); });
}

void Resurrection::onReviveReply(bool ok, const engine::Json& reply) {
    if (!ok) {
        setHttpTip(jsonMember(reply, "msg"));
        // With the offer closed and the controls, the pause button and the clock off, the toast alone
        // would leave a battle that never ends.
        startDefeat();
        return;
    }
    if (battle.expired()) return; // the battle was left while the request was out
    // The local balance is reduced only after the server accepts, using the revive number fixed
    // when the offer opened.
    const HeroReviveRow* row = priceRow(prices, reviveNumber);
    if (row && payment == REVIVE_TYPE_VOL && g_managergood)
        g_managergood->reduceHoldBaseGoogNumById(REVIVE_PROT_ID, row->resure_num);
    else if (row && payment == REVIVE_TYPE_INGOT && g_manageruserdata)
        g_manageruserdata->reduceUserRmb(row->money_num);
    b_skill = false;
    heroSingleResuretionLogic();
}

// Leaves the offer's payment, countdown and defeat flag untouched; b_skill alone steers the shared
// revive past the paid steps.
void Resurrection::setSkillResurrection(SkillSystem* skills, const ResurrectionParameter& param,
                                        std::weak_ptr<ReviveHost> host) {
    b_skill = true;
    skillSystem = skills;
    parameter = param;
    battle = std::move(host);
    heroSingleResuretionLogic();
}

// Both kinds of revive reset the battle state and bring the fielded hero back on stage. Only a
// paid one also raises the counters, revives every occupied slot, clears buffs and resets the
// skill packages.
void Resurrection::heroSingleResuretionLogic() {
    auto h = battle.lock();
    if (!h) return;
    const bool paid = !b_skill;
    // Set only once the battle is known to exist; from here isOpenForThisFall answers false.
    revived = true;
    if (paid) {
        // Whatever runs the revive, the offer's countdown must not start a defeat after it.
        stopCountdown();
        closeOffer();
    }
    h->giveActorReviveParam(parameter, parameter.iType);
    h->moveMonsterOnForRevive(parameter.iType);
    if (parameter.pauseFun) parameter.pauseFun(true);
    h->clearEnemyStartDead();
    if (paid) {
        // The first paid revive takes the hero counter from 1 to 2 and sets the scene's count to
        // 1.
        const int times = h->heroReviveTimes() + 1;
        h->setHeroReviveTimes(times);
        h->setSceneReviveTimes(times - 1);
    }
    h->clearFallMarks();
    setLabel(parameter.timerui.lock(), parameter.time.min + ":" + parameter.time.second);
    h->startReviveState(parameter.maxhp);
    if (paid) {
        // Slots start at 1, so 0 means none found yet. Slots 3, 1, 2 give 3, then 1, then 1, and
        // the hero in slot 1 is fielded. This must come before the stage and HP calls below, which
        // work on the fielded slot.
        int lowest = 0;
        for (int slot : h->heroSlots()) {
            h->reviveSlot(slot);
            if (lowest == 0 || slot < lowest) lowest = slot;
        }
        if (lowest != 0) h->setFieldedSlot(lowest);
    }
    h->putFieldedHeroOnStage();
    h->resumeMusic();
    h->showFieldedHp();
    if (paid) h->removeReviveClearedBuffs();
    if (skillSystem) {
        // The RESURRECTION state covers the skill time and package resets; BUFF replaces it only
        // after both are done.
        skillSystem->setSkillTriggerState(g_enum_n_skill_trigger_state::RESURRECTION);
        skillSystem->resetSkillTime();
    }
    if (paid) h->resetSkillPackages();
    if (skillSystem) skillSystem->setSkillTriggerState(g_enum_n_skill_trigger_state::BUFF);
    h->setEnemyAi(false);
}
