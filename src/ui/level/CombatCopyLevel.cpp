/*
 * Builds the scrolling list of one activity's battles and carries a tap on play to the hired-hero
 * choice. create makes the screen and passes the activity's data to init, which filters and sorts
 * the configuration rows; initUI then turns each row into a card. A card's index is its battle's
 * index in t_current_battles, and the touch listeners find the battle again by it. Listeners and
 * delayed callbacks hold the screen weakly, so a late one cannot keep a closed screen alive.
 */
#include "ui/level/CombatCopyLevel.h"

#include <algorithm>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "UserData.h"
#include "base/BaseDrop.h"
#include "base/BaseGood.h"
#include "dialog/DialogTip.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "manager/ManagerDropDuplicate.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerMidasTouch.h"
#include "ui/TopInfo.h"
#include "ui/level/ActivityBattleListData.h"
#include "ui/level/PreBattleData.h"
#include "util/IconFunctions.h"
#include "util/KitSound.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {

using engine::Json;
using engine::ui::findWidget;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::Widget;
using engine::ui::WidgetIndex;
using engine::ui::WidgetPtr;

constexpr const char* kFrameFile = "xuanxiaoguan_1.json";
constexpr const char* kCardFile = "xuanxiaoguan_1_1.json";
constexpr const char* kTitle = "关卡选择";
constexpr const char* kUsedUp = "今日次数已用完";
constexpr int kVoucherId = 9007;
constexpr int kTestStars = 3;
constexpr float kListLeft = 20;
constexpr float kEntranceSeconds = 0.2f;
constexpr float kEntranceStagger = 1.0f / 20;

long long idOf(const Json& row) {
    return initJsonField<long long>(row, "id", 0);
}

// An entry costs the sum of both fields: stamina 6 and lose_stamina 4 make 10, and a missing field
// adds 0. The card's label and pressPlay's test share this sum.
long long costOf(const Json& battle) {
    return initJsonField<long long>(battle, "stamina", 0) + initJsonField<long long>(battle, "lose_stamina", 0);
}

void toast(const std::string& text) {
    if (g_dialogtip) g_dialogtip->setShow(text);
}

Json objectOr(Json value) {
    return value.is_object() ? std::move(value) : Json::object();
}

} // namespace

// A shared_ptr must own the screen before init runs, as buildCard takes weak_from_this for its
// listeners; in a constructor that pointer would be empty and the play buttons would do nothing.
// t_stage is set in either case, so pressPlay reads it untested.
std::shared_ptr<CombatCopyLevel> CombatCopyLevel::create(const SceneValue& value) {
    auto screen = std::make_shared<CombatCopyLevel>();
    auto list = value.as<ActivityBattleListData>();
    if (!list) {
        engine::logInfo("CombatCopyLevel: opened without an activity; an empty list stands in");
        list = std::make_shared<ActivityBattleListData>();
    }
    screen->init(list);
    return screen;
}

ScreenResult CombatCopyLevel::makeScreen(const SceneValue& value) {
    auto screen = create(value);
    return {screen->getScene(), screen};
}

VELMORA_REGISTER_SCREEN(g_enum_scene_id::COMBAT_COPY_LEVEL, &CombatCopyLevel::makeScreen);

// What the cards read, from the star reply to the monster tables, has to be set before initUI,
// which builds them at once.
void CombatCopyLevel::init(const std::shared_ptr<ActivityBattleListData>& list) {
    t_stage = list;
    icon = list->icon;
    levelName = list->name;
    starInfo = list->starInfo;
    data = std::make_shared<PreBattleData>();
    data->tStage = Json{{"icon", icon}, {"id", list->id}, {"activities", 1}};
    data->defaultBattle = false;

    // Read at each build, as the list is built anew at each showing.
    t_all_battles = getJsonData(g_enum_n_json_file_name_id::DETAILED_ACTIVITIES);
    t_all_battle_monsters = objectOr(getJsonData(g_enum_n_json_file_name_id::ACTIVITIES_MONSTER));
    t_all_monsters = objectOr(getJsonData(g_enum_n_json_file_name_id::ALL_MONSTERS));
    // The table may be an object or an array. A row without an activity_id reads as -1, so it
    // stays out of a list whose id is 0.
    t_current_battles.clear();
    if (t_all_battles.is_object() || t_all_battles.is_array())
        for (const Json& row : t_all_battles)
            if (row.is_object() && initJsonField<long long>(row, "activity_id", -1) == list->id)
                t_current_battles.push_back(row);
    std::sort(t_current_battles.begin(), t_current_battles.end(),
              [](const Json& a, const Json& b) { return idOf(a) < idOf(b); });
    initUI();
}

