/*
 * Carries a lucky draw from the closed chest to the last award shown. showGoodsInfo builds the
 * popup; a tap on the chest sends the request, applyDrawReply books the whole reply at once, and
 * the awards are then revealed one by one, the end of each flight starting the next. state_ goes
 * from Waiting through Drawing and Revealing to Done, or to Closed, and delayed callbacks consult
 * it before they draw. Booking is a static step fed by arguments, so it does not depend on the
 * popup still being there. Drawing again closes this popup and has the mall open a new one.
 */
#include "ui/mall/LuckDrawLayer.h"

#include <algorithm>
#include <string>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "UserData.h"
#include "base/BaseGenerals.h"
#include "base/BaseGood.h"
#include "base/BaseTask.h"
#include "dialog/DialogButton.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/anim/Armature.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "sound/Sound.h"
#include "ui/home/HomeHooks.h"
#include "ui/mall/LuckDrawGenerls.h"
#include "ui/mall/Mall.h"
#include "util/IconFunctions.h"
#include "util/KitSound.h"
#include "util/NodeFunctions.h"
#include "util/Popup.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {

using engine::Json;
using engine::TouchPhase;
using engine::ui::Text;
using engine::ui::Widget;
using engine::ui::WidgetPtr;

constexpr long long kHeldMax = 999;
constexpr const char* kMovement = "Animation1";
// These two names must match frame events inside the animations: the first lights the glow behind
// the opened chest, the second brings up the hero card.
constexpr const char* kOpenEvent = "gacha_open";
constexpr const char* kBurstEvent = "baozha";
constexpr const char* kVeil = "mengbai.png";
constexpr int kVeilZ = 100;
// Where an award begins its flight, scaled to nothing; fly brings it down to its slot.
constexpr float kHighX = 320, kHighY = 1000;
constexpr float kFlight = 0.2f;
// An award lands this far above its name label.
constexpr float kRise = 70;
constexpr float kCaptionPop = 0.3f;

// Null means the animation is to be done without. Callers skip the decoration, and showCard goes
// straight to the card, so missing animation data does not stop a draw.
engine::ArmaturePtr makeArmature(const std::string& name) {
    loadArmatureJson("res/Animation/" + name + "/" + name);
    engine::ArmaturePtr a = engine::Armature::create(name);
    if (!a || a->isEmpty()) {
        engine::logInfo("lucky draw: the animation %s cannot be made", name.c_str());
        return nullptr;
    }
    setNodeArmatureType(a);
    return a;
}

void playEffect(const std::string& name) {
    if (g_sound) g_sound->playEffect(name);
}

// Any count but 1 takes the text for ten; showGoodsInfo has already reduced the count to 1 or 10.
const char* caption(bool wooden, int count) {
    if (wooden) return count == 1 ? "成功购买木质宝箱1个，获得：" : "成功购买木质宝箱10个，获得：";
    return count == 1 ? "成功购买黄金宝箱1个，获得：" : "成功购买黄金宝箱10个，获得：";
}

// Adds n of a good to the held stores, the held count stopping at 999.
std::shared_ptr<BaseGood> grantGood(int id, long long n) {
    // Null makes applyDrawReply leave the award out, so an amount below 1 is neither stored nor
    // shown.
    if (!g_managergood || n < 1) return nullptr;
    // The limit applies to the amount of this award, before it is narrowed to int: 1500 is passed
    // on as 999.
    return g_managergood->addbaseGoodById(id, int(std::min(n, kHeldMax)));
}

// The new_heros records a hero award takes: the first for a single draw, every one naming the hero for ten.
std::vector<const Json*> recordsFor(const Json& reply, int heroId, int count) {
    // For ten draws with records of heroes 7, 9 and 7, asking for 7 gives the first and the third.
    // A single draw takes its first record without comparing ids. The pointers lead into the reply
    // and must not outlive it.
    std::vector<const Json*> out;
    const Json* list = jsonMember(reply, "new_heros");
    if (!list || !list->is_array()) return out;
    for (const Json& r : *list) {
        if (!r.is_object()) continue;
        if (count == 1) {
            out.push_back(&r);
            break;
        }
        if (initJsonField<int>(r, "heroid", 0) == heroId) out.push_back(&r);
    }
    return out;
}

} // namespace

