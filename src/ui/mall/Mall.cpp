/*
 * Runs the shop screen: it builds the scene from a layout, switches between three panels, and
 * turns taps into chest draws, purchases or the gold store. Tabs and buttons share one touch
 * group, in which pressing one locks the others, while a scheduled refresh keeps free-draw badges,
 * prices and countdowns current. A draw goes from its tap through a price test in onDraw to
 * openLuckDraw, which allows one popup at a time on the scene. The callbacks hold the mall weakly,
 * so the scene does not keep it alive, and a shared_ptr must own it before initUI runs.
 */
#include "ui/mall/Mall.h"

#include <random>
#include <string>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "UserData.h"
#include "dialog/DialogButton.h"
#include "dialog/DialogTip.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/anim/Armature.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerMidasTouch.h"
#include "manager/ManagerUserData.h"
#include "ui/ScreenScene.h"
#include "ui/TopInfo.h"
#include "ui/mall/GoldStore.h"
#include "ui/mall/LuckDrawLayer.h"
#include "util/KitSound.h"
#include "util/NodeFunctions.h"
#include "util/Popup.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {

using engine::TouchPhase;
using engine::ui::Text;
using engine::ui::Widget;
using engine::ui::WidgetPtr;

constexpr float kBadgeBlink = 0.5f;
constexpr const char* kAnimationMovement = "Animation1";

// A null root, an absent name or a widget that is not a Text is skipped silently, so a layout
// without some label still works.
void setText(const WidgetPtr& root, const std::string& name, const std::string& text) {
    if (!root) return;
    if (auto t = std::dynamic_pointer_cast<Text>(engine::ui::Helper::seekWidgetByName(root, name))) t->setString(text);
}

void show(const WidgetPtr& root, const std::string& name, bool on) {
    if (!root) return;
    if (auto w = engine::ui::Helper::seekWidgetByName(root, name)) w->setVisible(on);
}

// The widget's panel: its child with the panel tag.
WidgetPtr panelOf(const WidgetPtr& tab) {
    // Only direct children are searched. Null comes back for a null tab, a missing tag or a child
    // that is no Widget, so callers test the result before using it.
    return tab ? std::dynamic_pointer_cast<Widget>(tab->getChildByTag(Mall::kPanelTag)) : nullptr;
}

} // namespace

// The order is the tab numbering: tab i is entry i - 1, so tab 1 is "chest_button". The loops over
// kTabs index this list directly, so it needs at least that many entries.
const std::vector<std::string>& Mall::tabNames() {
    static const std::vector<std::string> names = {"chest_button", "chest_button_2", "chest_button_3"};
    return names;
}

const std::vector<std::string>& Mall::shopkeeperLines() {
    static const std::vector<std::string> lines = {
        "小小柜台，三代未来",
        "哼，本店所售之物多为稀世珍宝，如无倾国之财，切莫多言！",
        "本店货品一应俱全，堪称居家旅行杀人越货之必备",
        "别盯着老娘看，老娘卖货不卖身!",
        "伙计们，把新到兵甲拿出来给这位爷开开眼！",
        "正所谓美酒赠佳人,宝剑配英雄 在我看来客官气度不凡，只是少了件趁手的兵器",
        "店小利薄，谢绝还价!",
        "天下熙熙,皆为利来，天下攘攘,皆为利往!",
        "客官，本店经营的都是上品，多选几件吧",
    };
    return lines;
}

// The tab number is stored before initUI because initTabs reads it to choose the visible panel.
// The build is not done in a constructor because weak_from_this gives an empty pointer until the
// shared_ptr exists.
std::shared_ptr<Mall> Mall::create(int openTag) {
    auto mall = std::make_shared<Mall>();
    mall->openTag = openTag;
    mall->initUI();
    return mall;
}

// Scene data that is not a number opens tab 1. The mall is returned beside its scene so that the
// receiver can hold on to both.
ScreenResult Mall::makeScreen(const SceneValue& data) {
    auto mall = create(data.isNumber() ? int(data.getNumber()) : 1);
    return {mall->getScene(), mall};
}

VELMORA_REGISTER_SCREEN(g_enum_scene_id::MALL_SCENE, &Mall::makeScreen);