namespace {
// Battle 1203 is looked up under the text "1203". The result points into the reply, so it is good
// only while the reply stays unchanged; null means no usable entry.
const Json* scoreEntry(const Json& reply, long long battleId) {
    const Json* scores = jsonMember(reply, "BattleScore");
    if (!scores || !scores->is_object()) return nullptr;
    const Json* entry = jsonMember(*scores, std::to_string(battleId));
    return entry && entry->is_object() ? entry : nullptr;
}
} // namespace

// The test activity gets full stars before the reply is looked at. Otherwise the reply's number is
// held within the card's three stars: 5 counts as 3, and -1 as 0.
int CombatCopyLevel::getBattleStar(long long battleId) const {
    if (t_stage && t_stage->id == kTestActivity) return kTestStars;
    const Json* entry = scoreEntry(starInfo, battleId);
    return entry ? std::clamp(initJsonField<int>(*entry, "star", 0), 0, 3) : 0;
}

int CombatCopyLevel::getBattleScore(long long battleId) const {
    const Json* entry = scoreEntry(starInfo, battleId);
    return entry ? initJsonField<int>(*entry, "score", 0) : 0;
}

// The first row with is_boss 1 decides. If its monster is not in the monster table the result is
// empty, and later boss rows are not tried.
std::string CombatCopyLevel::bossPicture(long long battleId) const {
    const Json* rows = jsonMember(t_all_battle_monsters, std::to_string(battleId));
    if (!rows || (!rows->is_array() && !rows->is_object())) return {};
    for (const Json& row : *rows) {
        if (!row.is_object() || initJsonField<int>(row, "is_boss", 0) != 1) continue;
        const Json* monster =
            jsonMember(t_all_monsters, std::to_string(initJsonField<long long>(row, "monster_id", 0)));
        return monster && monster->is_object() ? initJsonField<std::string>(*monster, "res", "") : std::string();
    }
    return {};
}

// Takes the goods in the order of the drop entries and may stop inside one: with 4 slots, entries
// of 3 and 2 goods give the 3 and the first of the 2. A good listed twice is kept twice.
std::vector<long long> CombatCopyLevel::dropGoods(long long battleId) {
    std::vector<long long> goods;
    for (const auto& drop : ManagerDropDuplicate::getInstance().getBaseDropByBattleId(battleId))
        for (long long good : drop->getDropGoodIds()) {
            if (goods.size() >= kDropSlots) return goods;
            goods.push_back(good);
        }
    return goods;
}

WidgetPtr CombatCopyLevel::cardWidget(size_t i) const {
    return i < t_cards.size() ? t_cards[i].lock() : nullptr;
}

