#pragma once
// The UI kit object: builds screens' widget trees from their layout files by
// layout id, registers and makes armatures, and puts the shared bars on
// screens: the top information bar, the bottom navigation bar and the
// game-mode strip.
#include <memory>
#include <string>

#include "engine/Scene.h"
#include "engine/anim/Armature.h"
#include "engine/ui/Widget.h"

class LoadgameUI {
public:
    static LoadgameUI& getInstance();

    // A new tree read from the file of a layout id (ids 200.. elite chapter maps,
    // 100.. chapter maps, below 100 the screen layouts). Every call reads the file
    // again: callers that show a layout often load it once and clone it.
    // nullptr when the id names no layout; a file that is missing or faulty gives
    // an empty tree (the reader logs why).
    engine::ui::WidgetPtr loadWidgetByID(int id);

    // Registers an armature's image, sprite sheet and export file; all three are needed.
    void loadAnimation(const std::string& png, const std::string& plist, const std::string& exportJson);
    // A new armature of a registered name; nullptr without a name.
    engine::ArmaturePtr loadArmatureBone(const std::string& name);

    // --- the top information bar (ui/TopInfo.cpp) ---
    // The bar of a type (g_enum_n_top_info_type) on the scene at z-order 10 with tag 10000:
    // its title, its one counter panel, and the back button, which runs backHandler when
    // given, else goes back through the scene history; showBack false hides it. Holding
    // the stamina panel shows the stamina tooltip. The numbers come with the next tick.
    void addTopInfo(engine::Scene* scene, int topType, engine::ui::Widget::TouchListener backHandler = nullptr,
                    bool showBack = true);
    // The title of the bar added last (also when its scene has gone); types 1, 10 and 4
    // also switch the panels as those types show them.
    void setTopInfoTitle(const std::string& title, int topType);
    // Writes stamina, generals, gold and premium currency into the running scene's top
    // bar; nothing without a bar there or without player data.
    void flushTopInfo();

    // --- the bottom navigation bar (ui/BottomMenu.cpp) ---
    // The six tabs and four blinking badges on the scene at z-order 10 with tag 10001.
    // The tab of selectionKey ("btnPage", "btnHeroList", ...) is drawn as the current one.
    void addBottomMenu(engine::Scene* scene, const std::string& selectionKey = "");
    // Recomputes the badges of the running scene's bottom bar; nothing without one.
    void flushBottomMenu();

    // --- the game-mode strip (ui/GameCopy.cpp) ---
    // The four mode cards with their drifting clouds on the scene (z-order 0, no tag).
    void GameCopy(engine::Scene* scene);

private:
    LoadgameUI() = default;

    // The top bar added last.
    engine::ui::WidgetPtr _widget;
};
