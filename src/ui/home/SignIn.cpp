/*
 * Shows the sign-in calendar, lets the player claim the next day's reward, and draws the popups
 * that describe or announce a reward. The count of claimed days, the flag for an open claim and
 * the reward table live in the user data; the calendar reads them to fill its cells, place stamps
 * and choose what a tap does. An accepted claim first updates that data, then credits the award,
 * then redraws the calendar if it is still up, and the rewards popup waits for the new stamp to
 * land. Open details are tracked by a flag and a node tag that have to change together.
 */
#include "ui/home/SignIn.h"

#include <string>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "base/BaseGenerals.h"
#include "base/BaseGood.h"
#include "dialog/DialogButton.h"
#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "ui/home/HomeHooks.h"
#include "ui/home/HomePage.h"
#include "util/IconFunctions.h"
#include "util/KitSound.h"
#include "util/NodeFunctions.h"
#include "util/PopupHooks.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {

using engine::TouchPhase;
using engine::ui::Text;
using engine::ui::Widget;
using engine::ui::WidgetPtr;

constexpr const char* kRules =
    "签到说明：\n每月累计签到天数，领取相对应的签到奖励，记得每天来签到领取属于你的丰厚奖励。";
constexpr int kPopupZ = 100;
// A new stamp shrinks for 0.5 s and rests for 0.3 s, so whatever follows its landing starts after
// 0.8 s.
constexpr float kStampShrink = 0.5f, kStampWait = 0.3f;
constexpr float kCellCurrencyScale = 0.7f, kCellCurrencyX = 4, kCellCurrencyY = 40;

// A null root or a missing name gives null, which setText and show take as nothing to do.
WidgetPtr named(const engine::NodePtr& root, const std::string& name) {
    return root ? engine::ui::Helper::seekWidgetByName(root, name) : nullptr;
}

void setText(const engine::NodePtr& root, const std::string& name, const std::string& text) {
    if (auto t = std::dynamic_pointer_cast<Text>(named(root, name))) t->setString(text);
}

void show(const engine::NodePtr& root, const std::string& name, bool on) {
    if (auto w = named(root, name)) w->setVisible(on);
}

// The picture of a reward in a holder: the head of a hero, the icon of a good, or a currency icon.
void rewardPicture(Widget* holder, const std::shared_ptr<BaseGenerals>& general, const std::shared_ptr<BaseGood>& good,
                   const std::string& type, std::optional<long long> count) {
    // Without a holder there is nowhere to draw. A hero or item whose object is null matches no
    // branch below, so its holder stays without a picture.
    if (!holder) return;
    if (type == "hero" && general)
        setHeadImage(general, holder);
    else if (type == "item" && good)
        GoodsIconHandle(good, holder, count);
    else if (type == "money")
        setDiamondsImage(holder, count);
    else if (type == "gold")
        setCoinImage(holder, count);
}

std::string quantityText(std::optional<long long> n) {
    // A missing number is not the same as 0: it gives an empty text, while 0 is written out.
    return n ? std::to_string(*n) : "";
}

} // namespace

// --------------------------------------------------------------------------- the calendar

std::shared_ptr<SignIn> SignIn::create() {
    return std::make_shared<SignIn>();
}

engine::NodePtr SignIn::TransferParameters(const std::shared_ptr<HomePage>& page) {
    // The page is kept as a weak handle, so an open calendar does not keep the page alive. It has
    // to be set before the close button can refresh the header through it.
    homePage = page;
    return initUI();
}

WidgetPtr SignIn::cellOf(int day) const {
    // Cells are numbered from 1, so day 7 is Panel_7. A day the layout has no cell for gives null,
    // which the callers check.
    return named(widget, "Panel_" + std::to_string(day));
}