// The order matters: the scene exists first because buildCard hands it to the goods icons, and the
// template is found before the cards are cloned from it. An empty widget stands in for a layout
// that did not load.
void CombatCopyLevel::initUI() {
    scene = engine::Scene::create();
    LoadgameUI& ui = LoadgameUI::getInstance();
    widget_back = ui.loadWidgetByID(g_enum_n_ui_file_name_id::COMBAT_LEVLE_BACK_INFO);
    if (!widget_back) widget_back = Widget::create();
    widget_cards = ui.loadWidgetByID(g_enum_n_ui_file_name_id::COMBAT_LEVLE_ENEMY_INFO);
    if (!widget_cards) widget_cards = Widget::create();
    widget_back->setTouchEnabled(true);
    widget_cards->setTouchEnabled(true);

    lsitView = findWidget<engine::ui::ListView>(widget_back, "ListView_choice_xg", kFrameFile);
    lsitView->setItemsMargin(0);
    const float visibleWidth = engine::Director::getInstance().getVisibleSize().width;
    lsitView->setPositionX(visibleWidth);
    card_template = findWidget(widget_cards, "root", kCardFile);
    card_template->setVisible(false);

    t_cards.clear();
    for (size_t i = 0; i < t_current_battles.size(); ++i)
        lsitView->pushBackCustomItem(buildCard(i, t_current_battles[i]), false);
    lsitView->refreshView();

    findWidget<Text>(widget_back, "stage_name", kFrameFile)->setString(levelName);
    if (!icon.empty())
        findWidget<ImageView>(widget_back, "stage_icon", kFrameFile)->loadTexture(getResPathStringMapIcon(icon));

    // The entrance on the next frame: the list comes in, each card from the right a little after the one above.
    std::weak_ptr<engine::ui::ListView> weakList = lsitView;
    std::vector<std::weak_ptr<Widget>> cards = t_cards;
    lsitView->scheduleOnce(
        [weakList, cards, visibleWidth](float) {
            auto list = weakList.lock();
            if (!list) return;
            list->setPositionX(kListLeft);
            for (size_t n = 0; n < cards.size(); ++n) {
                auto card = cards[n].lock();
                if (!card) continue;
                // The place the list gave the card is noted before the card is pushed aside, as
                // the move has to end there.
                const engine::Vec2 place = card->getPosition();
                card->setPositionX(visibleWidth);
                card->runAction(engine::Sequence::create(engine::DelayTime::create(float(n) * kEntranceStagger),
                                                         engine::MoveTo::create(kEntranceSeconds, place)));
            }
        },
        0, "activity_cards_entrance");

    scene->addChild(widget_cards, 0);
    scene->addChild(widget_back, 1);
    ui.addTopInfo(scene.get(), g_enum_n_top_info_type::LEVEL_AND_STAMINA);
    ui.setTopInfoTitle(kTitle, g_enum_n_top_info_type::LEVEL_AND_STAMINA);
    ui.addBottomMenu(scene.get());
}

// The listener keeps only the index, so t_current_battles must not be reordered once the cards
// exist. The clone is shown explicitly because the template it copies is hidden.
WidgetPtr CombatCopyLevel::buildCard(size_t index, const Json& battle) {
    const long long id = idOf(battle);
    WidgetPtr widget = card_template->clone();
    widget->setName("Enemy" + std::to_string(index + 1));
    widget->setVisible(true);
    const WidgetIndex w(widget, kCardFile);
    // The campaign's own widgets: the current-battle markers, the elite counter, the sweeps and their count.
    for (const char* name : {"Image_29", "Image_30", "Image_31", "Panel_42", "Image_35", "ssbonus_content",
                             "sweep_button", "sweep10_button", "nsweep"})
        w.find(name)->setVisible(false);

    w.find<Text>("level_name")->setString(initJsonField<std::string>(battle, "name", ""));
    w.find<Text>("stamina_cost")->setString(std::to_string(costOf(battle)));
    w.find<Text>("round_total")->setString(std::to_string(initJsonField<int>(battle, "round_num", 0)));
    auto voucher = g_managergood ? g_managergood->createBaseGoodById(kVoucherId) : nullptr;
    w.find<Text>("AtlasLabel_63")->setString(std::to_string(voucher ? voucher->getHoldNumber() : 0));
    const std::string boss = bossPicture(id);
    // No boss to show: the slot stays empty rather than showing another battle's face.
    if (!boss.empty())
        w.find<ImageView>("boss_avatar")->loadTexture(getResPathStringMonsterIcon(boss));
    else
        w.find("boss_avatar")->setVisible(false);
    const std::string sceneName = initJsonField<std::string>(battle, "scene", "");
    if (!sceneName.empty()) w.find<ImageView>("scene_bg")->loadTexture(getResPathStringBattleSceneBack(sceneName));
    // A player below player_lv sees the cover, yet the play button stays touchable, and pressPlay
    // then tells the level needed. A row without player_lv is not covered.
    const bool covered = UserData::getInstance().getUserLevel() < initJsonField<int>(battle, "player_lv", 0);
    w.find("scene_bg_cave01_hei")->setVisible(covered);
    const int stars = getBattleStar(id);
    w.find("Panel_satr")->setVisible(stars > 0);
    for (int k = 1; k <= 3; ++k)
        w.find("star_0" + std::to_string(k))->setVisible(k <= stars);

    int slot = 0;
    for (long long good : dropGoods(id)) {
        // The slot advances before the record is looked up, so a good without a record leaves its
        // slot empty and the later ones keep their places.
        ++slot;
        auto record = g_managergood ? g_managergood->getGoodById(int(good)) : nullptr;
        if (!record) continue;
        auto holder = w.find("Image_eq0" + std::to_string(slot));
        auto goodIcon = GoodsIconHandle(record, holder.get(), std::nullopt, scene.get());
        // The icon is drawn at its own size; the card's slots are smaller.
        const float iconWidth = goodIcon ? goodIcon->getContentSize().width * goodIcon->getScaleX() : 0;
        // Fits the icon to the holder's width: 100 wide at scale 0.8 is drawn 80 wide, and a
        // holder of 60 gives 0.8 * 60 / 80 = 0.6. A width of 0 is skipped, as it would be the
        // divisor.
        if (iconWidth > 0) goodIcon->setScale(goodIcon->getScaleX() * holder->getContentSize().width / iconWidth);
    }

    auto play = w.find("play_button");
    t_buttons.push_back(play);
    // A shared pointer here would close a ring from screen to widgets to listener and back, and
    // the screen would never be freed.
    std::weak_ptr<CombatCopyLevel> weak = weak_from_this();
    play->addTouchEventListener([weak, index](Widget* sender, engine::TouchPhase phase) {
        if (auto self = weak.lock()) self->pressPlay(sender, index, phase);
    });
    t_cards.push_back(widget);
    return widget;
}