std::shared_ptr<LuckDrawLayer> LuckDrawLayer::create() {
    return std::make_shared<LuckDrawLayer>();
}

// The prefix follows the currency and not the chest: wooden chests cost gold and give "gold_one"
// or "gold_ten", golden ones cost premium currency and give "money_one" or "money_ten".
std::string LuckDrawLayer::requestType(const std::string& category, int count) {
    const bool wooden = category == kWooden;
    if (count == 1) return wooden ? "gold_one" : "money_one";
    return wooden ? "gold_ten" : "money_ten";
}

Json LuckDrawLayer::requestBody(const std::string& category, int count, long long singlePrice, bool guideRunning) {
    Json body{{"type", requestType(category, count)}};
    if (count == 1) {
        // Despite its name the field carries the current single price: 0 for the draw that
        // initGoods counts as free, the price otherwise. A request for ten sends no such field.
        body["isFree"] = singlePrice;
        body["guide"] = guideRunning;
    } else {
        body["guide"] = false;
    }
    return body;
}

// Books a reply in full: timers, balances, awards, then the task count. It touches no widget, and
// the returned list holds what was really granted, in the reply's order, for the reveal to walk
// through.
std::vector<LuckDrawLayer::Award> LuckDrawLayer::applyDrawReply(const Json& reply, const std::string& category,
                                                                int count, bool wasFree) {
    std::vector<Award> granted;
    const bool wooden = category == kWooden;
    // Just a free single draw restarts its chest's timer; a paid one or a draw of ten leaves the
    // wait for the next free draw as it was. wasFree was settled before the request, because the
    // price may have changed by now.
    if (g_manageruserdata && count == 1 && wasFree) {
        if (wooden) {
            g_manageruserdata->setLuckDrawStartTime(g_n_user_luck_draw_need_time);
            // The wooden chest also has a draw count; a reply without one keeps the present value.
            UserData::getInstance().setLuckdrawCount(
                initJsonField<int>(reply, "gold_one_count", UserData::getInstance().getLuckdrawCount()));
        } else {
            g_manageruserdata->setWingLuckDrawStartTime(g_n_user_wingluck_draw_need_time);
        }
    }
    if (g_manageruserdata) {
        // The reply carries new totals, not the amounts spent, so they replace the balances. A
        // total that is missing or no number leaves its balance alone.
        if (const Json* gold = jsonMember(reply, "gold"); gold && gold->is_number())
            g_manageruserdata->updateUserGold(initJsonData<long long>(gold, UserData::getInstance().getUserGold()));
        if (const Json* money = jsonMember(reply, "money"); money && money->is_number())
            g_manageruserdata->updateUserRmb(initJsonData<long long>(money, UserData::getInstance().getUserRmb()));
    }

    const Json* list = jsonMember(reply, "awards");
    if (!list || !list->is_array()) return granted;
    for (const Json& a : *list) {
        if (!a.is_object()) continue;
        const std::string type = initJsonField(a, "type", "");
        const int id = initJsonField<int>(a, "goodid", 0);
        Award award;
        if (type == "prop") {
            const long long num = initJsonField<long long>(a, "num", 0);
            award.good = grantGood(id, num);
            if (!award.good) {
                engine::logInfo("lucky draw: good %d x %lld is no good the tables hold; left out", id, num);
                continue;
            }
            // The reply's own amount, not the limited one that grantGood passed on.
            award.num = num;
        } else if (type == "hero") {
            award.hero = true;
            ManagerWeapon& roster = ManagerWeapon::getInstance();
            // A hero the player has already comes as souls: the good granted is the soul item,
            // while general is filled merely for the card to show.
            if (initJsonField<bool>(a, "is_exsit", false)) {
                const int soul = initJsonField<int>(a, "soul", 0);
                const long long souls = initJsonField<long long>(a, "soul_num", 0);
                award.owned = true;
                award.good = grantGood(soul, souls);
                if (!award.good) {
                    engine::logInfo("lucky draw: the souls %d x %lld of hero %d are no good the tables hold; left out",
                                    soul, souls, id);
                    continue;
                }
                award.num = souls;
                award.general = roster.getObjectWeaponWidthId(id);
                // Owned by the server's word but not in the roster: the card shows the hero as the tables build it.
                if (!award.general) award.general = roster.createBaseGeneralsById(id);
            } else {
                // Looked up before adding, so a hero that comes twice in one draw of ten is added
                // once and found the second time.
                auto general = roster.getObjectWeaponWidthId(id);
                if (!general) general = roster.addGeneralsInfoById(id);
                if (!general) {
                    engine::logInfo("lucky draw: hero %d is not in the hero tables; left out", id);
                    continue;
                }
                // Each matching record is applied in turn, and the last one that gives a hero is
                // the one shown. Without any, the hero stays as found or added above.
                for (const Json* record : recordsFor(reply, id, count))
                    if (auto updated = roster.updataGeneralsInfoByNetData(*record, true)) general = updated;
                award.general = general;
            }
        } else {
            engine::logInfo("lucky draw: an award of type \"%s\" is neither hero nor prop; left out", type.c_str());
            continue;
        }
        granted.push_back(std::move(award));
    }
    // Counts granted awards, not requests: a draw of ten with one award left out adds 9.
    if (g_managertask)
        for (size_t k = 0; k < granted.size(); ++k)
            g_managertask->addTaskValueByType(g_enum_n_finish_task_type::LOTTERY, 1);
    return granted;
}

