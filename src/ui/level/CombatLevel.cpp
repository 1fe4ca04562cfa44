/*
 * Shows a campaign stage's battles up to the player's progress and runs what their cards offer:
 * play, single and multiple sweeps, and paid resets of the elite count. init takes over mode and
 * stage, initLevelInfo picks the battles, and initUI builds the cards, the furthest battle on top.
 * An index into t_cards joins a card's widget, listeners and counters, so t_cards must keep its
 * order once built. Play writes the choice into the shared data table, while sweeps and resets
 * change the local counters only after the server agrees. b_sweep_out and b_reset_out each hold
 * back a second request while one is out.
 */
#include "ui/level/CombatLevel.h"

#include <algorithm>
#include <string>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "UserData.h"
#include "base/BaseDrop.h"
#include "base/BaseGood.h"
#include "dialog/DialogButton.h"
#include "dialog/DialogTip.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/anim/Armature.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerDrop.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerLevel.h"
#include "manager/ManagerMidasTouch.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerUserData.h"
#include "ui/TopInfo.h"
#include "ui/level/PreBattleData.h"
#include "ui/level/Sweeping.h"
#include "ui/level/TipSweep.h"
#include "util/IconFunctions.h"
#include "util/KitSound.h"
#include "util/NodeFunctions.h"
#include "util/Popup.h"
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
constexpr const char* kHighlightBase = "res/Animation/prompt_effect/prompt_effect";
constexpr const char* kUnveilBase = "res/Animation/official_residence/official_residence";
constexpr float kUnveilRise = 280;
constexpr float kUnveilDelay = 0.6f;
constexpr float kUnveilSettle = 0.5f;
constexpr int kUnveilZOrder = 100;
constexpr const char* kCardFile = "xuanxiaoguan_1_1.json";
constexpr const char* kTitle = "关卡选择";
constexpr const char* kNoResetsLeft = "主公，您购买的次数已用完";
constexpr const char* kSweepLevelToast = "您的等级尚未达到8级";
constexpr const char* kPaidSweepVipText = "达到VIP1级可以使用元宝进行扫荡";
constexpr const char* kMultiSweepVipText = "VIP等级达到4级解锁该功能";
// Ingots paid for each sweep that no voucher covers.
constexpr long long kIngotsAVoucher = 2;
constexpr long long kEasyStage = 101;
constexpr int kEasyStars = 3;
constexpr int kEasyScore = 3;
// What a cleared battle counts for if the reply has no entry, or no such field, for it.
constexpr int kUnscoredStars = 1;
constexpr int kUnscoredScore = 10000;
constexpr float kListLeft = 20;
constexpr float kEntranceSeconds = 0.2f;
constexpr float kEntranceStagger = 1.0f / 20;
constexpr float kHop = 10;
constexpr float kHopStep = 0.1f;

// Brings a table to one form: the values of an object or the elements of an array, copied so that
// they outlive the local table. A table of another kind gives no rows, and so an empty list.
std::vector<Json> rowsOf(int tableId) {
    std::vector<Json> rows;
    const Json table = getJsonData(tableId);
    if (table.is_object())
        for (auto& [key, row] : table.items())
            rows.push_back(row);
    else if (table.is_array())
        for (const Json& row : table)
            rows.push_back(row);
    return rows;
}

long long idOf(const Json& row) {
    return initJsonField<long long>(row, "id", 0);
}

void toast(const std::string& text) {
    if (g_dialogtip) g_dialogtip->setShow(text);
}

// The drawn look of a button that cannot act yet: unlit, and touch as asked.
void unlit(const WidgetPtr& button, bool touch) {
    button->setBright(false);
    button->setTouchEnabled(touch);
}

int heldVouchers() {
    return g_managergood ? g_managergood->getHoldBaseGoogNumById(CombatLevel::kVoucherId) : 0;
}

} // namespace

// A PreBattleData is taken as it is and shared, so what pressPlay writes into it is seen by
// whoever else holds it.
std::shared_ptr<CombatLevel> CombatLevel::create(const SceneValue& value) {
    auto screen = std::make_shared<CombatLevel>();
    auto table = value.as<PreBattleData>();
    if (!table) {
        // A maker that wrote a bare list table: the list works on a copy, which the history does not see.
        table = std::make_shared<PreBattleData>();
        if (auto list = value.as<CampaignBattleListData>()) {
            engine::logInfo("CombatLevel: opened with a bare battle list table; later choices stay off the history");
            static_cast<CampaignBattleListData&>(*table) = *list;
        } else {
            engine::logInfo("CombatLevel: opened without a battle choice table; an empty one stands in");
        }
    }
    screen->init(table);
    return screen;
}

ScreenResult CombatLevel::makeScreen(const SceneValue& value) {
    auto screen = create(value);
    return {screen->getScene(), screen};
}

VELMORA_REGISTER_SCREEN(g_enum_scene_id::COMBAT_LEVLE, &CombatLevel::makeScreen);

