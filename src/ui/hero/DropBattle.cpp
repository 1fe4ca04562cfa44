/*
 * Shows where a good can be obtained and lets the player act on it: go to a battle that drops it,
 * equip it, or summon with it. The show functions store the hero, good and mode, then call initUI,
 * which picks the buttons by mode and fills the rows from dropRows. Taps go to onRow, onEquip or
 * onSummon, which read that stored state or the values attached to the row. The popup refers to
 * its layer and widget weakly, while the button listeners hold the popup strongly, so it lives as
 * long as they do.
 */
#include "ui/hero/DropBattle.h"

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "SceneSwitcher.h"
#include "UserData.h"
#include "base/BaseEquipment.h"
#include "base/BaseGenerals.h"
#include "base/BaseGood.h"
#include "dialog/DialogTip.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerDrop.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerLevel.h"
#include "manager/ManagerUserData.h"
#include "ui/hero/SynthesisLayer.h"
#include "ui/level/PreBattleData.h"
#include "util/IconFunctions.h"
#include "util/KitSound.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {

using engine::ui::findWidget;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::Widget;
using engine::ui::WidgetPtr;

constexpr int kIconTag = 7108;
const engine::Color4B kRed{255, 0, 0, 255};
const engine::Color4B kGreen{0, 255, 0, 255};

void toast(const std::string& text) {
    if (g_dialogtip && !text.empty()) g_dialogtip->setShow(text);
}

// Reads a table value as text whether it was stored as a string or a number. Integers are taken
// first so that large ids don't lose digits in a double; a fraction is cut, so 3.9 gives "3".
// Missing, null and other kinds give an empty string.
std::string field(const engine::Json& row, const char* key) {
    const engine::Json* v = jsonMember(row, key);
    if (!v || v->is_null()) return "";
    if (v->is_string()) return v->get<std::string>();
    if (v->is_number_integer()) return std::to_string(v->get<long long>());
    if (v->is_number()) return std::to_string(static_cast<long long>(v->get<double>()));
    return "";
}

} // namespace

// Joins each drop to its battle, the battle to its stage and the stage to its chapter. Without the
// drop or level manager the list is empty.
std::vector<DropBattle::Row> DropBattle::dropRows(long long goodId) {
    std::vector<Row> rows;
    if (!g_managerdrop || !g_managerlevel) return rows;
    for (const auto& drop : g_managerdrop->getBaseDropByGoodId(goodId)) {
        // The limit counts rows kept, so a drop left out for missing data doesn't use up one of
        // the popup's places.
        if (rows.size() >= std::size_t(kRows)) break;
        Row r;
        r.battleId = drop->getBattleId();
        std::optional<engine::Json> battle = g_managerlevel->getBattlesByKey(std::to_string(r.battleId));
        // An empty result passes down the chain: with no battle there is no stage, and with no
        // stage no chapter. One test below then covers all three.
        std::optional<engine::Json> stage = battle ? g_managerlevel->getStagesByKey(field(*battle, "stage")) : std::nullopt;
        std::optional<engine::Json> chapter =
            stage ? g_managerlevel->getChaptersByIndex(initJsonField<int>(*stage, "chapter", 0)) : std::nullopt;
        if (!battle || !stage || !chapter) {
            engine::logInfo("drop sources: battle %lld of good %lld lacks its battle, stage or chapter; left out",
                            r.battleId, goodId);
            continue;
        }
        r.battle = *battle;
        r.stage = *stage;
        r.chapter = *chapter;
        r.isExtra = initJsonField<int>(*battle, "is_extra", 0);
        rows.push_back(std::move(r));
    }
    return rows;
}

std::shared_ptr<DropBattle> DropBattle::create() {
    return std::make_shared<DropBattle>();
}

// Looks a widget up by name in this popup's layout. The root is held weakly, so this is meant for
// while the layer is still alive.
WidgetPtr DropBattle::w(const std::string& name) const {
    return findWidget(widget_info.lock(), name, kFile);
}

std::string DropBattle::getClosePanelName() {
    w("military_officer_equip_bg_2")->setTouchEnabled(true);
    return "equip_synthesis_canvas_2";
}

namespace {
// shared_from_this gives a pointer to the base type, hence the cast. The scene must already be
// owned by a shared_ptr, or the call throws; a null scene gives an empty weak pointer.
std::weak_ptr<engine::Scene> sceneOf(engine::Scene* s) {
    if (!s) return {};
    return std::static_pointer_cast<engine::Scene>(s->shared_from_this());
}
} // namespace