// Null is an ordinary answer, for a layout without the widget as well as before the layout is
// loaded. Callers test for it and go on without that part.
WidgetPtr LuckDrawLayer::find(const std::string& name) const {
    return widget_info ? engine::ui::Helper::seekWidgetByName(widget_info, name) : nullptr;
}

long long LuckDrawLayer::singlePrice() const {
    // The member names mislead here: nGoldOnePrice belongs to the wooden chest, which costs gold,
    // and nWingOnePrice to the golden chest.
    return wooden() ? nGoldOnePrice : nWingOnePrice;
}

bool LuckDrawLayer::standing() const {
    auto layer = layer_.lock();
    // Closed is tested besides the parent because onOk sets it before the layer is taken away;
    // from then on nothing more may be drawn.
    return layer && layer->getParent() && state_ != State::Closed;
}

engine::NodePtr LuckDrawLayer::showGoodsInfo(const std::shared_ptr<Mall>& host, const std::string& kind, int n) {
    mall = host;
    // Anything but the golden kind becomes wooden, and any number but 10 becomes 1, so the rest of
    // the class has just four cases to handle.
    category = kind == kGolden ? kGolden : kWooden;
    count = n == 10 ? 10 : 1;
    auto layer = engine::Node::create();
    // Must be set before the chest is prepared: setupChest reaches the layer through this pointer
    // to add the tap prompt.
    layer_ = layer;
    widget_info = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::OBTAIN_Goods);
    if (!widget_info) widget_info = Widget::create();
    wireButtons();
    if (wooden())
        AnimationWoodenInfo(find("baoxiang"), find("baoxiangrexiao"));
    else
        AnimationGoldInfo(find("baoxiang"), find("baoxiangrexiao"));
    showPrice();
    if (WidgetPtr single = find("feichudaoju_1")) single->setVisible(count == 1);
    if (WidgetPtr ten = find("feichudaoju")) ten->setVisible(count == 10);
    layer->addChild(widget_info, 0, 0);
    // From here the layer keeps this object alive, which is why layer_ itself is weak.
    keepWithLayer(layer, shared_from_this());
    return layer;
}