// The order is fixed: mode and stage decide which battles initLevelInfo keeps, and initUI makes
// the cards from those. A tStage that is no object becomes an empty one, whose id reads as 0.
void CombatLevel::init(const std::shared_ptr<PreBattleData>& table) {
    data = table;
    b_mode_elite = data->bElite;
    t_stage = data->tStage.is_object() ? data->tStage : Json::object();
    initLevelInfo();
    initUI();
}

void CombatLevel::initLevelInfo() {
    // Read at each build, as the list is built anew at each showing.
    t_all_battles = rowsOf(g_enum_n_json_file_name_id::LEVLE_BATTLES);
    const Json monsters = getJsonData(g_enum_n_json_file_name_id::BATTLE_MONSTERS);
    t_all_battle_monsters = monsters.is_object() ? monsters : Json::object();
    const Json all = getJsonData(g_enum_n_json_file_name_id::ALL_MONSTERS);
    t_all_monsters = all.is_object() ? all : Json::object();
    // is_extra counts only as zero or non-zero and must agree with the mode, so normal and elite
    // battles never share a list. A row without a stage reads as -1 and cannot match a stage id
    // that fell back to 0.
    const long long stage = idOf(t_stage);
    t_current_battles.clear();
    for (const Json& row : t_all_battles)
        if (initJsonField<long long>(row, "stage", -1) == stage &&
            (initJsonField<int>(row, "is_extra", 0) != 0) == b_mode_elite)
            t_current_battles.push_back(row);
    std::sort(t_current_battles.begin(), t_current_battles.end(),
              [](const Json& a, const Json& b) { return idOf(a) < idOf(b); });
}

// Compares the battle's id with the mode's one progress id, so it relies on ids rising along the
// campaign. With progress 1205, battle 1204 is CLEARED, 1205 CURRENT and 1206 AHEAD.
int CombatLevel::getBattleState(const Json& battle) const {
    const UserData& user = UserData::getInstance();
    const long long p = b_mode_elite ? user.getClearExtraId() : user.getClearLevelId();
    const long long id = idOf(battle);
    return id < p ? CLEARED : id == p ? CURRENT : AHEAD;
}

namespace {
// The reply's entry of the battle in BattleScore; a BattleScore that is no object counts as empty.
const Json* scoreEntry(const Json& reply, long long battleId) {
    const Json* scores = jsonMember(reply, "BattleScore");
    if (!scores || !scores->is_object()) return nullptr;
    const Json* entry = jsonMember(*scores, std::to_string(battleId));
    return entry && entry->is_object() ? entry : nullptr;
}
} // namespace

// Gives the stars, while getScore gives the score itself. A battle not yet cleared has 0 whatever
// the reply says; a cleared one without an entry counts 1, and an entry's 7 is held to 3. initInfo
// opens the sweeps by this number.
int CombatLevel::getBattleScore(int state, long long battleId) const {
    if (state != CLEARED) return 0;
    if (idOf(t_stage) == kEasyStage && !b_mode_elite) return kEasyStars;
    const Json* entry = scoreEntry(data->battlscore, battleId);
    return entry ? std::clamp(initJsonField<int>(*entry, "star", kUnscoredStars), 0, 3) : kUnscoredStars;
}

int CombatLevel::getScore(int state, long long battleId) const {
    if (state != CLEARED) return 0;
    if (idOf(t_stage) == kEasyStage) return kEasyScore;
    const Json* entry = scoreEntry(data->battlscore, battleId);
    return entry ? initJsonField<int>(*entry, "score", kUnscoredScore) : kUnscoredScore;
}

// sum uses up ncount and reset uses up nResetCount; buildCard subtracts them to get what is left.
// A battle the reply does not name has used nothing, hence {0, 0}.
std::pair<int, int> CombatLevel::getBattleChallenge(const std::string& battleId) const {
    const Json* sums = jsonMember(data->battlscore, "resetBattleSum");
    const Json* entry = sums && sums->is_object() ? jsonMember(*sums, battleId) : nullptr;
    if (!entry || !entry->is_object()) return {0, 0};
    // A server's counter out of range is held at the nearest end: more than 14 resets shows none left.
    return {std::clamp(initJsonField<int>(*entry, "sum", 0), 0, ncount),
            std::clamp(initJsonField<int>(*entry, "reset", 0), 0, nResetCount)};
}

// Finds the price of the k-th reset by its count field. An empty result means there is no such
// row, which buyChallenge treats differently from a price of 0.
std::optional<long long> CombatLevel::getChallengePrice(int k) {
    const Json table = getJsonData(g_enum_n_json_file_name_id::CHALLENGE_PRICE);
    if (table.is_array())
        for (const Json& row : table)
            if (initJsonField<int>(row, "count", -1) == k) return initJsonField<long long>(row, "cost", 0);
    return std::nullopt;
}

