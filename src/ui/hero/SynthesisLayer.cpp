/*
 * Shows a good with the materials it is made from, and lets the player make it or put it on a
 * hero. It opens in two modes: for the equipment a hero's slot needs, or for a material of another
 * recipe, stacked above the popup that asked. initUI builds the fixed parts once, while updateInfo
 * can be run again to refill the counts and decide whether something is short, which onSynthesis
 * relies on. After a synthesis the inventory changes first, then refresh redraws this popup and
 * passes the call down the stack. The equip rules stand apart from the popup, taking their outcome
 * handlers as callbacks.
 */
#include "ui/hero/SynthesisLayer.h"

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "base/BaseEquipment.h"
#include "base/BaseGenerals.h"
#include "base/BaseGood.h"
#include "dialog/DialogTip.h"
#include "engine/Log.h"
#include "engine/anim/Armature.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "sound/Sound.h"
#include "ui/hero/DropBattle.h"
#include "ui/hero/GeneralsDetails.h"
#include "util/IconFunctions.h"
#include "util/KitSound.h"
#include "util/NodeFunctions.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {

using engine::ui::findWidget;
using engine::ui::Text;
using engine::ui::Widget;
using engine::ui::WidgetPtr;

// Marks the icon child so that the next fill can find and remove it; other children of a holder
// must not carry this tag.
constexpr int kIconTag = 7107;
const engine::Color4B kRed{255, 0, 0, 255};
const engine::Color4B kGreen{0, 255, 0, 255};

void toast(const std::string& text) {
    if (g_dialogtip && !text.empty()) g_dialogtip->setShow(text);
}

std::shared_ptr<BaseGood> lookUp(int id) {
    return g_managergood ? g_managergood->createBaseGoodById(id) : nullptr;
}

// The good's icon in the widget, in place of the one an earlier fill put there.
void putIcon(const WidgetPtr& holder, const std::shared_ptr<BaseGood>& good) {
    if (!holder) return;
    holder->removeChildByTag(kIconTag);
    // The old icon is already gone here, so a null good leaves the holder empty.
    if (!good) return;
    if (WidgetPtr icon = GoodsIconHandle(good, holder.get())) icon->setTag(kIconTag);
}

// Gives the hero's record out of a reply, or null when it is absent, not an object, or of another
// id. A missing id reads as -1 and so fails to match.
const engine::Json* heroRecordOf(const engine::Json& reply, int heroId) {
    const engine::Json* hero = jsonMember(reply, "hero");
    if (!hero || !hero->is_object() || initJsonField<int>(*hero, "heroid", -1) != heroId) return nullptr;
    return hero;
}

} // namespace

// An empty string means the equipment may be asked for. Not holding the good is reported before a
// level that is too low, and other slot states are not refused here.
std::string equip_rules::refusal(const BaseGenerals& hero, int slot, int heldCount) {
    if (heldCount <= 0) return kNotHeld;
    if (hero.getEquipmentState(slot) == g_enum_n_weapon_equipment_state::LEVEL_NO_ENOUGH) return kLevelTooLow;
    return "";
}

// The hero must not be null. A reply runs one of the two callbacks, accepted or refused, and
// either may be empty. The request owns the hero, so the result is applied even if the screens
// that started it have closed.
void equip_rules::send(const std::shared_ptr<BaseGenerals>& hero, int slot, int goodId, std::function<void()> accepted,
                       std::function<void()> refused) {
    const int heroId = hero->getId();
    // The request spells the key heroId, while the reply's record is matched by heroid; the two
    // spellings are not interchangeable.
    sendHttpJson(g_enum_http_api_id::EQUIP_HERO, engine::Json{{"heroId", heroId}, {"equipmentId", goodId}},
                 [hero, slot, goodId, heroId, accepted, refused](bool ok, const engine::Json& reply) {
                     if (!ok) {
                         setHttpTip(jsonMember(reply, "msg"));
                         if (refused) refused();
                         return;
                     }
                     const engine::Json* record = heroRecordOf(reply, heroId);
                     // A success without this hero's record counts as refused: the slot and the
                     // held goods stay as they were, and the caller can free its button.
                     if (!record) {
                         engine::logInfo("equipHero: the reply carries no record of hero %d; nothing applied", heroId);
                         if (refused) refused();
                         return;
                     }
                     if (g_managerweapon) g_managerweapon->updataGeneralsInfoByNetData(*record, true);
                     // The slot is marked after the record is applied, so this state is the one
                     // that stands.
                     hero->setEquipmentState(slot, g_enum_n_weapon_equipment_state::ALREADY_EQUIPMENT);
                     if (g_managergood)
                         if (auto held = g_managergood->getHoldBaseGoogById(goodId)) g_managergood->reduceHoldGoodOne(held);
                     // Runs last, so the caller's redraw sees the new slot state and the reduced
                     // stock.
                     if (accepted) accepted();
                 });
}