// The glow holder is filled when the chest opens (its "gacha_open").
void LuckDrawLayer::AnimationWoodenInfo(const WidgetPtr& chest, const WidgetPtr&) {
    setupChest(chest, "wood_gacha_wait", "wood_gacha_open", 2);
}

void LuckDrawLayer::AnimationGoldInfo(const WidgetPtr& chest, const WidgetPtr&) {
    setupChest(chest, "gold_gacha_wait", "gold_gacha_open", 1);
}

void LuckDrawLayer::setupChest(const WidgetPtr& chest, const std::string& wait, const std::string& open,
                               int promptZ) {
    // Remembered for onChestTapped, which builds the opening animation when it is needed.
    openAnimation_ = open;
    if (!chest) return;
    const engine::Size size = chest->getContentSize();
    if (engine::ArmaturePtr waiting = makeArmature(wait)) {
        waiting->getAnimation().play(kMovement, -1, 1);
        waiting->setPosition(size.width / 2, size.height / 2);
        chest->addChild(waiting);
        chestWait_ = waiting;
    }
    if (engine::ArmaturePtr prompt = makeArmature("dianjidakaibaoxiang")) {
        prompt->getAnimation().play(kMovement, -1, 1);
        const engine::Size visible = engine::Director::getInstance().getVisibleSize();
        // Centred on the screen and not on the chest, because the prompt hangs on the layer.
        prompt->setPosition(visible.width / 2, visible.height / 2);
        if (auto layer = layer_.lock()) layer->addChild(prompt, promptZ);
        prompt_ = prompt;
    }
    chest->setTouchEnabled(true);
    std::weak_ptr<LuckDrawLayer> weak = weak_from_this();
    chest->addTouchEventListener([weak](Widget* w, TouchPhase phase) {
        if (phase != TouchPhase::Ended) return;
        // Opens once: the chest takes no further touch.
        w->setTouchEnabled(false);
        if (auto self = weak.lock()) self->onChestTapped();
    });
}

// The way from Waiting to Drawing is open once, so one popup sends at most one draw request, even
// if a second tap should get through.
void LuckDrawLayer::onChestTapped() {
    if (state_ != State::Waiting) return;
    state_ = State::Drawing;
    playEffect("baoxiangopen");
    for (const auto& weakNode : {chestWait_, prompt_})
        if (auto node = weakNode.lock()) node->removeFromParent();
    WidgetPtr chest = find("baoxiang");
    // The animation is optional: without the chest widget or the animation data, the request below
    // is sent all the same.
    if (engine::ArmaturePtr opening = chest ? makeArmature(openAnimation_) : nullptr) {
        const engine::Size size = chest->getContentSize();
        opening->setPosition(size.width / 2, size.height / 2);
        opening->getAnimation().play(kMovement, -1, 0);
        std::weak_ptr<LuckDrawLayer> weak = weak_from_this();
        // The glow waits for the frame in which the lid opens. The popup is held weakly, since it
        // may close while the animation is still playing.
        opening->getAnimation().setFrameEventCallFunc([weak](engine::Bone*, const std::string& name, int, int) {
            if (name != kOpenEvent) return;
            auto self = weak.lock();
            WidgetPtr glow = self ? self->find("baoxiangrexiao") : nullptr;
            if (!glow) return;
            if (engine::ArmaturePtr light = makeArmature("baoxiang_beijingguang")) {
                light->getAnimation().play(kMovement, -1, 1);
                const engine::Size size = glow->getContentSize();
                light->setPosition(size.width / 2, size.height / 2);
                glow->addChild(light);
            }
        });
        chest->addChild(opening);
    }
    // Sent while the chest is still opening. The reveal starts when the reply comes and does not
    // wait for the animation to end.
    initGoods();
}