// Opens the popup for an equipment slot: the good is whatever the hero needs in that slot, or id 0
// without a hero. The slot has to be stored before initUI, which uses it to see whether the piece
// is already worn.
engine::NodePtr DropBattle::showDropBattleInfo(engine::Scene* s, const std::shared_ptr<GeneralsDetails>& details,
                                               int slot, int mode) {
    scene = sceneOf(s);
    generalsdetails = details;
    basegenerals = details ? details->basegenerals : nullptr;
    n_equitment_index = slot;
    n_good_id = basegenerals ? basegenerals->getNeedEquipmentId(slot) : 0;
    enum_n_dropbattle_show_type = mode;
    return initUI();
}

// Takes the good's id directly and leaves the slot index alone. initUI and onEquip read that index
// for the MAIN_EQUITMENT mode only.
engine::NodePtr DropBattle::showDropBattleInfoBySoulId(engine::Scene* s, const std::shared_ptr<GeneralsDetails>& details,
                                                       int soulId, int mode) {
    scene = sceneOf(s);
    generalsdetails = details;
    basegenerals = details ? details->basegenerals : nullptr;
    n_good_id = soulId;
    enum_n_dropbattle_show_type = mode;
    return initUI();
}

engine::NodePtr DropBattle::showDropBattleInfoSub(engine::Scene* s, const std::shared_ptr<GeneralsDetails>& details,
                                                  int goodId, int mode) {
    scene = sceneOf(s);
    generalsdetails = details;
    basegenerals = details ? details->basegenerals : nullptr;
    n_good_id = goodId;
    enum_n_dropbattle_show_type = mode;
    return initUI();
}

// The caller decides beforehand whether the summon is allowed; the popup only stores that answer
// and the callback until the button is tapped.
engine::NodePtr DropBattle::showSummonInfo(engine::Scene* s, const std::shared_ptr<BaseGenerals>& hero, int soulId,
                                           std::function<void()> summon, bool summonOk) {
    scene = sceneOf(s);
    basegenerals = hero;
    n_good_id = soulId;
    enum_n_dropbattle_show_type = g_enum_n_dropbattle_show_type::SUMMON;
    f_summon_callback = std::move(summon);
    b_summon_ok = summonOk;
    return initUI();
}