engine::NodePtr SignIn::initUI() {
    engine::NodePtr layer = engine::Node::create();
    // placeStamp reads layer_ and converts positions through the node tree, so the layer has to be
    // stored and the widget added to it before the stamps are placed below.
    layer_ = layer;
    widget = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::SINGIN);
    if (!widget) widget = Widget::create();
    layer->addChild(widget, 0, 0);
    btnHandleInfo();
    AlreadySignin();
    showGoodInfo(1);
    // Days here count claims, not dates: with 3 claimed, cells 1 to 3 are stamped whatever dates
    // the claims fell on. Without user data no cell is stamped.
    const long long claimed = g_manageruserdata ? g_manageruserdata->getSigninData().countId : 0;
    for (long long day = 1; day <= claimed; ++day) placeStamp(int(day), false, nullptr);
    if (WidgetPtr panel = named(widget, "Panel_sigin")) {
        std::weak_ptr<SignIn> weak = weak_from_this();
        panel->addTouchEventListener([weak](Widget*, TouchPhase phase) {
            if (phase != TouchPhase::Ended) return;
            if (auto self = weak.lock()) self->closeDetails();
        });
    }
    return layer;
}

void SignIn::btnHandleInfo() {
    std::weak_ptr<SignIn> weak = weak_from_this();
    if (WidgetPtr close = named(widget, "sign_in_close")) {
        close->addTouchEventListener([weak](Widget*, TouchPhase phase) {
            if (phase != TouchPhase::Ended) return;
            playKitEffect("ui");
            auto self = weak.lock();
            if (!self) return;
            // The header is rewritten while the calendar is still up. If the page is gone, the
            // calendar just closes.
            if (auto page = self->homePage.lock()) page->initInfo();
            setLayerRemove(self->layer_.lock());
        });
    }
    if (WidgetPtr rules = named(widget, "sign_in_award_description")) {
        rules->addTouchEventListener([weak](Widget*, TouchPhase phase) {
            if (phase != TouchPhase::Ended) return;
            playKitEffect("ui");
            // Details are closed first so that they are not left open under the rules dialog.
            if (auto self = weak.lock()) self->closeDetails();
            if (!g_dialogbutton) return;
            g_dialogbutton->setShow(kRules, "big");
            closeLayer(*g_dialogbutton);
        });
    }
}

void SignIn::AlreadySignin() {
    // Without user data the count reads 0 and the month is left empty.
    const SignInData* data = g_manageruserdata ? &g_manageruserdata->getSigninData() : nullptr;
    setText(widget, "cishu_1", std::to_string(data ? data->countId : 0));
    if (WidgetPtr count = named(widget, "cishu_1")) {
        // The words around the number follow its width.
        if (auto parent = dynamic_cast<Widget*>(count->getParent())) {
            // Each child starts 4 past the end of the one before: widths 40, 20 and 40 give x 0,
            // 44 and 68. The count has to be written first, or its old width would be used.
            float x = 0;
            for (const auto& child : parent->getChildren()) {
                child->setPositionX(x);
                x += child->getContentSize().width + 4;
            }
        }
    }
    setText(widget, "qiandaoriqi", data ? data->month : "");
}

void SignIn::showGoodInfo(int from) {
    if (!g_manageruserdata) return;
    const SignInData& data = g_manageruserdata->getSigninData();
    // Days start at 1 and the table at 0, so day 5 reads entry 4. A start below 1 is raised to 1,
    // since i - 1 on an unsigned 0 would wrap round to a huge index.
    for (size_t i = size_t(std::max(from, 1)); i <= data.signin_table.size(); ++i) {
        const SignInEntry& entry = data.signin_table[i - 1];
        WidgetPtr cell = cellOf(int(i));
        if (!cell) continue;
        if (entry.type == "hero") {
            auto general = ManagerWeapon::getInstance().createBaseGeneralsById(int(entry.id));
            // A hero the tables lack is logged and the cell gets no picture, but it still receives
            // its touch handler below.
            if (general)
                setHeadImage(general, cell.get());
            else
                engine::logInfo("sign-in: day %zu names hero %lld, which the tables lack", i, entry.id);
        } else if (entry.type == "item") {
            auto good = g_managergood ? g_managergood->getGoodById(int(entry.id)) : nullptr;
            if (good)
                GoodsIconHandle(good, cell.get(), entry.num);
            else
                engine::logInfo("sign-in: day %zu names good %lld, which the tables lack", i, entry.id);
        } else if (entry.type == "money" || entry.type == "gold") {
            WidgetPtr icon = entry.type == "money" ? setDiamondsImage(cell.get(), entry.num)
                                                   : setCoinImage(cell.get(), entry.num);
            // Smaller than in a reward row, so that four digits stay inside the day's cell.
            if (icon) {
                // The factor multiplies the scale the icon already has: one drawn at 0.8 ends at
                // 0.56.
                icon->setScale(icon->getScaleX() * kCellCurrencyScale);
                icon->setPosition(kCellCurrencyX, kCellCurrencyY);
            }
        }
        cell->setTouchEnabled(true);
        ReceiveHandleInfo(entry, int(i), cell);
    }
}