// The first row with is_boss 1 decides, and its monster_id leads into the monster table. No boss
// and an unknown monster both give an empty object, for which initInfo loads no picture.
Json CombatLevel::getEnemyByBattleId(long long battleId) const {
    const Json* rows = jsonMember(t_all_battle_monsters, std::to_string(battleId));
    if (!rows || (!rows->is_array() && !rows->is_object())) return Json::object();
    for (const Json& row : *rows) {
        if (initJsonField<int>(row, "is_boss", 0) != 1) continue;
        const Json* monster = jsonMember(t_all_monsters, std::to_string(initJsonField<long long>(row, "monster_id", 0)));
        return monster && monster->is_object() ? *monster : Json::object();
    }
    return Json::object();
}

std::string CombatLevel::resetOfferText(long long price, int resetsLeft) {
    return std::string(9, ' ') + "今日次数已用完,是否使用\n" + std::string(21, ' ') + std::to_string(price) + "元宝\n" +
           std::string(18, ' ') + "重置挑战机会\n" + std::string(13, ' ') + "今日还可购买:" +
           std::to_string(resetsLeft) + "/" + std::to_string(nResetCount);
}

// The scene comes first, since the goods icons and the unveiling layer use it. The list and the
// template must be found before the loop, as buildCard clones the one and refers to the other.
void CombatLevel::initUI() {
    scene = engine::Scene::create();
    LoadgameUI& ui = LoadgameUI::getInstance();
    widget_back = ui.loadWidgetByID(g_enum_n_ui_file_name_id::COMBAT_LEVLE_BACK_INFO);
    if (!widget_back) widget_back = Widget::create();
    widget_cards = ui.loadWidgetByID(g_enum_n_ui_file_name_id::COMBAT_LEVLE_ENEMY_INFO);
    if (!widget_cards) widget_cards = Widget::create();
    findWidget<Text>(widget_back, "stage_name", kFrameFile)->setString(initJsonField<std::string>(t_stage, "name", ""));
    const std::string icon = initJsonField<std::string>(t_stage, "icon", "");
    if (!icon.empty())
        findWidget<ImageView>(widget_back, "stage_icon", kFrameFile)->loadTexture(getResPathStringMapIcon(icon));

    lsitView = findWidget<engine::ui::ListView>(widget_back, "ListView_choice_xg", kFrameFile);
    lsitView->setItemsMargin(0);
    const float visibleWidth = engine::Director::getInstance().getVisibleSize().width;
    lsitView->setPositionX(visibleWidth);
    card_template = findWidget(widget_cards, "root", kCardFile);
    card_template->setVisible(false);

    // From the last battle down; battles ahead of the progress get no card.
    t_cards.clear();
    // Counting down with i-- > 0 suits an unsigned i and an empty list. index is the place in
    // t_cards, position the place by rising id: with five battles, the last two ahead, i = 2 gets
    // index 0 and position 3, and i = 0 gets index 2 and position 1.
    for (size_t i = t_current_battles.size(); i-- > 0;) {
        const Json& battle = t_current_battles[i];
        if (getBattleState(battle) == AHEAD) continue;
        const size_t index = t_cards.size();
        WidgetPtr card = buildCard(index, battle, int(i) + 1);
        lsitView->pushBackCustomItem(card, false);
    }
    lsitView->refreshView();

    // This has to come before the entrance: it raises the cards, and the entrance then takes the
    // raised places as its targets, so the cards slide in sideways and stay up until the show
    // ends. It also needs a front card, hence the test.
    if (data && data->lastBoss.value_or(false) && !t_cards.empty()) playBossUnveiling();
    // The entrance: the list comes in, each card from the right a little after the one above it.
    lsitView->setPositionX(kListLeft);
    for (size_t j = 0; j < t_cards.size(); ++j) {
        WidgetPtr card = t_cards[j].widget.lock();
        const engine::Vec2 place = card->getPosition();
        card->setPositionX(visibleWidth);
        card->runAction(engine::Sequence::create(engine::DelayTime::create(float(j) * kEntranceStagger),
                                                 engine::MoveTo::create(kEntranceSeconds, place)));
    }

    scene->addChild(widget_cards, 0);
    scene->addChild(widget_back, 1);
    ui.addTopInfo(scene.get(), g_enum_n_top_info_type::LEVEL_AND_STAMINA);
    ui.setTopInfoTitle(kTitle, g_enum_n_top_info_type::LEVEL_AND_STAMINA);
    ui.addBottomMenu(scene.get());
}