void LuckDrawLayer::initGoods() {
    // Read at the tap and not when the popup was built, since a free draw may have come due in
    // between.
    nGoldOnePrice = Mall::woodOnePriceNow();
    nWingOnePrice = Mall::goldOnePriceNow();
    // Fixed before the request, so that the reply is booked by the terms it was asked on. A draw
    // of ten is not free.
    free_ = count == 1 && singlePrice() == 0;
    showPrice();
    if (auto t = std::dynamic_pointer_cast<Text>(find("jinshu_zi"))) {
        t->setString(caption(wooden(), count));
        txtChangeInfo(t);
    }
    const bool guide = count == 1 && g_managerguide && g_managerguide->isGuideDoing();
    std::weak_ptr<LuckDrawLayer> weak = weak_from_this();
    // The reply is applied whatever became of the popup: the server has granted it.
    const std::string kind = category;
    const int n = count;
    const bool wasFree = free_;
    sendHttpJson(g_enum_http_api_id::DO_GACHA, requestBody(category, count, singlePrice(), guide),
                 [weak, kind, n, wasFree](bool ok, const Json& reply) {
                     // Exactly one of the two paths books the reply: onDrawReply while this object
                     // lives, the direct call once it is gone. Running both would grant the awards
                     // twice.
                     if (auto self = weak.lock()) {
                         self->onDrawReply(ok, reply);
                         return;
                     }
                     if (ok) applyDrawReply(reply, kind, n, wasFree);
                     else setHttpTip(jsonMember(reply, "msg"));
                 });
}

// Called when the popup is built and again at the tap. Single and ten have price widgets of their
// own, and of each pair of currency icons one is shown: gold for the wooden chest, premium
// currency for the golden one.
void LuckDrawLayer::showPrice() {
    // A free single draw still shows the full price.
    if (count == 1) {
        if (auto t = std::dynamic_pointer_cast<Text>(find("jinbishu_1")))
            t->setString(std::to_string(wooden() ? Mall::kWoodOnePrice : Mall::kGoldOnePrice));
        if (WidgetPtr w = find("jinbi_1")) w->setVisible(wooden());
        if (WidgetPtr w = find("jinbi_2")) w->setVisible(!wooden());
    } else {
        if (auto t = std::dynamic_pointer_cast<Text>(find("jinbishu")))
            t->setString(std::to_string(wooden() ? Mall::kWoodTenPrice : Mall::kGoldTenPrice));
        if (WidgetPtr w = find("jinbi")) w->setVisible(wooden());
        if (WidgetPtr w = find("jinbi_0")) w->setVisible(!wooden());
    }
}

void LuckDrawLayer::txtChangeInfo(const WidgetPtr& label) {
    if (!label) return;
    // Starts from nothing, so the caption grows into place.
    label->setScale(0);
    label->runAction(engine::ScaleTo::create(kCaptionPop, 1));
}

void LuckDrawLayer::onDrawReply(bool ok, const Json& reply) {
    if (!ok) {
        // The state is looked at before it is overwritten: a popup the player has closed already
        // is not removed a second time.
        if (auto layer = layer_.lock(); layer && state_ != State::Closed) removeUILayer(layer);
        state_ = State::Closed;
        setHttpTip(jsonMember(reply, "msg"));
        return;
    }
    // Filled here and not changed afterwards, so the indices that the animations carry along stay
    // valid until the last award.
    awards_ = applyDrawReply(reply, category, count, free_);
    if (!standing()) return;
    state_ = State::Revealing;
    if (count == 1)
        showGoodOne();
    else
        showGoodTen(0);
}

void LuckDrawLayer::showGoodOne() {
    // Happens when the reply had no awards or each of them was left out. The end panel is shown at
    // once, as no flight will come to show it.
    if (awards_.empty()) {
        state_ = State::Done;
        if (WidgetPtr end = find("chest_free_bj_0")) end->setVisible(true);
        return;
    }
    // The single draw has a slot of its own, "1_0", apart from the numbered slots of the ten.
    reveal(0, "1_0", true);
}