// Equipment and scrolls have recipes; another type gives empty lists, for which updateInfo shows
// no material panel.
SynthesisLayer::Recipe SynthesisLayer::recipeOf(const BaseGood& target) {
    GoodRecipe r;
    if (target.getType() == g_enum_n_good_type::EQUIPMENT)
        r = ManagerGood::getEquitmentSynthesisIdAndNum(target);
    else if (target.getType() == g_enum_n_good_type::SCROLL)
        r = ManagerGood::getScrollSynthesisIdAndNum(target);
    return {r.first, r.second};
}

// Maps a material count to the word in the layout's widget names: 1 takes the first word, 4 the
// last, and 0 or 5 gives an empty string.
std::string SynthesisLayer::panelWord(std::size_t k) {
    return k >= 1 && k <= 4 ? kPanelWords[k - 1] : "";
}

// The popup must be owned by a shared_ptr, since updateInfo calls shared_from_this.
std::shared_ptr<SynthesisLayer> SynthesisLayer::createSynthesisLayer() {
    return std::make_shared<SynthesisLayer>();
}

WidgetPtr SynthesisLayer::w(const std::string& name) const {
    return findWidget(widget_info.lock(), name, kFile);
}

// Besides giving the name, this makes the popup's main panel touchable.
std::string SynthesisLayer::getClosePanelName() {
    w("military_officer_equip_bg_1")->setTouchEnabled(true);
    return "equip_synthesis_canvas_1";
}

// A slot counts in MAIN mode alone; a popup for a material is given no slot, so its index says
// nothing there.
bool SynthesisLayer::alreadyWorn() const {
    return mode == g_enum_n_synthesis_show_type::MAIN && basegenerals &&
           basegenerals->getEquipmentState(n_equitment_index) == g_enum_n_weapon_equipment_state::ALREADY_EQUIPMENT;
}

// Opens for the equipment the hero's slot asks for. Mode, hero and slot must be set before initUI,
// which reads them to choose the buttons. Without a details screen the hero is null and the id is
// 0.
engine::NodePtr SynthesisLayer::showSynthesisInfo(engine::Scene* s, const std::shared_ptr<GeneralsDetails>& details,
                                                  int slot) {
    if (s) scene = std::static_pointer_cast<engine::Scene>(s->shared_from_this());
    basegenerals_details = details;
    basegenerals = details ? details->basegenerals : nullptr;
    n_equitment_index = slot;
    mode = g_enum_n_synthesis_show_type::MAIN;
    return initUI(basegenerals ? basegenerals->getNeedEquipmentId(slot) : 0);
}

// Opens for a material of the popup below. refreshBelow is called from refresh, so that the counts
// underneath follow a synthesis made here.
engine::NodePtr SynthesisLayer::showSubSynthesisInfo(engine::Scene* s, const std::shared_ptr<GeneralsDetails>& details,
                                                     int goodId, std::function<void()> refreshBelow) {
    if (s) scene = std::static_pointer_cast<engine::Scene>(s->shared_from_this());
    basegenerals_details = details;
    basegenerals = details ? details->basegenerals : nullptr;
    mode = g_enum_n_synthesis_show_type::SUB_TYPE;
    fun_callback_update = std::move(refreshBelow);
    return initUI(goodId);
}