// Installs the exit handler on the way out, so onExit is reached only for a scene handed out
// through here. The handler is weak because the mall itself holds the scene, and a strong capture
// would tie the two in a cycle.
engine::ScenePtr Mall::getScene() {
    if (auto s = std::dynamic_pointer_cast<ScreenScene>(scene)) {
        std::weak_ptr<Mall> weak = weak_from_this();
        s->setExitHandler([weak] {
            if (auto self = weak.lock()) self->onExit();
        });
    }
    return scene;
}

WidgetPtr Mall::find(const std::string& name) const {
    return widget ? engine::ui::Helper::seekWidgetByName(widget, name) : nullptr;
}

// Gives 0 while the wooden single draw is free. Without a user data manager nothing counts as free
// and the full price stands.
long long Mall::woodOnePriceNow() {
    return g_manageruserdata && g_manageruserdata->isCanFree() ? 0 : kWoodOnePrice;
}

// A golden timer of exactly 0 means the single draw is free; any other value gives the full price.
long long Mall::goldOnePriceNow() {
    return g_manageruserdata && g_manageruserdata->getWingLuckDrawStartTime() == 0 ? 0 : kGoldOnePrice;
}

void Mall::initUI() {
    scene = ScreenScene::create();
    widget = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::MALL);
    // With an empty widget in place of a layout that failed to load, the lookups below find
    // nothing and skip their work, and the scene still opens.
    if (!widget) widget = Widget::create();

    for (const char* badge : {"tanhao", "tanhao_1"})
        if (WidgetPtr w = find(badge)) setNodeFadeInAndOut(w, kBadgeBlink);
    show(widget, "tanhao", g_manageruserdata && g_manageruserdata->isCanFree());
    show(widget, "tanhao_1", g_manageruserdata && g_manageruserdata->getWingLuckDrawStartTime() == 0);

    scene->addChild(widget, 0);
    initTabs();
    initButtons();
    playLoop("shop_landlady", "shangdianchatu");
    playLoop("landlady_2", "kezhanchatu", true);
    playLoop("chest_woodinesschest", "mall_ui_effects_wood");
    playLoop("chest_goldchest", "mall_ui_effects_gold");

    setText(widget, "zongshengyu", std::to_string(UserData::getInstance().getMaxLuckdrawCount()));
    setText(widget, "shuzi_1", std::to_string(kWoodOnePrice));
    setText(widget, "shuzi_2", std::to_string(kWoodOnePrice));
    setText(widget, "jinbishu", std::to_string(kWoodTenPrice));
    setText(widget, "shuzi_3", std::to_string(kGoldOnePrice));
    setText(widget, "jinbishu_1", std::to_string(kGoldTenPrice));

    std::weak_ptr<Mall> weak = weak_from_this();
    scene->schedule(
        [weak](float) {
            if (auto self = weak.lock()) self->timeInfo(self->widget);
        },
        0, "mall_refresh");
    // Run once by hand so that the badges, prices and countdowns are right before the scheduler's
    // first call.
    timeInfo(widget);

    LoadgameUI& ui = LoadgameUI::getInstance();
    ui.addTopInfo(scene.get(), g_enum_n_top_info_type::MALL_AND_GOLD);
    ui.addBottomMenu(scene.get(), "btnShop");
}

// Loads the animation from a folder and file of the same name and centres it on the holder: a 200
// by 100 holder puts it at (100, 50). A missing holder returns before anything is loaded, and an
// animation that cannot be made is only logged. With behind set, the negative z order draws it
// under the holder's own content.
void Mall::playLoop(const std::string& holder, const std::string& animation, bool behind) {
    WidgetPtr at = find(holder);
    if (!at) return;
    loadArmatureJson("res/Animation/" + animation + "/" + animation);
    engine::ArmaturePtr armature = engine::Armature::create(animation);
    if (!armature || armature->isEmpty()) {
        engine::logInfo("mall: the animation %s cannot be made", animation.c_str());
        return;
    }
    setNodeArmatureType(armature);
    armature->getAnimation().play(kAnimationMovement, -1, 1);
    const engine::Size size = at->getContentSize();
    armature->setPosition(size.width / 2, size.height / 2);
    at->addChild(armature, behind ? -1 : 0);
}