void LuckDrawLayer::showGoodTen(size_t index) {
    // More awards than slots: all are granted, as many as there are slots shown.
    if (index >= awards_.size() || index >= size_t(kSlots)) {
        state_ = State::Done;
        if (WidgetPtr end = find("chest_free_bj")) end->setVisible(true);
        return;
    }
    // The index counts from 0 and the slots from 1: award 0 goes to slot "1", award 9 to slot
    // "10".
    reveal(index, std::to_string(index + 1), false);
}

// Sets one award up at its starting point, veiled and without its name, then sends it through the
// hero card or straight into flight. Both ways end in flightEnded.
void LuckDrawLayer::reveal(size_t index, const std::string& slot, bool single) {
    WidgetPtr holder = find("daojutubiao_" + slot);
    WidgetPtr name = find("daojumingzi_" + slot);
    if (!holder || !name) {
        // A slot missing from the layout is passed over, so the awards after it are still shown.
        flightEnded(index, name, single);
        return;
    }
    const Award& award = awards_[index];
    const engine::Size size = holder->getContentSize();
    auto veil = engine::Sprite::create(kVeil);
    veil->setPosition(size.width / 2, size.height / 2);
    holder->addChild(veil, kVeilZ);
    veil_ = veil;
    name->setVisible(false);
    holder->setScale(0);
    // The holder's own place in the layout is given up here; fly works out the landing place from
    // the name label.
    holder->setPosition(kHighX, kHighY);

    engine::Node* popupParent = layer_.lock().get();
    auto text = std::dynamic_pointer_cast<Text>(name);
    WidgetPtr icon;
    // A new hero shows its portrait. An owned one falls through to the good, so the slot shows the
    // souls that came instead.
    if (award.hero && !award.owned && award.general) {
        icon = setHeadImage(award.general, holder.get(), popupParent);
        if (text) text->setString(award.general->getName());
    } else if (award.good) {
        icon = GoodsIconHandle(award.good, holder.get(), award.num, popupParent);
        if (text) text->setString(award.good->getName());
    }
    if (icon) {
        const engine::Size own = icon->getContentSize();
        // Centres an icon placed by its lower left corner: with a holder 100 wide and an icon of
        // 120 at scale 0.5, x is (100 - 60) / 2 = 20.
        icon->setPosition((size.width - own.width * icon->getScaleX()) / 2, (size.height - own.height * icon->getScaleY()) / 2);
    }
    // Owned heroes get the card as well, as long as there is a general to show; plain goods go
    // straight to their slot.
    if (award.hero && award.general)
        showCard(index, holder, name, single);
    else
        fly(index, holder, name, single);
}