// Returns the owning pointer to the layer; the popup itself keeps layer and root weakly, so the
// caller must attach what it gets. An unknown good still opens the popup, with a toast and a log
// entry.
engine::NodePtr SynthesisLayer::initUI(int goodId) {
    n_good_id = goodId;
    auto l = engine::Layer::create();
    layer = l;
    WidgetPtr root = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::SYNTHESIS);
    if (!root) root = Widget::create();
    widget_info = root;
    l->addChild(root);

    std::shared_ptr<BaseGood> target = lookUp(goodId);
    if (target) {
        putIcon(w("Equipment_01es_1"), target);
        WidgetPtr small = w("Equipment_02es");
        putIcon(small, target);
        small->setScale(0.7f);
        findWidget<Text>(root, "Equipment_name_word_1", kFile)->setString(target->getName());
        auto limit = findWidget<Text>(root, "number_es_02_1", kFile);
        limit->setString(std::to_string(target->getLevelLimit()));
        const int level = basegenerals ? basegenerals->getLevelCurrent() : 0;
        // Red means the hero's level is below the limit: a limit of 20 is red at level 19 and
        // green at level 20. Without a hero the level counts as 0.
        limit->setTextColor(target->getLevelLimit() > level ? kRed : kGreen);
        findWidget<Text>(root, "HP_plus_wordes_1", kFile)->setString(target->getInfo());
        findWidget<Text>(root, "spend_number_es", kFile)->setString(std::to_string(target->getSynthesisPrice()));
    } else {
        engine::logInfo("synthesis: no goods table holds %d", goodId);
        toast(kNoSuchGood);
    }
    // The two buttons exclude each other: wear shows for a slot not yet filled in MAIN mode, back
    // in the remaining cases.
    const bool worn = alreadyWorn();
    const bool main = mode == g_enum_n_synthesis_show_type::MAIN;
    w("wear_Button_es")->setVisible(!worn && main);
    w("back_buttones1")->setVisible(worn || !main);
    updateInfo();
    initEquipmentArmature();
    return l;
}

// Runs at opening and again after a synthesis, so it has to refill what is there without building
// it twice.
void SynthesisLayer::updateInfo() {
    WidgetPtr root = widget_info.lock();
    if (!root) return;
    auto self = shared_from_this();
    // The buttons are wired on the first run alone; later runs renew just the recipe part.
    if (!b_wired) {
        b_wired = true;
        // The handlers own the popup while it refers to layer and root weakly, so it lives as long
        // as its widgets and there is no ownership cycle.
        auto close = [self](Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            playKitEffect("ui");
            if (auto l = self->layer.lock()) setLayerRemove(l);
        };
        w("Button_noes1")->addTouchEventListener(close);
        // The same choice as the buttons' visibility in initUI, so the button on show is the one
        // that gets a handler.
        if (alreadyWorn() || mode != g_enum_n_synthesis_show_type::MAIN)
            w("back_buttones1")->addTouchEventListener(close);
        else
            w("wear_Button_es")->addTouchEventListener([self](Widget* sender, engine::TouchPhase phase) {
                if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::HTTP)) return;
                if (phase != engine::TouchPhase::Ended) return;
                self->onEquip(sender);
            });
        w("Button_synthesis_es")->addTouchEventListener([self](Widget* sender, engine::TouchPhase phase) {
            if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::HTTP)) return;
            if (phase != engine::TouchPhase::Ended) return;
            self->onSynthesis(sender);
        });
    }

    std::shared_ptr<BaseGood> target = lookUp(n_good_id);
    const Recipe recipe = target ? recipeOf(*target) : Recipe{};
    const std::string word = panelWord(recipe.ids.size());
    // Starts as not short, and one lacking material below is enough to raise it.
    b_short = false;
    // At most one panel matches: a recipe of three materials shows the third word's panel and
    // hides the others. An empty word matches none.
    for (std::size_t k = 1; k <= 4; ++k)
        w(std::string("Panel_") + kPanelWords[k - 1] + "_les")->setVisible(panelWord(k) == word);
    if (!word.empty()) {
        for (std::size_t j = 1; j <= recipe.ids.size(); ++j) {
            // Widgets count from 1 and the recipe lists from 0: the second material uses the
            // suffix 02es plus the panel's word and reads index 1.
            const std::string suffix = "0" + std::to_string(j) + "es" + word;
            const int id = recipe.ids[j - 1], need = recipe.needs[j - 1];
            std::shared_ptr<BaseGood> material = lookUp(id);
            WidgetPtr icon = w("Equipment_son_" + suffix);
            putIcon(icon, material);
            // The holder's tag carries the material's id to onMaterial. It is separate from
            // kIconTag, which sits on the child inside the holder.
            icon->setTag(id);
            icon->setTouchEnabled(true);
            if (!material) {
                // A recipe naming what no table holds can never be made here.
                engine::logInfo("synthesis: material %d of %d is in no goods table", id, n_good_id);
                toast(kNoSuchGood);
            }
            const int held = material ? material->getHoldNumber() : 0;
            findWidget<Text>(root, "have_number_" + suffix, kFile)->setString(std::to_string(held));
            findWidget<Text>(root, "need_number_" + suffix, kFile)->setString(std::to_string(need));
            // Holding 2 where 3 are needed is short, holding 3 is not. An unknown material counts
            // as short whatever the need.
            if (!material || held < need) b_short = true;
            icon->addTouchEventListener([self](Widget* sender, engine::TouchPhase phase) {
                if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::DEFAULT)) return;
                if (phase != engine::TouchPhase::Ended) return;
                self->onMaterial(sender);
            });
        }
    }
    findWidget<Text>(root, "number_es_01_1", kFile)->setString(std::to_string(target ? target->getHoldNumber() : 0));
    w("Button_synthesis_es")->setBright(!b_short);
}