void Mall::initTabs() {
    const auto& names = tabNames();
    // The panels must be tagged before the loop below, since panelOf finds them by this tag alone.
    for (const char* name : {"scroll_view", "landlady", "landlady_2"})
        if (WidgetPtr p = find(name)) p->setTag(kPanelTag);
    for (int i = 1; i <= kTabs; ++i) {
        WidgetPtr tab = find(names[size_t(i - 1)]);
        if (!tab) continue;
        tab->setTag(i);
        const bool selected = i == openTag;
        // The selected tab is the one that is not bright. selectedTab reads the choice back from
        // this flag, so the two must agree. An openTag outside 1 to kTabs leaves every tab bright
        // and every panel hidden.
        tab->setBright(!selected);
        if (WidgetPtr panel = panelOf(tab)) panel->setVisible(selected);
        addGroupButton(tab, false, false, [i](Mall& self, Widget*) { self.selectTab(i); });
    }
}

// Besides switching panels, this is how the gold store is left: it removes that layer by name and
// shows again the two widgets onGoldStore hid. It also picks new shopkeeper lines.
void Mall::selectTab(int tab) {
    const auto& names = tabNames();
    for (int i = 1; i <= kTabs; ++i) {
        WidgetPtr button = find(names[size_t(i - 1)]);
        if (!button) continue;
        button->setBright(i != tab);
        if (WidgetPtr panel = panelOf(button)) panel->setVisible(i == tab);
    }
    show(widget, "shop_landlady", true);
    show(widget, "Image_58", true);
    if (scene) scene->removeChildByName(kGoldShopName);
    setRandom(find("Label_59"));
    setRandom(find("Label_59_1"));
}

// No field tracks the current tab; it is read from the widgets. A tab counts only when it is
// dimmed and its panel is visible, and 0 means none does.
int Mall::selectedTab() const {
    const auto& names = tabNames();
    for (int i = 1; i <= kTabs; ++i) {
        WidgetPtr button = find(names[size_t(i - 1)]);
        WidgetPtr panel = panelOf(button);
        if (button && !button->isBright() && panel && panel->isVisible()) return i;
    }
    return 0;
}

void Mall::setRandom(const WidgetPtr& label) {
    auto text = std::dynamic_pointer_cast<Text>(label);
    if (!text) return;
    // Seeded with the second: two labels written in one second show one line.
    std::mt19937 pick(std::uint32_t(engine::clock().wallSeconds()));
    const auto& lines = shopkeeperLines();
    // The distribution includes both ends, hence size - 1: nine lines give indexes 0 to 8.
    text->setString(lines[std::uniform_int_distribution<size_t>(0, lines.size() - 1)(pick)]);
}

void Mall::groupTouchable(const Widget* except, bool on) {
    setButtonTouchEnabled(group_, except, on);
}

// Joins the button to the touch group and runs act when the touch ends on it. A guarded button
// drops any phase that isButtonTouch refuses. With keepLocked the group is still locked when act
// runs, so act must see to it that groupTouchable is called again on every path, or the other
// buttons stay dead.
void Mall::addGroupButton(const WidgetPtr& button, bool guarded, bool keepLocked,
                          std::function<void(Mall& self, Widget* w)> act) {
    group_.push_back(button);
    std::weak_ptr<Mall> weak = weak_from_this();
    button->addTouchEventListener([weak, guarded, keepLocked, act = std::move(act)](Widget* w, TouchPhase phase) {
        if (guarded && !isButtonTouch(w, g_enum_n_node_touch_enable_type::DEFAULT)) return;
        // The strong pointer lasts until the listener returns, so the mall survives an act that
        // drops its last other owner.
        auto self = weak.lock();
        if (!self) return;
        // The other buttons go dead while this one is held, so a second finger cannot start
        // another action. A cancelled touch must undo this, since it never reaches Ended.
        if (phase == TouchPhase::Began) self->groupTouchable(w, false);
        if (phase == TouchPhase::Cancelled) self->groupTouchable(w, true);
        if (phase != TouchPhase::Ended) return;
        if (!keepLocked) self->groupTouchable(w, true);
        playKitEffect("ui");
        act(*self, w);
    });
}