// Decides what a tap on the cell does, from the user data as it is now: with 4 days claimed and
// bFirst still set, day 5 claims and the other days show their details. The choice is not made
// again at the tap, so a cell has to be passed here once more after its claim, as onClaimed does.
// User data must exist, since it is read without a check.
void SignIn::ReceiveHandleInfo(const SignInEntry& entry, int position, const WidgetPtr& cell) {
    const SignInData& data = g_manageruserdata->getSigninData();
    std::weak_ptr<SignIn> weak = weak_from_this();
    // The handlers run long after this call, so they keep their own copy of the entry instead of a
    // reference into the reward table, which may have changed by then.
    const SignInEntry copy = entry;
    if (data.bFirst && position == data.countId + 1) {
        cell->addTouchEventListener([weak, copy](Widget* w, TouchPhase phase) {
            // One claim at a time: the cell refuses further taps until a refusal lets it go.
            if (!isButtonTouch(w, g_enum_n_node_touch_enable_type::HTTP)) return;
            if (phase != TouchPhase::Ended) return;
            if (auto self = weak.lock()) self->claim(w, copy);
        });
        return;
    }
    cell->addTouchEventListener([weak, copy](Widget*, TouchPhase phase) {
        if (phase != TouchPhase::Ended) return;
        playKitEffect("ui");
        if (auto self = weak.lock()) self->toggleDetails(copy);
    });
}

void SignIn::closeDetails() {
    if (!isExist) return;
    // The flag is lowered before the layer is looked up, so it is right even when the layer has
    // already gone.
    isExist = false;
    engine::NodePtr layer = layer_.lock();
    if (!layer) return;
    if (engine::NodePtr open = layer->getChildByTag(kDetailsTag)) open->removeFromParent();
}

void SignIn::toggleDetails(const SignInEntry& entry) {
    // A tap while details are open closes them, even if it falls on another day; that day's
    // details then need a second tap.
    if (isExist) {
        closeDetails();
        return;
    }
    std::shared_ptr<BaseGenerals> general;
    std::shared_ptr<BaseGood> good;
    // Stays empty for a hero, which has no quantity; the other types take theirs from the entry.
    std::optional<long long> num;
    if (entry.type == "hero") {
        general = ManagerWeapon::getInstance().createBaseGeneralsById(int(entry.id));
    } else {
        if (entry.type == "item" && g_managergood) good = g_managergood->getGoodById(int(entry.id));
        num = entry.num;
    }
    engine::NodePtr layer = layer_.lock();
    if (!layer) return;
    auto details = SignInDetails::create();
    engine::NodePtr popup = details->showGoodsInfo(general, good, entry.type, num, entry.count_id, true);
    // closeDetails finds this layer by its tag, and isExist has to match its presence. If the
    // layer were removed by another path, the flag would stay set and the next tap would open
    // nothing.
    layer->addChild(popup, kPopupZ, kDetailsTag);
    setLayerScaleTo(*details);
    isExist = true;
}

void SignIn::claim(Widget* cell, const SignInEntry& entry) {
    playKitEffect("ui");
    // The cell is held until the reply. A refusal lets it go so that the player can try again;
    // after an accepted claim onClaimed gives the cell its details handler instead.
    setButtonTouchTime(cell);
    std::weak_ptr<SignIn> weak = weak_from_this();
    std::weak_ptr<Widget> weakCell = std::static_pointer_cast<Widget>(cell->shared_from_this());
    const SignInEntry copy = entry;
    // Closing the calendar must not lose an accepted award, so the user data and the award are
    // handled without it, and the weak handle is tried at the last step alone.
    sendHttpJson(g_enum_http_api_id::SIGNIN_RECEIVE, nullptr, [weak, weakCell, copy](bool ok, const engine::Json& reply) {
        if (!ok) {
            setHttpTip(jsonMember(reply, "msg"));
            if (auto c = weakCell.lock()) resetButtonTouchTime(c.get());
            return;
        }
        // The claim is the player's from here on, whether or not the calendar still stands.
        if (g_manageruserdata) {
            // Both fields change before onClaimed runs, because it writes the count and chooses
            // the cell's handler from them. After a claim on day 5 the count is 5 and bFirst is
            // false, so the cell no longer claims.
            SignInData& data = g_manageruserdata->getSigninData();
            data.bFirst = false;
            ++data.countId;
        }
        const std::optional<Shown> shown = grant(reply);
        if (auto self = weak.lock()) self->onClaimed(copy, shown);
    });
}