engine::NodePtr DropBattle::initUI() {
    auto l = engine::Layer::create();
    // The member is only a weak reference, so the local pointer keeps the layer alive until the
    // caller receives it and adds it to a parent.
    layer = l;
    WidgetPtr root = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::EQUIPMENT);
    if (!root) root = Widget::create();
    widget_info = root;
    l->addChild(root, 0, 0);
    const int mode = enum_n_dropbattle_show_type;
    if (mode == g_enum_n_dropbattle_show_type::SUMMON)
        findWidget<Text>(root, "military_officer_equip_2", kFile)->setString(kSummonTitle);
    std::shared_ptr<BaseGood> good = g_managergood ? g_managergood->createBaseGoodById(n_good_id) : nullptr;

    // Needs a popup owned by a shared_ptr, as create makes it. The strong captures below form no
    // cycle because the popup does not own its widgets.
    auto self = shared_from_this();
    for (const char* name : {"Button_noes", "back_buttones"})
        w(name)->addTouchEventListener([self](Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            playKitEffect("ui");
            if (auto popupLayer = self->layer.lock()) setLayerRemove(popupLayer);
        });
    WidgetPtr equip = w("equipment_Buttones"), summon = w("equipment_Buttones_0"), back = w("back_buttones");
    // A piece counts as worn only in MAIN_EQUITMENT mode with a hero whose slot is already filled.
    const bool worn = mode == g_enum_n_dropbattle_show_type::MAIN_EQUITMENT && basegenerals &&
                      basegenerals->getEquipmentState(n_equitment_index) ==
                          g_enum_n_weapon_equipment_state::ALREADY_EQUIPMENT;
    summon->setVisible(false);
    // Three outcomes: a worn piece or a purely informative mode offers the back button, an unworn
    // piece in MAIN_EQUITMENT the equip button, and SUMMON the summon button.
    if (worn || (mode != g_enum_n_dropbattle_show_type::MAIN_EQUITMENT && mode != g_enum_n_dropbattle_show_type::SUMMON)) {
        equip->setVisible(false);
        back->setVisible(true);
    } else if (mode == g_enum_n_dropbattle_show_type::MAIN_EQUITMENT) {
        equip->setVisible(true);
        equip->addTouchEventListener([self](Widget* sender, engine::TouchPhase phase) {
            // This test pairs with the touch time that onEquip sets on the same button, and it
            // runs before the phase is looked at.
            if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::HTTP)) return;
            if (phase != engine::TouchPhase::Ended) return;
            self->onEquip(sender);
        });
    } else {
        equip->setVisible(false);
        summon->setVisible(true);
        summon->addTouchEventListener([self](Widget*, engine::TouchPhase phase) {
            if (phase == engine::TouchPhase::Ended) self->onSummon();
        });
    }

    // Hidden first because dropRows may return fewer than kRows. With two sources, row 3 and
    // beyond stay hidden instead of showing layout content.
    for (int i = 1; i <= kRows; ++i)
        w("get_way_frame0" + std::to_string(i) + "es")->setVisible(false);
    WidgetPtr text = w("get_way_panel_1");
    // Such a good carries its own description of where it comes from, so the text panel is shown
    // and no battles are looked up.
    if (good && good->getPriorityType() == g_enum_n_priority_type::TEXT) {
        text->setVisible(true);
        // The panel may itself be the label or merely contain it; both layouts are handled.
        if (auto label = std::dynamic_pointer_cast<Text>(text))
            label->setString(good->getDropInfo());
        else
            findWidget<Text>(root, "get_way_text_1", kFile)->setString(good->getDropInfo());
    } else if (good) {
        text->setVisible(false);
        const std::vector<Row> rows = dropRows(good->getId());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const Row& r = rows[k];
            // Widget names count from 1 while k counts from 0: k = 0 fills "get_way_frame01es",
            // "get_way_map01es" and "map_elite_text_1".
            const std::string i = std::to_string(k + 1);
            WidgetPtr row = w("get_way_frame0" + i + "es");
            row->setVisible(true);
            row->setTouchEnabled(true);
            row->setTag(int(k + 1));
            // The row carries its own data, so one handler serves all rows. onRow reads back these
            // same three keys, and a renamed key must change in both places.
            row->setUserValue("stage", r.stage);
            row->setUserValue("n_battle_id", r.battleId);
            row->setUserValue("is_extra", r.isExtra);
            row->addTouchEventListener([self](Widget* sender, engine::TouchPhase phase) {
                if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::DEFAULT)) return;
                if (phase != engine::TouchPhase::Ended) return;
                self->onRow(sender);
            });
            findWidget<ImageView>(root, "get_way_map0" + i + "es", kFile)
                ->loadTexture(getResPathStringMapIcon(field(r.stage, "icon")));
            findWidget<Text>(root, "Battle_word0" + i + "es", kFile)->setString(field(r.battle, "name"));
            findWidget<Text>(root, "map_nun_small0" + i + "es_0", kFile)->setString(field(r.chapter, "id"));
            findWidget<Text>(root, "map_nun_small0" + i + "es", kFile)->setString(field(r.stage, "sortid"));
            auto number = findWidget<Text>(root, "map_num_big0" + i + "es", kFile);
            number->setString(field(r.battle, "sortid"));
            const bool elite = r.isExtra == 1;
            // The elite mark and the battle number exclude each other.
            w("map_elite_text_" + i)->setVisible(elite);
            number->setVisible(!elite);
        }
    }

    if (good) {
        WidgetPtr holder = w("Equipment_01es_2");
        // Clears an icon placed earlier under this tag, so that icons don't pile up in the holder.
        holder->removeChildByTag(kIconTag);
        if (WidgetPtr icon = GoodsIconHandle(good, holder.get())) icon->setTag(kIconTag);
        findWidget<Text>(root, "Equipment_name_word_2", kFile)->setString(good->getName());
        findWidget<Text>(root, "number_es_01_2", kFile)->setString(std::to_string(good->getHoldNumber()));
        auto limit = findWidget<Text>(root, "number_es_02_2", kFile);
        limit->setString(std::to_string(good->getLevelLimit()));
        const int level = basegenerals ? basegenerals->getLevelCurrent() : 0;
        // Red means that the hero's level is too low. An equal level is enough: limit 20 at level
        // 20 is green, limit 21 is red. With no hero the level counts as 0.
        limit->setTextColor(good->getLevelLimit() > level ? kRed : kGreen);
        findWidget<Text>(root, "HP_plus_wordes_2", kFile)->setString(good->getInfo());
    } else {
        engine::logInfo("drop sources: no goods table holds %d", n_good_id);
    }
    return l;
}