void CombatLevel::playBossUnveiling() {
    // The cards wait raised and the top card hidden while the boss is shown; the layer over the
    // screen keeps the list untouchable until the show ends.
    for (const Card& c : t_cards)
        if (auto w = c.widget.lock()) w->setPositionY(w->getPositionY() + kUnveilRise);
    if (auto top = t_cards.front().widget.lock()) top->setOpacity(0);
    auto layer = Widget::create();
    layer->setName("boss_unveiling");
    layer->setContentSize(engine::Director::getInstance().getVisibleSize());
    layer->setTouchEnabled(true);
    layer->setSwallowTouches(true);
    scene->addChild(layer, kUnveilZOrder);
    unveil_layer = layer;

    std::weak_ptr<CombatLevel> weak = weak_from_this();
    // The animation starts 0.6 s after the layer is added, and the layer already blocks touches
    // during that wait.
    layer->runAction(engine::Sequence::create(engine::DelayTime::create(kUnveilDelay), engine::CallFunc::create([weak] {
        auto self = weak.lock();
        if (!self) return;
        auto at = self->unveil_layer.lock();
        loadArmatureJson(kUnveilBase);
        engine::ArmaturePtr arm = engine::Armature::create("official_residence");
        // Without a usable armature no end event would come and the layer would go on swallowing
        // touches, so the show is ended here by hand.
        if (!at || !arm || arm->isEmpty()) {
            engine::logInfo("combat-level: the boss unveiling cannot play; the list opens at once");
            self->endBossUnveiling();
            return;
        }
        arm->getAnimation().setFrameEventCallFunc([](engine::Bone*, const std::string& name, int, int) {
            if (name == "boss_open_se01") playKitEffect("boss_open");
        });
        arm->getAnimation().setMovementEventCallFunc(
            [weak](engine::Armature*, engine::MovementEventType type, const std::string&) {
                if (type != engine::MovementEventType::COMPLETE) return;
                if (auto s = weak.lock()) s->endBossUnveiling();
            });
        at->addChild(arm);
        arm->getAnimation().playWithIndex(0);
    })));
}

void CombatLevel::endBossUnveiling() {
    auto layer = unveil_layer.lock();
    // A second call finds the weak pointer reset and returns; otherwise the cards would come down
    // by kUnveilRise twice.
    if (!layer) return;
    unveil_layer.reset();
    // Removed on the next frame: the armature reporting its end is a child of the layer.
    auto scheduled = std::weak_ptr<Widget>(layer);
    // Touch and sight are given up at once, so the list can be used while the layer still waits
    // for its removal.
    layer->setTouchEnabled(false);
    layer->setVisible(false);
    layer->runAction(engine::Sequence::create(engine::DelayTime::create(0), engine::CallFunc::create([scheduled] {
        if (auto l = scheduled.lock()) l->removeFromParent();
    })));
    // Takes back the rise given in playBossUnveiling, 280 down within 0.5 s, while the top card,
    // made transparent there, fades in.
    for (const Card& c : t_cards)
        if (auto w = c.widget.lock()) w->runAction(engine::MoveBy::create(kUnveilSettle, {0, -kUnveilRise}));
    if (auto top = t_cards.front().widget.lock()) top->runAction(engine::FadeIn::create(kUnveilSettle));
}

// Collects the card's state, appends it to t_cards and lets initInfo read it back from there, so
// index must equal t_cards.size() on entry. Adding the returned widget to the list is left to the
// caller.
WidgetPtr CombatLevel::buildCard(size_t index, const Json& battle, int position) {
    Card card;
    card.battle = battle;
    card.state = getBattleState(battle);
    const long long id = idOf(battle);
    const auto [sum, reset] = getBattleChallenge(std::to_string(id));
    // What is left is ncount less the entries used: if ncount is 3, a sum of 2 leaves 1. In the
    // elite list the same number limits both playing and sweeping.
    const int used = std::min(sum, ncount);

    WidgetPtr widget = card_template->clone();
    widget->setName("Enemy" + std::to_string(position));
    widget->setVisible(true);
    const WidgetIndex w(widget, kCardFile);
    w.find<Text>("num")->setString(std::to_string(ncount - used));
    if (b_mode_elite) {
        w.find("Panel_42")->setVisible(true);
        w.find<Text>("nsweep")->setString(std::to_string(ncount - used));
        card.nSweepCount = ncount - used;
        card.nResetNum = nResetCount - reset;
    } else {
        w.find("Panel_42")->setVisible(false);
        // A normal battle gets a fixed counter, which updateSwept leaves unchanged. Through
        // pressSweep it is also the number of sweeps that sweep10_button asks for in a normal
        // list.
        w.find<Text>("nsweep")->setString(std::to_string(kNormalCounter));
        card.nSweepCount = kNormalCounter;
        card.nResetNum = kNormalCounter;
    }
    for (int n : {29, 30, 31})
        w.find("Image_" + std::to_string(n))->setVisible(false);
    const bool current = card.state == CURRENT;
    if (current) {
        for (int n : {29, 30, 31})
            w.find("Image_" + std::to_string(n))->setVisible(true);
        hopMarker(widget);
        w.find("Panel_satr")->setVisible(false);
        w.find("Panel_42")->setVisible(false);
    }
    w.find("scene_bg_cave01_hei")->setVisible(current);

    if (data && data->n_mark_battle_id && *data->n_mark_battle_id == id) {
        loadArmatureJson(kHighlightBase);
        engine::ArmaturePtr mark = engine::Armature::create("prompt_effect");
        if (mark && !mark->isEmpty()) {
            mark->setName("prompt_effect");
            mark->setAnchorPoint({0, 0});
            mark->setPosition(-30, -35);
            mark->setScale(0.99f);
            mark->getAnimation().playWithIndex(0);
            widget->addChild(mark);
        }
        // Positions count from the lowest id, which lies at the bottom, so the first three may be
        // out of sight when the list opens. The jump waits 0.1 s because the cards are still being
        // added while this runs.
        if (position <= 3) {
            std::weak_ptr<engine::ui::ListView> list = lsitView;
            widget->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::CallFunc::create([list] {
                if (auto l = list.lock()) l->jumpToBottom();
            })));
        }
    }

    card.widget = widget;
    // t_cards gets a copy, so from here on the entry counts and the local card no longer does.
    // initInfo has to follow this line, as it reads t_cards[index].
    t_cards.push_back(card);
    initInfo(widget, index);
    return widget;
}

