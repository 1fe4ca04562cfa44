#pragma once
// The battle list of one activity: a card per battle of the activity, the lowest id at the top,
// with the player's best stars, the stamina cost, the waves, the boss and the first goods it can
// drop. It looks like the campaign's list and uses its layouts, but marks no battle as the
// current one and offers no sweeping. Play tests the level, the day's entries and the stamina,
// then refreshes the hire list and opens the hired-hero choice with the list's battle choice.
#include <memory>
#include <string>
#include <vector>

#include "SceneSwitcher.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"

struct ActivityBattleListData;
struct PreBattleData;

class CombatCopyLevel : public std::enable_shared_from_this<CombatCopyLevel> {
public:
    static constexpr int kDropSlots = 4;
    static constexpr int kTestActivity = 103;

    static std::shared_ptr<CombatCopyLevel> create(const SceneValue& data);
    static ScreenResult makeScreen(const SceneValue& data);
    engine::ScenePtr getScene() const { return scene; }

    // --- the rules, apart from the widgets ---
    // Best stars and score in the battle from the activity's "getBattleScore" reply; 0 without an entry.
    int getBattleStar(long long battleId) const;
    int getBattleScore(long long battleId) const;
    // The picture name of the battle's boss; empty when the battle has no boss row or the boss is unknown.
    std::string bossPicture(long long battleId) const;
    // The first goods of the battle's drop list, by good id, at most kDropSlots.
    static std::vector<long long> dropGoods(long long battleId);

    engine::ui::WidgetPtr cardWidget(size_t i) const;
    size_t cardCount() const { return t_cards.size(); }

    engine::ScenePtr scene;
    std::shared_ptr<ActivityBattleListData> t_stage;
    std::string icon;
    std::string levelName;
    engine::Json starInfo = engine::Json::object();
    std::vector<engine::Json> t_current_battles;
    engine::Json t_all_battles = engine::Json::object();
    engine::Json t_all_battle_monsters = engine::Json::object();
    engine::Json t_all_monsters = engine::Json::object();
    std::shared_ptr<engine::ui::ListView> lsitView;
    std::shared_ptr<PreBattleData> data;

private:
    void init(const std::shared_ptr<ActivityBattleListData>& list);
    void initUI();
    engine::ui::WidgetPtr buildCard(size_t index, const engine::Json& battle);
    void pressPlay(engine::ui::Widget* button, size_t index, engine::TouchPhase phase);
    void setOthersTouch(const engine::ui::Widget* except, bool enabled);

    engine::ui::WidgetPtr widget_back;
    engine::ui::WidgetPtr widget_cards;
    engine::ui::WidgetPtr card_template;
    std::vector<std::weak_ptr<engine::ui::Widget>> t_cards;
    std::vector<std::weak_ptr<engine::ui::Widget>> t_buttons;
};