// A closed popup skips its own redraw but still passes the call on, so those further down are not
// left with old counts.
void SynthesisLayer::refresh() {
    if (!widget_info.expired()) updateInfo();
    if (fun_callback_update) fun_callback_update();
}

// Tests materials, then gold, then sends. The busy mark set first is taken off at each refusal and
// in the reply.
void SynthesisLayer::onSynthesis(Widget* button) {
    setButtonTouchTime(button);
    std::shared_ptr<BaseGood> target = lookUp(n_good_id);
    const int price = target ? target->getSynthesisPrice() : 0;
    if (b_short) {
        toast(kShort);
        resetButtonTouchTime(button);
        return;
    }
    if (!ManagerUserData::getInstance().isGoldEnough(price)) {
        toast(kNoGold);
        resetButtonTouchTime(button);
        return;
    }
    playKitEffect("ui");
    // Price, recipe and id are copied for the reply, which may arrive after the popup is gone.
    const Recipe recipe = target ? recipeOf(*target) : Recipe{};
    const int goodId = n_good_id;
    std::weak_ptr<SynthesisLayer> weak = weak_from_this();
    std::weak_ptr<Widget> weakButton = std::static_pointer_cast<Widget>(button->shared_from_this());
    // Held apart from the popup, so the details screen is refreshed even when the popup has
    // closed.
    std::weak_ptr<GeneralsDetails> details = basegenerals_details;
    sendHttpJson(
        g_enum_http_api_id::COMPOUND_PROP,
        engine::Json{{"heroId", basegenerals ? basegenerals->getId() : 0}, {"propid", goodId}},
        [weak, weakButton, details, price, recipe, goodId](bool ok, const engine::Json& reply) {
            auto b = weakButton.lock();
            if (!ok) {
                setHttpTip(jsonMember(reply, "msg"));
                if (b) resetButtonTouchTime(b.get());
                return;
            }
            ManagerUserData::getInstance().reduceUserGold(price);
            const engine::Json* props = jsonMember(reply, "props");
            // A sent inventory goes to initHoldGoods, which is handed the whole reply and not the
            // props member. The local change must stay in the other branch, or the synthesis would
            // be counted twice.
            if (g_managergood && props && props->is_object()) {
                g_managergood->initHoldGoods(reply);
            } else if (g_managergood) {
                // The server made the good but sent no inventory: make the same change here.
                engine::logInfo("compoundProp: the reply carries no props; the synthesis of %d is applied locally",
                                goodId);
                // Takes each material's needed number from the stock before the finished good is
                // added: a recipe needing 2 and 5 lowers the two stocks by 2 and 5 and raises the
                // good's by 1.
                for (std::size_t i = 0; i < recipe.ids.size(); ++i)
                    g_managergood->reduceHoldBaseGoogNumById(recipe.ids[i], recipe.needs[i]);
                g_managergood->addbaseGoodById(goodId, 1);
            }
            auto self = weak.lock();
            // Comes after the inventory change because updateInfo reads the held numbers afresh.
            if (self) self->refresh();
            if (auto d = details.lock()) d->updateInfo();
            // The effect and the message belong to the popup on screen; the stock and gold above
            // change without it.
            if (self && !self->widget_info.expired()) {
                self->playEquipmentArmature(self->w("Equipment_02es"));
                toast(kDone);
            }
            if (b) resetButtonTouchTime(b.get());
        });
}

