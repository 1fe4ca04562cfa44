#pragma once
// The mall: the shop screen with the wooden chest (drawn for gold) and the
// golden chest (drawn for premium currency), each once or ten times and with a
// free single draw on a timer, and the entries to the gold store, the stamina
// purchase and the cash cow. Three tabs switch between its panels; the draws
// run in the lucky-draw popup, which the mall opens and hosts.
//
// The free-draw state is the player data's; the mall reads it every frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SceneSwitcher.h"
#include "SceneValue.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"
#include "ui/home/MidasTouch.h"

class LuckDrawLayer;

class Mall : public FunctionLayerHost, public std::enable_shared_from_this<Mall> {
public:
    static constexpr long long kWoodOnePrice = 10000;
    static constexpr long long kWoodTenPrice = 90000;
    static constexpr long long kGoldOnePrice = 288;
    static constexpr long long kGoldTenPrice = 2590;
    static constexpr int kTabs = 3;
    static constexpr int kPanelTag = 1;
    static constexpr int kFunctionLayerZ = 100;
    static constexpr const char* kGoldShopName = "goldshop";
    static constexpr const char* kGoldShort = "金币不足,请充值";
    static constexpr const char* kRmbShort = "元宝不足,请充值";
    // The tab buttons in tab order.
    static const std::vector<std::string>& tabNames();
    // The shopkeeper's nine lines.
    static const std::vector<std::string>& shopkeeperLines();

    // openTag 1 to 3 selects that tab; any other selects none.
    static std::shared_ptr<Mall> create(int openTag = 1);
    static ScreenResult makeScreen(const SceneValue& data);
    // Installs the exit handling and gives the scene.
    engine::ScenePtr getScene();

    // Adds a popup layer to the scene at z 100.
    void pushFunctionLayer(const engine::NodePtr& layer) override;
    // Takes the layer off the scene at once.
    void popFunctionLayer(const engine::NodePtr& layer);
    // One frame of the refresh of free marks, badges, counts and countdowns.
    void timeInfo(const engine::ui::WidgetPtr& root);
    // Writes a shopkeeper's line, picked with the clock's whole seconds as seed.
    void setRandom(const engine::ui::WidgetPtr& label);

    // Opens the lucky draw for "coin" or "Diamonds" and the count, unless a draw popup stands on the mall
    // already. False when none was opened.
    bool openLuckDraw(const std::string& category, int count);
    // The draw popup standing on the mall, or null; and its object.
    engine::NodePtr drawPopup() const;
    std::shared_ptr<LuckDrawLayer> luckDraw() const;

    // The free-draw rules as the player data stands now: the single draws' prices (0 when free).
    static long long woodOnePriceNow();
    static long long goldOnePriceNow();

    engine::ScenePtr scene;
    engine::ui::WidgetPtr widget;
    int openTag = 1;
    long long nGoldOnePrice = kWoodOnePrice;
    long long nWingOnePrice = kGoldOnePrice;

    engine::ui::WidgetPtr find(const std::string& name) const;
    // The selected tab (1 to 3), or 0 when none is.
    int selectedTab() const;

private:
    void initUI();
    void initTabs();
    void initButtons();
    void playLoop(const std::string& holder, const std::string& animation, bool behind = false);
    void selectTab(int tab);
    void onDraw(const std::string& category, int count);
    void onGoldStore();
    void groupTouchable(const engine::ui::Widget* except, bool on);
    // Joins the button to the group: pressed, it takes the others' touches until it is released or the touch
    // is cancelled; released, it clicks and acts. A guarded button asks the default repeat guard first; with
    // keepLocked the group stays locked after the act (the gold store frees it when it closes).
    void addGroupButton(const engine::ui::WidgetPtr& button, bool guarded, bool keepLocked,
                        std::function<void(Mall& self, engine::ui::Widget* w)> act);
    void onExit();

    std::vector<std::weak_ptr<engine::ui::Widget>> group_;
    std::weak_ptr<engine::Node> drawPopup_;
    std::weak_ptr<LuckDrawLayer> draw_;
    bool goldStoreAsked_ = false;
};