// Each marker waits its lead of 0, 0.1 or 0.2 s, rises 10, holds, falls and waits out the rest.
// The last wait is 0.2 s less the lead, so each cycle lasts 0.6 s and the three stay in step. A
// fourth marker would have a lead of 0.3 s and a negative last wait.
void CombatLevel::hopMarker(const WidgetPtr& widget) {
    const WidgetIndex w(widget, kCardFile);
    int i = 0;
    for (int n : {29, 30, 31}) {
        auto image = w.find("Image_" + std::to_string(n));
        const float lead = kHopStep * float(i++);
        image->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(lead), engine::MoveBy::create(kHopStep, {0, kHop}),
            engine::DelayTime::create(2 * kHopStep), engine::MoveBy::create(kHopStep, {0, -kHop}),
            engine::DelayTime::create(2 * kHopStep - lead))));
    }
}

void CombatLevel::initInfo(const WidgetPtr& widget, size_t index) {
    Card& card = t_cards[index];
    const Json& battle = card.battle;
    const long long id = idOf(battle);
    const long long cost =
        initJsonField<long long>(battle, "stamina", 0) + initJsonField<long long>(battle, "lose_stamina", 0);
    card.stars = getBattleScore(card.state, id);
    const WidgetIndex w(widget, kCardFile);

    auto play = w.find("play_button");
    t_buttons.push_back(play);
    std::weak_ptr<CombatLevel> weak = weak_from_this();
    play->addTouchEventListener([weak, index](Widget* sender, engine::TouchPhase phase) {
        if (auto self = weak.lock()) self->pressPlay(sender, index, phase);
    });
    auto sweep = w.find("sweep_button");
    auto sweep10 = w.find("sweep10_button");
    sweep->addTouchEventListener([weak, index](Widget* sender, engine::TouchPhase phase) {
        if (auto self = weak.lock()) self->pressSweep(sender, index, phase, false);
    });
    sweep10->addTouchEventListener([weak, index](Widget* sender, engine::TouchPhase phase) {
        if (auto self = weak.lock()) self->pressSweep(sender, index, phase, true);
    });
    // Sweeping needs all 3 stars. Below that both buttons take no touch and stay out of t_buttons;
    // if they were in it, setOthersTouch would turn their touch on again after the next tap.
    if (card.stars < 3) {
        unlit(sweep, false);
        unlit(sweep10, false);
    } else {
        const int level = UserData::getInstance().getUserLevel();
        const int vip = g_managermidastouch ? g_managermidastouch->getVip() : 0;
        // Unlit yet touchable, so that a tap still brings the level toast or the VIP notice that
        // says what is missing.
        if (level < kSweepLevel) sweep->setBright(false);
        if (level < kSweepLevel || vip < kMultiSweepVip) sweep10->setBright(false);
        t_buttons.push_back(sweep);
        t_buttons.push_back(sweep10);
    }

    // An absent nchapter asks for position 0; positions start at 1, so the stage's own chapter
    // number is used then.
    const Json chapter = ManagerLevel::getInstance().getChaptersByIndex(data->nchapter.value_or(0)).value_or(Json());
    // A chapter position that names no chapter: the stage's own chapter.
    const std::string chapterId = chapter.is_object() ? std::to_string(idOf(chapter))
                                                      : std::to_string(initJsonField<long long>(t_stage, "chapter", 0));
    // Chapter 3, stage sortid 2 and battle sortid 5 give "3-2-5 " followed by the battle's name.
    w.find<Text>("level_name")
        ->setString(chapterId + "-" + std::to_string(initJsonField<int>(t_stage, "sortid", 0)) + "-" +
                    std::to_string(initJsonField<int>(battle, "sortid", 0)) + " " +
                    initJsonField<std::string>(battle, "name", ""));
    w.find<Text>("stamina_cost")->setString(std::to_string(cost));
    w.find<Text>("round_total")->setString(std::to_string(initJsonField<int>(battle, "round_num", 0)));
    w.find<Text>("AtlasLabel_63")->setString(std::to_string(heldVouchers()));
    const Json boss = getEnemyByBattleId(id);
    const std::string res = initJsonField<std::string>(boss, "res", "");
    if (!res.empty()) w.find<ImageView>("boss_avatar")->loadTexture(getResPathStringMonsterIcon(res));
    const std::string sceneName = initJsonField<std::string>(battle, "scene", "");
    if (!sceneName.empty()) w.find<ImageView>("scene_bg")->loadTexture(getResPathStringBattleSceneBack(sceneName));
    for (int k = 1; k <= 3; ++k)
        w.find("star_0" + std::to_string(k))->setVisible(k <= card.stars);

    // The drops' goods across the entries, the first four.
    int slot = 0;
    // slot rises only for goods with a record, so the icons stand without gaps. The break leaves
    // the inner loop only; later drops are still visited but stop at once when the slots are full.
    for (const auto& drop : ManagerDrop::getInstance().getBaseDropByBattleId(id)) {
        for (long long good : drop->getDropGoodIds()) {
            if (slot >= kDropSlots) break;
            auto record = g_managergood ? g_managergood->getGoodById(int(good)) : nullptr;
            if (!record) continue;
            auto holder = w.find("Image_eq0" + std::to_string(++slot));
            auto icon = GoodsIconHandle(record, holder.get(), std::nullopt, scene.get());
            // The icon is drawn at its own size; the card's slots are smaller.
            const float iconWidth = icon ? icon->getContentSize().width * icon->getScaleX() : 0;
            if (iconWidth > 0) icon->setScale(icon->getScaleX() * holder->getContentSize().width / iconWidth);
        }
    }
}