// Puts the good on the hero's slot. The held count is read at the tap and not taken from the
// label, so a synthesis made just before is counted.
void SynthesisLayer::onEquip(Widget* button) {
    playKitEffect("ui");
    setButtonTouchTime(button);
    if (!basegenerals) return;
    const int held = g_managergood ? g_managergood->getHoldBaseGoogNumById(n_good_id) : 0;
    const std::string refusal = equip_rules::refusal(*basegenerals, n_equitment_index, held);
    if (!refusal.empty()) {
        toast(refusal);
        resetButtonTouchTime(button);
        return;
    }
    std::weak_ptr<SynthesisLayer> weak = weak_from_this();
    std::weak_ptr<Widget> weakButton = std::static_pointer_cast<Widget>(button->shared_from_this());
    std::weak_ptr<GeneralsDetails> details = basegenerals_details;
    const int slot = n_equitment_index, goodId = n_good_id;
    // Shared by both outcomes; the weak button makes it harmless once the popup has been removed.
    auto free = [weakButton] {
        if (auto b = weakButton.lock()) resetButtonTouchTime(b.get());
    };
    equip_rules::send(
        basegenerals, slot, goodId,
        [weak, details, slot, goodId, free] {
            // The screen is redrawn before the effect plays on the slot's button, for slot 3 the
            // widget Button_Wp_03. This popup closes afterwards, its purpose being fulfilled.
            if (auto d = details.lock()) {
                d->updateInfo();
                d->playEquipmentArmature(d->w("Button_Wp_0" + std::to_string(slot)), lookUp(goodId));
            }
            if (auto self = weak.lock())
                if (auto l = self->layer.lock()) setLayerRemove(l);
            free();
        },
        free);
}

// The material's priority type decides where the tap leads: DROP opens the drop popup, SYNTHESIS
// another popup of this class for the material itself, which is how recipes nest.
void SynthesisLayer::onMaterial(Widget* icon) {
    playKitEffect("ui");
    setButtonTouchTime(icon);
    const int id = icon->getTag();
    std::shared_ptr<BaseGood> material = lookUp(id);
    auto details = basegenerals_details.lock();
    if (!material) {
        toast(kNoSuchGood);
        resetButtonTouchTime(icon);
        return;
    }
    if (!details) return;
    std::shared_ptr<engine::Scene> s = scene.lock();
    if (material->getPriorityType() == g_enum_n_priority_type::DROP) {
        auto popup = DropBattle::create();
        engine::NodePtr l = popup->showDropBattleInfoSub(s.get(), details, id, g_enum_n_dropbattle_show_type::SUB_TYPE);
        details->pushFunctionLayer(l);
        closeLayer(*popup, l);
        resetButtonTouchTime(icon);
    } else if (material->getPriorityType() == g_enum_n_priority_type::SYNTHESIS) {
        // The popup above holds this one weakly: a synthesis there refreshes what is still up below, and passes
        // over a popup closed meanwhile to the ones under it.
        std::weak_ptr<SynthesisLayer> below = weak_from_this();
        // Copied now, because it could not be reached through this popup once that is gone. With A
        // below B below C, a synthesis in C refreshes B, which passes it to A; if B has closed, C
        // calls A's refresh directly.
        std::function<void()> further = fun_callback_update;
        // This local pointer ends with the function; from then on the new popup is kept alive by
        // the handlers on its widgets.
        auto popup = createSynthesisLayer();
        engine::NodePtr l = popup->showSubSynthesisInfo(s.get(), details, id, [below, further] {
            if (auto b = below.lock())
                b->refresh();
            else if (further)
                further();
        });
        details->pushFunctionLayer(l);
        closeLayer(*popup, l);
        resetButtonTouchTime(icon);
    }
}

// Prepares the effect ahead of its first use. If it can't be loaded the popup works without it,
// since playEquipmentArmature tests for it.
void SynthesisLayer::initEquipmentArmature() {
    WidgetPtr root = widget_info.lock();
    if (!root) return;
    loadArmatureJson(getResPathStringUIArmature("zhuangbei"));
    engine::ArmaturePtr armature = engine::Armature::create("zhuangbei");
    if (!armature || armature->isEmpty()) return;
    armature->setScale(0.7f);
    setNodeArmatureType(armature);
    root->addChild(armature, 2);
    armatureSynthesis = armature;
}

void SynthesisLayer::playEquipmentArmature(const WidgetPtr& at) {
    if (auto armature = std::dynamic_pointer_cast<engine::Armature>(armatureSynthesis.lock()); armature && at) {
        armature->setAnchorPoint(at->getAnchorPoint());
        // The widget may sit deep in the layout, so its position is taken through its parent into
        // world space before the armature, a child of the root, is placed. A centre of (100, 200)
        // puts the effect at (112, 210).
        const engine::Vec2 centre = at->getParent() ? at->getParent()->convertToWorldSpace(at->getPosition())
                                                    : at->getPosition();
        armature->setPosition({centre.x + 12, centre.y + 10});
        armature->getAnimation().playWithIndex(0, -1, 0);
    }
    // Outside the test above, so the sound plays even when there is no armature to show.
    if (g_sound) g_sound->playEffect("chuan_zhuangbei");
}