// Holds the chain back until the player has seen the hero: light and burst play, the burst's event
// opens the card, and the card's button starts the flight. In a draw of ten, the following awards
// wait for that button too.
void LuckDrawLayer::showCard(size_t index, const WidgetPtr& holder, const WidgetPtr& name, bool single) {
    auto layer = layer_.lock();
    if (!layer) return;
    std::weak_ptr<LuckDrawLayer> weak = weak_from_this();
    std::weak_ptr<Widget> weakHolder = holder, weakName = name;
    // The card's "sure": the light and its shade go, and the award's flight starts.
    auto proceed = [weak, index, weakHolder, weakName, single] {
        auto self = weak.lock();
        if (!self) return;
        // The burst is a child of the light and goes with it.
        for (const auto& node : {self->light_, self->shade_})
            if (auto n = node.lock()) n->removeFromParent();
        auto h = weakHolder.lock();
        if (!h || !self->standing()) return;
        self->fly(index, h, weakName.lock(), single);
    };
    // A copy, because the burst's event comes after this call has returned; it also keeps the hero
    // alive until the card is built.
    const Award award = awards_[index];
    auto showTheCard = [weak, award, single, proceed] {
        auto self = weak.lock();
        auto host = self ? self->mall.lock() : nullptr;
        // cardShown_ stops a repeated burst event from opening a second card. If the mall is gone
        // there is nothing to put the card on.
        if (!self || !host || !self->standing() || self->cardShown_) return;
        self->cardShown_ = true;
        auto card = LuckDrawGenerls::create();
        engine::NodePtr cardLayer = card->showGenerlsInfo(award.general, award.owned, award.num, [weak, proceed] {
            // Cleared before the flight starts, because the end of that flight may reveal the next
            // hero, whose card needs the flag down.
            if (auto me = weak.lock()) me->cardShown_ = false;
            proceed();
        });
        if (!cardLayer) {
            self->cardShown_ = false;
            proceed();
            return;
        }
        host->pushFunctionLayer(cardLayer);
        self->card_ = cardLayer;
        playEffect("good_wujiang");
        // The tutorial follows single draws here; a draw of ten may open several cards and would
        // push it on with each.
        if (single && g_managerguide) g_managerguide->nextGuideStep(cardLayer.get());
    };

    engine::ArmaturePtr light = makeArmature("choujiangguang");
    engine::ArmaturePtr burst = light ? makeArmature("choujiang") : nullptr;
    // Without the burst its event would not come and the reveal would stop, so the card is shown
    // at once. Nothing has been added to the layer yet, so nothing has to be removed.
    if (!light || !burst) {
        showTheCard();
        return;
    }
    light->getAnimation().play(kMovement, -1, 1);
    light->setAnchorPoint({0, 0});
    layer->addChild(light, kLightZ, kLightTag);
    light_ = light;
    auto shade = engine::LayerColor::create({0, 0, 0, kShadeOpacity});
    layer->addChild(shade, kShadeZ);
    shade_ = shade;
    burst->getAnimation().play(kMovement, -1, 0);
    light->addChild(burst);
    burst->getAnimation().setFrameEventCallFunc([showTheCard](engine::Bone*, const std::string& event, int, int) {
        if (event == kBurstEvent) showTheCard();
    });
}

void LuckDrawLayer::fly(size_t index, const WidgetPtr& holder, const WidgetPtr& name, bool single) {
    // In a draw of ten the first award waits 0.005 seconds and fades its veil in 0.41, the tenth
    // waits 0.05 and fades in 0.5. A single award takes its time with 0.5 and 1.
    const float wait = single ? 0.5f : float(index + 1) / 200.f;
    const float fade = single ? 1.f : float(index + 1) / 100.f + 0.4f;
    // The veil fades from the start of the flight's wait.
    if (auto veil = veil_.lock())
        veil->runAction(engine::Sequence::create(engine::FadeOut::create(fade), engine::RemoveSelf::create()));
    engine::Vec2 to = holder->getPosition();
    // A label at (200, 300) gives a landing place of (200, 370). Without a label the award grows
    // where it is.
    if (name) to = {name->getPositionX(), name->getPositionY() + kRise};
    std::weak_ptr<LuckDrawLayer> weak = weak_from_this();
    std::weak_ptr<Widget> weakName = name;
    // Growing, moving and turning run together for 0.2 seconds after the wait, and the callback
    // that carries the chain on runs when they are done.
    holder->runAction(engine::Sequence::create(
        engine::DelayTime::create(wait),
        engine::Spawn::create(engine::ScaleTo::create(kFlight, 1), engine::MoveTo::create(kFlight, to),
                              engine::RotateBy::create(kFlight, 360)),
        engine::CallFunc::create([weak, index, weakName, single] {
            if (auto self = weak.lock()) self->flightEnded(index, weakName.lock(), single);
        })));
}

void LuckDrawLayer::flightEnded(size_t index, const WidgetPtr& name, bool single) {
    // The label may be null here, as reveal also calls this for a slot whose widgets are missing.
    if (name) name->setVisible(true);
    if (single) {
        state_ = State::Done;
        if (WidgetPtr end = find("chest_free_bj_0")) end->setVisible(true);
        return;
    }
    showGoodTen(index + 1);
}