void CombatCopyLevel::setOthersTouch(const Widget* except, bool enabled) {
    setButtonTouchEnabled(t_buttons, except, enabled);
}

// Began turns off the other play buttons, so two fingers cannot start two battles; Cancelled and
// the refusals turn them on again. Level, entries and stamina are tested in that order, and the
// first failure decides the message. With useCountNum 5, a useNum of 4 still passes and 5 does
// not.
void CombatCopyLevel::pressPlay(Widget* button, size_t index, engine::TouchPhase phase) {
    if (!isButtonTouch(button, g_enum_n_node_touch_enable_type::DEFAULT)) return;
    if (phase == engine::TouchPhase::Began) {
        setOthersTouch(button, false);
        return;
    }
    if (phase == engine::TouchPhase::Cancelled) {
        setOthersTouch(button, true);
        return;
    }
    if (phase != engine::TouchPhase::Ended || index >= t_current_battles.size()) return;
    setButtonTouchTime(button);
    playKitEffect("ui");
    const Json& battle = t_current_battles[index];
    const int needed = initJsonField<int>(battle, "player_lv", 0);
    if (UserData::getInstance().getUserLevel() < needed) {
        setOthersTouch(button, true);
        toast("等级到达" + std::to_string(needed) + "级后可进入");
        resetButtonTouchTime(button);
        return;
    }
    if (t_stage->useNum >= t_stage->useCountNum) {
        setOthersTouch(button, true);
        toast(kUsedUp);
        return;
    }
    if (costOf(battle) > UserData::getInstance().getUserStamina()) {
        setOthersTouch(button, true);
        BuyStamina(button);
        return;
    }
    const long long id = idOf(battle);
    // One table serves all cards, so these fields are written again at each accepted tap;
    // otherwise they would still hold the battle tapped before.
    data->tBattle = battle;
    data->star = getBattleStar(id);
    data->score = getBattleScore(id);
    data->countries = t_stage->countries;
    data->defaultBattle = false;
    if (!g_managerfinghtconfig) return;
    std::weak_ptr<CombatCopyLevel> weak = weak_from_this();
    std::weak_ptr<Widget> weakButton = std::static_pointer_cast<Widget>(button->shared_from_this());
    auto giveBack = [weak, weakButton] {
        if (auto self = weak.lock()) self->setOthersTouch(weakButton.lock().get(), true);
    };
    // The first callback goes on to the hired-hero choice; the second only gives the buttons back
    // and stays on the list.
    g_managerfinghtconfig->setFriendsData(
        [weak, giveBack] {
            auto self = weak.lock();
            // A list already left opens nothing.
            if (!self || engine::Director::getInstance().getRunningScene() != self->scene.get()) return;
            giveBack();
            GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::SELECT_Friend, SceneValue(self->data));
        },
        giveBack);
}