// An empty shown means nothing was credited. The count and the stamp are brought up to date all
// the same, since the claim itself was accepted; just the rewards popup is left out.
void SignIn::onClaimed(const SignInEntry& entry, const std::optional<Shown>& shown) {
    engine::NodePtr layer = layer_.lock();
    if (!layer || !layer->getParent()) return;
    AlreadySignin();
    if (WidgetPtr cell = cellOf(entry.count_id)) ReceiveHandleInfo(entry, entry.count_id, cell);
    std::weak_ptr<SignIn> weak = weak_from_this();
    placeStamp(entry.count_id, true, [weak, shown] {
        playKitEffect("sealing");
        // Looked up again because the calendar may have been closed while the stamp was landing.
        auto self = weak.lock();
        engine::NodePtr layer = self ? self->layer_.lock() : nullptr;
        if (!layer || !shown || !layer->getParent()) return;
        auto rewards = Rewards::create();
        engine::NodePtr popup = rewards->showGoodsInfo(shown->general, shown->good, shown->type, shown->num);
        layer->addChild(popup, kPopupZ);
        setLayerScaleTo(*rewards);
        closeLayer(*rewards);
    });
}

// landed belongs to the end of the animation: it is not called for a stamp placed without one, nor
// when the day has no cell or the layer is gone.
void SignIn::placeStamp(int day, bool animate, std::function<void()> landed) {
    WidgetPtr cell = cellOf(day);
    engine::NodePtr layer = layer_.lock();
    if (!cell || !cell->getParent() || !layer) return;
    // The cell's position is in its parent's space while the stamp is a child of the layer, so it
    // is converted through world coordinates. The offsets are added before the conversion and so
    // follow any scaling of the parent.
    const engine::Vec2 at = layer->convertToNodeSpace(
        cell->getParent()->convertToWorldSpace({cell->getPositionX() + kStampDx, cell->getPositionY() + kStampDy}));
    auto stamp = engine::Sprite::create(kStamp);
    stamp->setPosition(at.x, at.y);
    layer->addChild(stamp, kStampZ);
    if (!animate) return;
    stamp->setScale(10);
    stamp->runAction(engine::Sequence::create({engine::ScaleTo::create(kStampShrink, 1), engine::DelayTime::create(kStampWait),
                                               engine::CallFunc::create([landed] {
                                                   // Calling an empty std::function would throw, so a
                                                   // caller may pass none.
                                                   if (landed) landed();
                                               })}));
}