void LuckDrawLayer::wireButtons() {
    std::weak_ptr<LuckDrawLayer> weak = weak_from_this();
    okGroup_.clear();
    // Holds the buttons of both end panels, so that pressing an OK button also holds back the
    // draw-again ones. Names the layout lacks are left out.
    for (const char* name : {"queding", "queding_1", "chouquyici_1", "chouqushici"})
        if (WidgetPtr w = find(name)) okGroup_.push_back(w);
    for (const char* name : {"queding", "queding_1"}) {
        WidgetPtr ok = find(name);
        if (!ok) continue;
        ok->addTouchEventListener([weak](Widget* w, TouchPhase phase) {
            auto self = weak.lock();
            if (!self) return;
            if (phase == TouchPhase::Began) setButtonTouchEnabled(self->okGroup_, w, false);
            if (phase == TouchPhase::Cancelled) setButtonTouchEnabled(self->okGroup_, w, true);
            if (phase != TouchPhase::Ended) return;
            // Enabled again before onOk, which may take the popup and its buttons away.
            setButtonTouchEnabled(self->okGroup_, w, true);
            self->onOk();
        });
    }
    struct Again {
        const char* name;
        int count;
    };
    // Each button draws its own number, whatever the current popup drew.
    for (const Again& a : {Again{"chouquyici_1", 1}, Again{"chouqushici", 10}}) {
        WidgetPtr again = find(a.name);
        if (!again) continue;
        const int n = a.count;
        again->addTouchEventListener([weak, n](Widget* w, TouchPhase phase) {
            if (!isButtonTouch(w, g_enum_n_node_touch_enable_type::DEFAULT)) return;
            if (phase != TouchPhase::Ended) return;
            if (auto self = weak.lock()) self->onDrawAgain(n, w);
        });
    }
}

void LuckDrawLayer::onOk() {
    // A second release, or one after drawing again, finds the popup closed and does nothing.
    if (state_ == State::Closed) return;
    playKitEffect("ui");
    auto layer = layer_.lock();
    // Must come before the removal: the tutorial looks in the layer's parent, which the layer no
    // longer has afterwards.
    if (g_managerguide && layer && layer->getParent()) g_managerguide->nextGuideStep(layer->getParent());
    state_ = State::Closed;
    if (layer) setLayerRemove(layer);
    LoadgameUI::getInstance().flushBottomMenu();
}

void LuckDrawLayer::onDrawAgain(int again, Widget* button) {
    if (state_ == State::Closed) return;
    // Read again, because the free draw may just have been used or a new one may have come due
    // since the chest was tapped.
    nGoldOnePrice = Mall::woodOnePriceNow();
    nWingOnePrice = Mall::goldOnePriceNow();
    playKitEffect("ui");
    auto layer = layer_.lock();
    auto host = mall.lock();
    // Closed first, so that a flight or card callback still under way finds the popup no longer
    // standing.
    state_ = State::Closed;
    // The single price changes with the free draw and can be 0, so it is taken from the values
    // just read; the price for ten is fixed.
    const long long price = wooden() ? (again == 1 ? nGoldOnePrice : Mall::kWoodTenPrice)
                                     : (again == 1 ? nWingOnePrice : Mall::kGoldTenPrice);
    // Wooden chests are checked against gold, golden ones against premium currency. Without the
    // user data manager the answer is no, and no new draw opens.
    const bool enough = g_manageruserdata &&
                        (wooden() ? g_manageruserdata->isGoldEnough(price) : g_manageruserdata->isRmbEnough(price));
    if (enough && host) {
        // The old popup goes before the new one is opened. Popping may release the layer that
        // keeps this object; the handler's locked pointer keeps it alive for the next line, which
        // still reads category.
        host->popFunctionLayer(layer);
        host->openLuckDraw(category, again);
    } else {
        if (layer) removeUILayer(layer);
        // Shown just for lack of money. If the mall is gone while the money suffices, the popup
        // closes without a message.
        if (!enough && g_dialogbutton) g_dialogbutton->setShow(wooden() ? Mall::kGoldShort : Mall::kRmbShort);
    }
    if (button) setButtonTouchTime(button);
}