void Mall::initButtons() {
    struct Draw {
        const char* button;
        const char* category;
        int count;
    };
    for (const Draw& d : {Draw{"chest_extraction_time", LuckDrawLayer::kWooden, 1},
                          Draw{"chest_selected_ten_times", LuckDrawLayer::kWooden, 10},
                          Draw{"chest_extraction_time_2", LuckDrawLayer::kGolden, 1},
                          Draw{"chest_selected_ten_times_1", LuckDrawLayer::kGolden, 10}}) {
        WidgetPtr button = find(d.button);
        if (!button) continue;
        // Copied out of d, because the listener outlives this loop and its temporary list.
        const std::string category = d.category;
        const int count = d.count;
        addGroupButton(button, true, false, [category, count](Mall& self, Widget* w) {
            self.onDraw(category, count);
            resetButtonTouchTime(w);
        });
    }

    if (WidgetPtr stamina = find("the_purchase_of_physical_2")) {
        addGroupButton(stamina, true, false, [](Mall&, Widget* w) {
            setButtonTouchTime(w);
            BuyStamina(w);
        });
    }
    if (WidgetPtr cow = find("buy_gold_2")) {
        addGroupButton(cow, false, false, [](Mall& self, Widget*) {
            if (UserData::getInstance().getUserLevel() >= ManagerMidasTouch::getInstance().getJoinLevel())
                MidasTouch::open(self.shared_from_this());
            else if (g_dialogtip)
                g_dialogtip->setShow("您的等级不够");
        });
    }
    if (WidgetPtr store = find("the_purchase_of_physical")) {
        // The group stays locked after this tap because the store has to be fetched first;
        // onGoldStore unlocks it.
        addGroupButton(store, false, true, [](Mall& self, Widget*) { self.onGoldStore(); });
    }
}

// Tests whether the player can pay and opens the popup; it takes no currency itself. The single
// prices are worked out afresh here, so a free single draw tests a price of 0, while ten draws
// always test the full ten-draw price. Any category other than wooden is handled as golden.
// Without a user data manager the test fails and the shortage dialog is shown.
void Mall::onDraw(const std::string& category, int count) {
    // Mind the names: nGoldOnePrice is the wooden chest's price, while kGoldOnePrice belongs to
    // the golden chest, whose current price is nWingOnePrice.
    nGoldOnePrice = woodOnePriceNow();
    nWingOnePrice = goldOnePriceNow();
    const bool wooden = category == LuckDrawLayer::kWooden;
    const long long price = wooden ? (count == 1 ? nGoldOnePrice : kWoodTenPrice)
                                   : (count == 1 ? nWingOnePrice : kGoldTenPrice);
    const bool enough = g_manageruserdata && (wooden ? g_manageruserdata->isGoldEnough(price)
                                                     : g_manageruserdata->isRmbEnough(price));
    if (!enough) {
        if (g_dialogbutton) g_dialogbutton->setShow(wooden ? kGoldShort : kRmbShort);
        return;
    }
    if (!openLuckDraw(category, count)) return;
    // The guide's arrow goes only once a single draw's popup is really up; a refused or repeated
    // tap leaves it in place.
    if (count == 1 && g_managerguide) g_managerguide->removeArrow(scene.get());
}

bool Mall::openLuckDraw(const std::string& category, int count) {
    // A second tap while a chest waits would leave two chests that each charge.
    if (drawPopup()) return false;
    auto draw = LuckDrawLayer::create();
    engine::NodePtr layer = draw->showGoodsInfo(shared_from_this(), category, count);
    if (!layer) return false;
    pushFunctionLayer(layer);
    // Recorded only after the push, and without ownership: drawPopup and luckDraw have to lock
    // these members, so the mall does not keep a closed popup alive.
    drawPopup_ = layer;
    draw_ = draw;
    return true;
}

std::shared_ptr<LuckDrawLayer> Mall::luckDraw() const {
    return drawPopup() ? draw_.lock() : nullptr;
}

// The popup counts as open only while its layer is a child of this scene. The parent test matters
// because a removed layer may still be held elsewhere, and that must not block the next draw.
engine::NodePtr Mall::drawPopup() const {
    auto layer = drawPopup_.lock();
    return layer && layer->getParent() == scene.get() ? layer : nullptr;
}