// Credits the award of an accepted claim and gives back what the rewards popup should show. It
// works from the reply and the managers alone, so it needs no calendar. An award it cannot use is
// logged and gives nullopt, so that no popup announces something the player did not get.
std::optional<SignIn::Shown> SignIn::grant(const engine::Json& reply) {
    const engine::Json* award = jsonMember(reply, "ret_award");
    if (!award || !award->is_object()) {
        engine::logInfo("sign-in: an accepted claim without its award; nothing granted");
        return std::nullopt;
    }
    Shown shown;
    shown.type = initJsonField(*award, "type", "");
    const int id = initJsonField<int>(*award, "id", 0);
    const long long num = initJsonField<long long>(*award, "num", 0);
    if (shown.type == "hero") {
        // With is_exsit set, the hero comes as souls instead. The type is switched to item so that
        // the popup shows the good that was added and not the hero.
        if (initJsonField<bool>(*award, "is_exsit", false)) {
            const int soul = initJsonField<int>(*award, "soul", 0);
            const long long souls = initJsonField<long long>(*award, "soul_num", 0);
            auto good = g_managergood ? g_managergood->getGoodById(soul) : nullptr;
            if (!good || souls < 1) {
                engine::logInfo("sign-in: the souls of hero %d are no good the tables hold", id);
                return std::nullopt;
            }
            // The smaller value is picked as a long long before the cast, so a huge count cannot
            // overflow the int: 50 adds 50, 1200 adds 999.
            g_managergood->addbaseGoodById(soul, int(std::min<long long>(souls, 999)));
            shown.type = "item";
            shown.good = good;
            shown.num = souls;
            return shown;
        }
        ManagerWeapon& roster = ManagerWeapon::getInstance();
        // A hero the roster holds already keeps the one it has.
        auto general = roster.getObjectWeaponWidthId(id);
        if (!general) general = roster.addGeneralsInfoById(id);
        if (!general) {
            engine::logInfo("sign-in: hero %d is not in the tables; nothing granted", id);
            return std::nullopt;
        }
        // The reply's record is applied to the hero the roster now holds. Without a record, or
        // when the update gives null, the general found or added above is the one shown.
        if (const engine::Json* record = jsonMember(reply, "new_hero"); record && record->is_object())
            if (auto updated = roster.updataGeneralsInfoByNetData(*record, true)) general = updated;
        shown.general = general;
        // num stays empty for a hero; the rewards popup writes a 1 by itself.
        return shown;
    }
    if (shown.type == "item") {
        auto good = g_managergood ? g_managergood->getGoodById(id) : nullptr;
        // Tested before anything is added, so an unknown good or a count below 1 changes nothing.
        if (!good || num < 1) {
            engine::logInfo("sign-in: good %d is not in the tables; nothing granted", id);
            return std::nullopt;
        }
        g_managergood->addbaseGoodById(id, int(std::min<long long>(num, 999)));
        shown.good = good;
        shown.num = num;
        return shown;
    }
    if (shown.type == "money" || shown.type == "gold") {
        // The award holds an amount to add to the balance, not a new total.
        if (g_manageruserdata) {
            if (shown.type == "money")
                g_manageruserdata->addUserRmb(num);
            else
                g_manageruserdata->addUserGold(num);
        }
        shown.num = num;
        return shown;
    }
    engine::logInfo("sign-in: an award of an unknown type; nothing granted");
    return std::nullopt;
}

// --------------------------------------------------------------------------- the details popup

std::shared_ptr<SignInDetails> SignInDetails::create() {
    return std::make_shared<SignInDetails>();
}

// Serves the calendar's days and a hero shown from elsewhere. A hero is drawn for both; goods and
// currencies are drawn with fromCalendar alone.
engine::NodePtr SignInDetails::showGoodsInfo(const std::shared_ptr<BaseGenerals>& general,
                                             const std::shared_ptr<BaseGood>& good, const std::string& type,
                                             std::optional<long long> num, std::optional<int> day,
                                             bool fromCalendar) {
    auto layer = engine::Node::create();
    widget = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::SINGIN_DETAIL);
    if (!widget) widget = Widget::create();
    Widget* holder = named(widget, "zhuangbei").get();
    if (type == "hero" && general) {
        setHeadImage(general, holder);
        setText(widget, "name", general->getName());
        show(widget, "LV", true);
        // The level is a fixed 1 and is not read from the general.
        setText(widget, "LV_Num", "1");
        setText(widget, "wenbenmiaoshu", general->getDesccription());
    } else if (fromCalendar) {
        if (type == "item" && good) {
            // The quantity has a label of its own further down, so the icon is drawn without one,
            // as are the currency icons.
            GoodsIconHandle(good, holder);
            setText(widget, "name", good->getName());
            setText(widget, "wenbenmiaoshu", good->getInfo());
        } else if (type == "money") {
            setDiamondsImage(holder);
            setText(widget, "wenbenmiaoshu", "签到获得大量元宝");
            setText(widget, "name", "元宝");
        } else if (type == "gold") {
            setCoinImage(holder);
            setText(widget, "wenbenmiaoshu", "签到获得大量金币");
            setText(widget, "name", "金币");
        }
        if (type == "item" || type == "money" || type == "gold") {
            show(widget, "shuzi1", true);
            setText(widget, "shuzi1", quantityText(num));
        }
    }
    // Without a day the widgets that go with the number are hidden, so that no phrase is left
    // standing around an empty place.
    if (day) {
        setText(widget, "shuzi", std::to_string(*day));
    } else {
        show(widget, "benyue", false);
        show(widget, "shuziceng", false);
    }
    layer->addChild(widget, 0, 0);
    return layer;
}