void CombatLevel::setOthersTouch(const Widget* except, bool enabled) {
    setButtonTouchEnabled(t_buttons, except, enabled);
}

void CombatLevel::pressPlay(Widget* button, size_t index, engine::TouchPhase phase) {
    if (!isButtonTouch(button, g_enum_n_node_touch_enable_type::DEFAULT)) return;
    // Cancelled still passes during a sweep, because the touch that Began took from the other
    // buttons has to be given back.
    if (b_sweep_out && phase != engine::TouchPhase::Cancelled) return;
    if (phase == engine::TouchPhase::Began) {
        setOthersTouch(button, false);
        return;
    }
    if (phase == engine::TouchPhase::Cancelled) {
        setOthersTouch(button, true);
        return;
    }
    if (phase != engine::TouchPhase::Ended || index >= t_cards.size()) return;
    playKitEffect("ui");
    setButtonTouchTime(button);
    const Card& card = t_cards[index];
    const long long id = idOf(card.battle);
    // With no entries left the paid reset is offered before stamina is looked at. A normal
    // battle's counter stays at kNormalCounter.
    if (card.nSweepCount <= 0) {
        setOthersTouch(button, true);
        buyChallenge(button, index, id);
        return;
    }
    const long long cost =
        initJsonField<long long>(card.battle, "stamina", 0) + initJsonField<long long>(card.battle, "lose_stamina", 0);
    if (cost > UserData::getInstance().getUserStamina()) {
        setOthersTouch(button, true);
        BuyStamina(button);
        return;
    }
    // The choice goes into the shared table, which the hired-hero choice receives as it is. A
    // CURRENT battle gets 0 for both star and score.
    data->tBattle = card.battle;
    data->defaultBattle = true;
    data->star = getBattleScore(card.state, id);
    data->score = getScore(card.state, id);
    if (!g_managerfinghtconfig) return;
    std::weak_ptr<CombatLevel> weak = weak_from_this();
    std::weak_ptr<Widget> weakButton = std::static_pointer_cast<Widget>(button->shared_from_this());
    auto giveBack = [weak, weakButton] {
        auto self = weak.lock();
        if (self) self->setOthersTouch(weakButton.lock().get(), true);
    };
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

void CombatLevel::buyChallenge(Widget* button, size_t index, long long battleId) {
    if (index >= t_cards.size()) return;
    const int left = t_cards[index].nResetNum;
    // Works out which reset comes next. With nResetCount 14, 14 left means reset 1, 13 left reset
    // 2 and 1 left reset 14. With none left the last price is still shown, and confirming then
    // brings only the toast.
    const int k = left <= 0 ? nResetCount : nResetCount - left + 1;
    const std::optional<long long> price = getChallengePrice(k);
    std::weak_ptr<Widget> weakButton =
        button ? std::static_pointer_cast<Widget>(button->shared_from_this()) : std::shared_ptr<Widget>();
    auto release = [weakButton] {
        if (auto b = weakButton.lock()) resetButtonTouchTime(b.get());
    };
    // A missing price must not become a free reset, so no dialog opens.
    if (!price) {
        engine::logInfo("CombatLevel: no price for reset %d in BTElite.json; no reset offered", k);
        release();
        return;
    }
    if (!g_dialogbutton) return;
    std::weak_ptr<CombatLevel> weak = weak_from_this();
    const long long cost = *price;
    g_dialogbutton->setShowCallBack(
        resetOfferText(cost, std::max(left, 0)),
        [weak, index, battleId, cost, release] {
            auto self = weak.lock();
            if (!self || index >= self->t_cards.size()) return;
            if (self->t_cards[index].nResetNum <= 0) {
                toast(kNoResetsLeft);
                release();
                return;
            }
            // One reset at a time: a second confirmation before the answer would send, and charge,
            // another.
            if (self->b_reset_out) return;
            self->b_reset_out = true;
            sendHttpJson(g_enum_http_api_id::RE_ELITE_COUNT, Json{{"battleId", battleId}},
                         [weak, index, cost, release](bool ok, const Json& reply) {
                             auto self = weak.lock();
                             if (self) self->b_reset_out = false;
                             if (!ok) {
                                 setHttpTip(jsonMember(reply, "msg"));
                                 return;
                             }
                             // The server took the price whatever became of the screen.
                             if (g_manageruserdata) g_manageruserdata->reduceUserRmb(cost);
                             if (!self || index >= self->t_cards.size()) return;
                             // The null voucher leaves the voucher labels alone. The count rises
                             // by a full ncount, and with one reset fewer left the next offer asks
                             // the price of the following k.
                             self->updateSwept(nullptr, index, ncount);
                             --self->t_cards[index].nResetNum;
                             release();
                         });
        },
        release, "big", std::max(left, 0));
}

// change is -n after n sweeps and ncount after a reset. Vouchers belong to the whole inventory, so
// their label is refreshed on each card, while the count belongs to one elite battle: 3 left with
// change -2 shows 1 in both labels.
void CombatLevel::updateSwept(const std::shared_ptr<BaseGood>& voucher, size_t index, int change) {
    // The inventory's count, not the record's: a record made while none was held is not the inventory's.
    if (voucher)
        for (const Card& c : t_cards)
            if (auto w = c.widget.lock())
                findWidget<Text>(w, "AtlasLabel_63", kCardFile)->setString(std::to_string(heldVouchers()));
    if (!b_mode_elite || index >= t_cards.size()) return;
    Card& card = t_cards[index];
    card.nSweepCount += change;
    if (auto w = card.widget.lock()) {
        findWidget<Text>(w, "nsweep", kCardFile)->setString(std::to_string(card.nSweepCount));
        findWidget<Text>(w, "num", kCardFile)->setString(std::to_string(card.nSweepCount));
    }
}

void CombatLevel::pushFunctionLayer(const engine::NodePtr& layer) {
    if (scene && layer) scene->addChild(layer, kPopupZOrder);
}

// --- sweeps ---

CombatLevel::SweepRule CombatLevel::singleSweepRule(const SweepFacts& f) {
    // The first test that applies gives the answer, so the level is named before resets, and
    // resets before stamina. One voucher sends the sweep at once; without one, ingots are offered
    // from kPaidSweepVip on, and below that the notice is left.
    if (f.level < kSweepLevel) return SweepRule::LEVEL_TOAST;
    if (f.sweepsLeft <= 0) return SweepRule::RESET_OFFER;
    if (f.cost > f.stamina) return SweepRule::STAMINA_OFFER;
    if (f.vouchers >= 1) return SweepRule::SEND;
    if (f.vip >= kPaidSweepVip) return SweepRule::CONFIRM;
    return SweepRule::VIP_NOTICE;
}

// Judges the whole remaining count at once. With 3 sweeps left at cost 12, 35 stamina is short of
// 36 and gives STAMINA_OFFER; with enough, 3 vouchers send directly and 2 lead to CONFIRM. VIP is
// tested before the count, so a player who may not use this button is not offered a reset for it.
CombatLevel::SweepRule CombatLevel::multiSweepRule(const SweepFacts& f) {
    if (f.level < kSweepLevel) return SweepRule::LEVEL_TOAST;
    if (f.vip < kMultiSweepVip) return SweepRule::VIP_NOTICE;
    if (f.sweepsLeft <= 0) return SweepRule::RESET_OFFER;
    if (f.stamina < f.cost * f.sweepsLeft) return SweepRule::STAMINA_OFFER;
    if (f.vouchers >= f.sweepsLeft) return SweepRule::SEND;
    return SweepRule::CONFIRM;
}

long long CombatLevel::sweepCost(size_t index) const {
    if (index >= t_cards.size()) return 0;
    const Json& battle = t_cards[index].battle;
    return initJsonField<long long>(battle, "stamina", 0) + initJsonField<long long>(battle, "lose_stamina", 0);
}

void CombatLevel::pressSweep(Widget* button, size_t index, engine::TouchPhase phase, bool many) {
    // Comes before the test for a running sweep: the other buttons must get their touch back even
    // if a sweep is out.
    if (phase == engine::TouchPhase::Cancelled) {
        setOthersTouch(button, true);
        return;
    }
    // While a sweep is out the buttons do nothing: a second tap swept, charged and granted twice.
    if (b_sweep_out) return;
    if (phase == engine::TouchPhase::Began) {
        setOthersTouch(button, false);
        return;
    }
    if (phase != engine::TouchPhase::Ended || index >= t_cards.size()) return;
    playKitEffect("ui");
    const Card& card = t_cards[index];
    SweepFacts f;
    f.level = UserData::getInstance().getUserLevel();
    f.vip = g_managermidastouch ? g_managermidastouch->getVip() : 0;
    f.sweepsLeft = card.nSweepCount;
    f.stamina = UserData::getInstance().getUserStamina();
    f.cost = sweepCost(index);
    f.vouchers = heldVouchers();
    // The many button asks for all that is left, not for a fixed ten: 4 left gives 4.
    const int n = many ? card.nSweepCount : 1;
    const long long id = idOf(card.battle);
    auto self = shared_from_this();
    switch (many ? multiSweepRule(f) : singleSweepRule(f)) {
    case SweepRule::LEVEL_TOAST:
        toast(kSweepLevelToast);
        break;
    case SweepRule::VIP_NOTICE: {
        auto tip = TipSweep::create();
        engine::NodePtr layer = tip->showVipInfo(many ? kMultiSweepVipText : kPaidSweepVipText, self);
        pushFunctionLayer(layer);
        closeLayer(*tip, layer);
        break;
    }
    case SweepRule::RESET_OFFER:
        buyChallenge(button, index, id);
        break;
    case SweepRule::STAMINA_OFFER:
        BuyStamina(button);
        break;
    case SweepRule::SEND:
        requestSweep(index, n);
        break;
    case SweepRule::CONFIRM: {
        auto tip = TipSweep::create();
        auto voucher = g_managergood ? g_managergood->createBaseGoodById(kVoucherId) : nullptr;
        engine::NodePtr layer = tip->showContinueInfo(TipSweep::continueText(n, f.vouchers), self, id,
                                                      f.cost * n, voucher, n, index);
        pushFunctionLayer(layer);
        closeLayer(*tip, layer);
        break;
    }
    }
    // Reached from each case. A sweep just sent does not need the buttons off, as b_sweep_out
    // already stops taps on play and sweep.
    setOthersTouch(button, true);
}

// Returns false if nothing was sent, and done is then not called. Otherwise done, if given, gets
// the outcome after the answer has been handled.
bool CombatLevel::requestSweep(size_t index, int n, std::function<void(bool)> done) {
    if (b_sweep_out || index >= t_cards.size() || n < 1) return false;
    const long long id = idOf(t_cards[index].battle);
    const long long stamina = sweepCost(index) * n;
    // Counted in the inventory now; what the server takes is what was asked for.
    const int vouchers = std::min(heldVouchers(), n);
    // Vouchers go first and ingots fill the gap: n = 5 with 3 held takes 3 vouchers and 2 * 2 = 4
    // ingots. The amounts are captured, so an inventory change before the answer does not alter
    // them.
    const long long ingots = (n - vouchers) * kIngotsAVoucher;
    const bool elite = b_mode_elite;
    b_sweep_out = true;
    std::weak_ptr<CombatLevel> weak = weak_from_this();
    sendHttpJson(g_enum_http_api_id::SWEEPING, Json{{"battleId", id}, {"sweepType", n}},
                 [weak, index, n, stamina, vouchers, ingots, elite, done](bool ok, const Json& reply) {
                     auto self = weak.lock();
                     if (self) self->b_sweep_out = false;
                     if (!ok) {
                         setHttpTip(jsonMember(reply, "msg"));
                         if (done) done(false);
                         return;
                     }
                     // The server took them whatever became of the screen.
                     if (g_manageruserdata) {
                         g_manageruserdata->reduceStaminaValue(stamina);
                         if (ingots > 0) g_manageruserdata->reduceUserRmb(ingots);
                     }
                     if (g_managergood && vouchers > 0) g_managergood->reduceHoldBaseGoogNumById(kVoucherId, vouchers);
                     if (g_managertask) {
                         // An elite sweep counts for both kinds of task: 3 of them add 3 to
                         // FIGHTING_ELITE and 3 to FIGHTING_NORMAL.
                         if (elite) g_managertask->addTaskValueByType(g_enum_n_task_type::FIGHTING_ELITE, n);
                         g_managertask->addTaskValueByType(g_enum_n_task_type::FIGHTING_NORMAL, n);
                     }
                     if (!self) {
                         Sweeping::applyRewards(reply, n, nullptr);
                     } else {
                         self->showSweepResult(reply, n);
                         auto voucher = g_managergood ? g_managergood->createBaseGoodById(kVoucherId) : nullptr;
                         // Comes after the vouchers were taken, so the labels show the new number;
                         // an elite battle's count falls by n.
                         self->updateSwept(voucher, index, -n);
                     }
                     if (done) done(true);
                 });
    return true;
}

// The popup lies above the list at kPopupZOrder and carries kResultTag, by which it can be found
// among the scene's children.
void CombatLevel::showSweepResult(const Json& reply, int n) {
    auto popup = Sweeping::create();
    engine::NodePtr layer = popup->showInfo(reply, n);
    if (scene) scene->addChild(layer, kPopupZOrder, kResultTag);
    setLayerScaleTo(*popup);
    closeLayer(*popup, layer);
}