// Opens the battle screen for the tapped source. A closed battle ends with a message; otherwise
// the stage's scores are requested first and the scene changes only once they arrive.
void DropBattle::onRow(Widget* row) {
    playKitEffect("ui");
    const long long battleId = initJsonData<long long>(row->getUserValue("n_battle_id"), 0);
    const bool elite = initJsonData<int>(row->getUserValue("is_extra"), 0) != 0;
    if (!ManagerUserData::getInstance().isLevelOpen(battleId, elite)) {
        toast(kNotOpen);
        // The touch time is set on this early return as well as after sending, so a refused tap is
        // timed like an accepted one.
        setButtonTouchTime(row);
        return;
    }
    // Filled from the row now, because the row may be gone when the reply comes. The callback
    // shares ownership and adds only the scores.
    auto data = std::make_shared<PreBattleData>();
    data->tStage = row->getUserValue("stage");
    data->n_mark_battle_id = battleId;
    data->nchapter = initJsonField<int>(data->tStage, "chapter", 0);
    data->bElite = elite;
    // Weak, so that a pending request doesn't keep a closed popup or a left scene alive.
    std::weak_ptr<engine::Node> weakLayer = layer;
    std::weak_ptr<engine::Scene> weakScene = scene;
    sendHttpJson(g_enum_http_api_id::GET_BATTLE_SCORE,
                 engine::Json{{"userId", UserData::getInstance().getUserId()}, {"stage", data->tStage.value("id", engine::Json())}},
                 [data, weakLayer, weakScene](bool ok, const engine::Json& reply) {
                     if (!ok) {
                         setHttpTip(jsonMember(reply, "msg"));
                         return;
                     }
                     // Only while the popup is still up on the screen that is still running: the player may
                     // have left either while the scores were on their way.
                     engine::NodePtr l = weakLayer.lock();
                     auto s = weakScene.lock();
                     // The parent is tested as well as the lock, since a removed layer can still
                     // exist while something holds it. The running scene is compared by address
                     // with the one the popup was opened on.
                     if (!l || !l->getParent() || !s || engine::Director::getInstance().getRunningScene() != s.get()) {
                         engine::logInfo("drop sources: the battle scores came after the popup closed; no switch");
                         return;
                     }
                     // Must come before the switch, which hands this data to the battle screen.
                     data->battlscore = reply;
                     GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::COMBAT_LEVLE, data);
                 });
    setButtonTouchTime(row);
}

void DropBattle::onEquip(Widget* button) {
    // Set before the request goes out, and cleared again on a refusal or a failed send so that the
    // player can retry. After a success the popup is removed instead.
    setButtonTouchTime(button);
    if (!basegenerals) return;
    const int held = g_managergood ? g_managergood->getHoldBaseGoogNumById(n_good_id) : 0;
    // An empty string means that the piece may be equipped; any other result is the reason shown
    // to the player.
    const std::string refusal = equip_rules::refusal(*basegenerals, n_equitment_index, held);
    if (!refusal.empty()) {
        toast(refusal);
        resetButtonTouchTime(button);
        return;
    }
    // The reply may come after the popup has closed, so the popup, button and details screen are
    // held weakly. Slot and good id are copied because the success step needs them even when the
    // popup is gone.
    std::weak_ptr<DropBattle> weak = weak_from_this();
    std::weak_ptr<Widget> weakButton = std::static_pointer_cast<Widget>(button->shared_from_this());
    std::weak_ptr<GeneralsDetails> details = generalsdetails;
    const int slot = n_equitment_index, goodId = n_good_id;
    equip_rules::send(
        basegenerals, slot, goodId,
        [weak, details, slot, goodId] {
            auto d = details.lock();
            if (d) d->updateInfo();
            engine::Node* parent = nullptr;
            if (auto self = weak.lock())
                if (auto l = self->layer.lock()) {
                    // Read before the removal, which may detach the layer; the guide step at the
                    // end needs this parent.
                    parent = l->getParent();
                    setLayerRemove(l);
                }
            // Played after the popup is taken away and the details are refreshed, on the slot's
            // own button: slot 3 uses "Button_Wp_03".
            if (d)
                d->playEquipmentArmature(d->w("Button_Wp_0" + std::to_string(slot)),
                                         g_managergood ? g_managergood->createBaseGoodById(goodId) : nullptr);
            // The guide advances only if the popup was still attached when the reply came;
            // otherwise parent stays null.
            if (parent && g_managerguide) g_managerguide->nextGuideStep(parent);
        },
        [weakButton] {
            if (auto b = weakButton.lock()) resetButtonTouchTime(b.get());
        });
}

void DropBattle::onSummon() {
    // One summon per popup: the button keeps answering releases while the popup shrinks away.
    if (b_summoned) return;
    // Checked before b_summoned is set, so a tap refused for too few souls doesn't use up the
    // popup's one summon.
    if (!b_summon_ok) {
        toast(kTooFewSouls);
        return;
    }
    // Set before the removal and the callback, so that a further release during either finds the
    // summon already made.
    b_summoned = true;
    if (auto l = layer.lock()) setLayerRemove(l);
    // An empty std::function throws when called, hence the test.
    if (f_summon_callback) f_summon_callback();
}