std::string SignInDetails::getPanelName() {
    return "sign_in_click_details_bj";
}

std::string SignInDetails::getClosePanelName() {
    // The panel takes touches so that a tap on it does not fall through to the backdrop, and the
    // backdrop needs them to be tapped at all.
    if (WidgetPtr panel = named(widget, "sign_in_click_details_bj")) panel->setTouchEnabled(true);
    if (WidgetPtr backdrop = named(widget, "Panel_14")) backdrop->setTouchEnabled(true);
    return "Panel_14";
}

// --------------------------------------------------------------------------- the rewards popup

std::shared_ptr<Rewards> Rewards::create() {
    return std::make_shared<Rewards>();
}

engine::NodePtr Rewards::showGoodsInfo(const std::shared_ptr<BaseGenerals>& general,
                                       const std::shared_ptr<BaseGood>& good, const std::string& type,
                                       std::optional<long long> num) {
    auto layer = engine::Node::create();
    widget = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::REWARDS);
    if (!widget) widget = Widget::create();
    // The button is part of the layer, so a strong handle in its handler would keep the layer
    // alive through its own child.
    std::weak_ptr<engine::Node> weakLayer = layer;
    if (WidgetPtr ok = named(widget, "Button_11")) {
        ok->addTouchEventListener([weakLayer](Widget*, TouchPhase) {
            playKitEffect("ui");
            if (auto l = weakLayer.lock()) removeUILayer(l);
        });
    }
    // This layout serves as a source to copy the row from and is not added to the layer. If the
    // row or the list is missing, the popup still opens, without a row.
    WidgetPtr rows = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::REWARDS_GOODS);
    WidgetPtr templ = named(rows, "Panel_14");
    auto list = std::dynamic_pointer_cast<engine::ui::ListView>(named(widget, "listView"));
    if (templ && list) {
        templ->setVisible(false);
        WidgetPtr row = templ->clone();
        // The clone takes over the template's hidden state, so it has to be made visible again.
        row->setVisible(true);
        Widget* holder = named(row, "zhuangbei_ceng").get();
        // The picture gets no count because the row writes the quantity in a text of its own.
        rewardPicture(holder, general, good, type, std::nullopt);
        if (type == "hero" && general) {
            setText(row, "zhuangbei_name", general->getName());
            setText(row, "zhuangbeishuliang", "1");
        } else {
            // Souls given in place of a hero arrive from grant as an item with its good, and so
            // appear under the good's name. A type that fits none of these leaves the name empty.
            setText(row, "zhuangbei_name", type == "item" && good ? good->getName()
                                           : type == "money"     ? "元宝"
                                           : type == "gold"      ? "金币"
                                                                 : "");
            setText(row, "zhuangbeishuliang", quantityText(num));
        }
        list->pushBackCustomItem(row);
        list->refreshView();
    }
    layer->addChild(widget, 0, 0);
    return layer;
}

std::string Rewards::getPanelName() {
    return "sign_in_popup_bj";
}

std::string Rewards::getClosePanelName() {
    // As in the details popup, the panel keeps its own taps from reaching the backdrop named here.
    if (WidgetPtr panel = named(widget, "sign_in_popup_bj")) panel->setTouchEnabled(true);
    return "Panel_14";
}

// --------------------------------------------------------------------------- hooks

void installSignInHooks() {
    // Gives the layer back without adding it to a scene; that is left to the caller, unlike the
    // cash cow's hook, which pushes its own layer.
    homeHooks().openSignIn = [](const std::shared_ptr<HomePage>& page) -> engine::NodePtr {
        auto calendar = SignIn::create();
        engine::NodePtr layer = calendar->TransferParameters(page);
        // The calendar lives as long as its layer: its handlers hold it only weakly.
        keepWithLayer(layer, calendar);
        return layer;
    };
    popupHooks().showGeneralsInfo = [](const std::shared_ptr<BaseGenerals>& general) -> PopupLayer {
        auto details = SignInDetails::create();
        // A hero with neither number nor day, so the parts that speak of a day are hidden.
        engine::NodePtr layer = details->showGoodsInfo(general, nullptr, "hero", std::nullopt, std::nullopt, false);
        // Nothing ties the details object to its layer here, so the two are handed over together.
        return {layer, details};
    };
}