// Asks the server for the store and shows it when the reply comes. Its button leaves the touch
// group locked, so the early return unlocks it too. That return covers a missing scene, a store
// already open and a request still under way.
void Mall::onGoldStore() {
    if (!scene || scene->getChildByName(kGoldShopName) || goldStoreAsked_) {
        groupTouchable(nullptr, true);
        return;
    }
    // Set before sending, so that a reply delivered during the call could still clear it.
    goldStoreAsked_ = true;
    std::weak_ptr<Mall> weak = weak_from_this();
    sendHttpJson(g_enum_http_api_id::GOLDSTORE, engine::Json::object(), [weak](bool ok, const engine::Json& reply) {
        auto self = weak.lock();
        if (!self) return;
        // The flag and the lock are released before the reply is judged, so a refusal also leaves
        // the buttons working and the store can be asked for again.
        self->goldStoreAsked_ = false;
        self->groupTouchable(nullptr, true);
        if (!ok) {
            setHttpTip(jsonMember(reply, "msg"));
            return;
        }
        // A reply after the player has left the mall draws nothing.
        if (!self->scene || engine::Director::getInstance().getRunningScene() != self->scene.get() ||
            self->scene->getChildByName(kGoldShopName))
            return;
        engine::NodePtr layer = GoldStore::create()->initUI(reply);
        if (!layer) return;
        self->pushFunctionLayer(layer);
        // This name is what selectTab removes the layer by and what keeps a second store from
        // opening.
        layer->setName(kGoldShopName);
        show(self->widget, "shop_landlady", false);
        show(self->widget, "Image_58", false);
    });
}

void Mall::pushFunctionLayer(const engine::NodePtr& layer) {
    if (scene && layer) scene->addChild(layer, kFunctionLayerZ);
}

// Only a direct child of this scene is removed, so a second call for the same layer does nothing.
void Mall::popFunctionLayer(const engine::NodePtr& layer) {
    if (layer && scene && layer->getParent() == scene.get()) layer->removeFromParent();
}

// Rewrites everything on the screen that depends on time or draw counts, and stores both single
// prices as it goes.
void Mall::timeInfo(const WidgetPtr& root) {
    if (!g_manageruserdata || !root) return;
    const UserData& user = UserData::getInstance();
    const long long woodTimer = g_manageruserdata->getLuckDrawStartTime();
    const int used = user.getLuckdrawCount();
    const int allowed = user.getMaxLuckdrawCount();
    const long long goldTimer = g_manageruserdata->getWingLuckDrawStartTime();

    setText(root, "shengyushu", std::to_string(allowed - used));
    // Exactly one of three wooden states shows. With 2 of 5 draws used, a timer of 0 shows free_1
    // and the badge, and a running timer shows jinbi_1. With 5 of 5 used only jinbi_1_0 shows, and
    // the price stays full even if the timer is 0.
    const bool woodLeft = used < allowed;
    const bool woodFree = woodLeft && woodTimer == 0;
    show(root, "free_1", woodFree);
    show(root, "tanhao", woodFree);
    show(root, "jinbi_1", woodLeft && !woodFree);
    show(root, "jinbi_1_0", !woodLeft);
    nGoldOnePrice = woodFree ? 0 : kWoodOnePrice;

    // The golden chest has no draw count to check here; its timer alone decides.
    const bool goldFree = goldTimer == 0;
    show(root, "free_2", goldFree);
    show(root, "tanhao_1", goldFree);
    show(root, "jinbi_2", !goldFree);
    nWingOnePrice = goldFree ? 0 : kGoldOnePrice;

    const auto [minutes, seconds] = getTimeStringWithMinuteSecond(woodTimer);
    setText(root, "shijian1", minutes);
    setText(root, "shijian", seconds);
    const HoursMinuteSecond golden = getTimeStringWithHoursMinuteSecond(goldTimer);
    setText(root, "shijian2", golden.hours);
    setText(root, "shijian1_1", golden.minutes);
    setText(root, "shijian_1", golden.seconds);
}

// Called by the scene's exit handler, and only if the mall is still alive at that moment.
void Mall::onExit() {
    setClearAllCache();
}
