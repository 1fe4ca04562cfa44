#pragma once
// The hero-set editor: the player's five hero sets as five pages, each set's
// three slots shown as portrait cards and as rows (name, grade, level, stars,
// element, weapon kind, camp, HP, attack, defence, combat power). A card, or
// the prompt row of an empty slot, pushes the hero list to pick a hero for
// that slot; the set goes to the server at once. A mark shows on the page of
// the current set.
#include <array>
#include <memory>
#include <string>

#include "SceneSwitcher.h"
#include "engine/Scene.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Widget.h"

class BaseGenerals;

class WeaponConfingInfo : public std::enable_shared_from_this<WeaponConfingInfo> {
public:
    static constexpr int kSets = 5;
    static constexpr int kSlots = 3;
    static constexpr int kPortraitTag = 1;
    static constexpr const char* kRowFile = "wuqikuliebiao_5_2/wuqikuliebiao_5_1.json";

    static std::shared_ptr<WeaponConfingInfo> create();
    static ScreenResult makeScreen(const SceneValue& data);
    engine::ScenePtr getScene() const { return scene; }

    void initUI();
    void initUIPageView();
    // The three rows of a set.
    void scrollviewAll(const std::shared_ptr<engine::ui::ListView>& list, int set);
    // Writes a hero into a row.
    void changeHeroInfo(const std::shared_ptr<engine::ui::ListView>& list, const engine::ui::WidgetPtr& row,
                        const std::shared_ptr<BaseGenerals>& hero);
    // Wires a card to pick a hero for its slot and draws the slot's portrait.
    void createHandleProtoSprite(const engine::ui::WidgetPtr& card, int set, int slot);
    void createProto(const engine::ui::WidgetPtr& card, const std::shared_ptr<BaseGenerals>& hero);

    // The page of a set (1..5), its card and its list.
    engine::ui::WidgetPtr pageOf(int set) const;
    engine::ui::WidgetPtr cardOf(int set, int slot) const;
    std::shared_ptr<engine::ui::ListView> listOf(int set) const;

    engine::ScenePtr scene;
    engine::ui::WidgetPtr widget_centet_info;

private:
    // What a pick for (set, slot) does; false refuses a hero who stands in the set already.
    bool pickHero(int set, int slot, const engine::ui::WidgetPtr& card, const engine::ui::WidgetPtr& row, int heroId);
    void pushPicker(int set, int slot, const engine::ui::WidgetPtr& card, const engine::ui::WidgetPtr& row);
    // An empty slot's row: the prompt, and its tap.
    void showPrompt(const engine::ui::WidgetPtr& row, int set, int slot);
    // A set's page as the formation stands now (the formation manager put it back).
    void redrawSet(int set);
    void onPageTurned(long page);

    std::shared_ptr<engine::ui::PageView> pageView_;
    engine::ui::WidgetPtr pristinePage_;
    engine::ui::WidgetPtr rowTemplate_;
    std::shared_ptr<void> setListener_;
};
