#pragma once
// The inventory screen: the held goods of one type at a time in a grid of five
// columns, sorted by grade, count and id, and the tapped good in a details
// panel beside it. Selling and composing are not offered yet. It changes
// nothing the player holds; sorting a type reorders that type's held list.
#include <memory>
#include <optional>

#include "SceneSwitcher.h"
#include "engine/Scene.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

class BaseGood;

class Backpack : public std::enable_shared_from_this<Backpack> {
public:
    // The tab names, by tag 1..6; tag k shows good type k - 1 (0: every type).
    static constexpr const char* kTabs[6] = {"all", "equipment", "scroll", "piece", "soul", "consumble"};
    // The grid: five columns 130 apart, rows 112 apart, twenty-five cells in view.
    static constexpr int kColumns = 5;
    static constexpr int kCellsInView = 25;
    static constexpr float kInnerWidth = 686;
    static constexpr float kInnerHeight = 563;
    static constexpr float kColumnStep = 130;
    static constexpr float kRowStep = 112;

    static std::shared_ptr<Backpack> create();
    static ScreenResult makeScreen(const SceneValue& data);

    engine::ScenePtr getScene() const { return scene; }
    void initUI();
    // Fills the grid with the held goods of a type (0: every type) and clears the details panel.
    void scrollviewAll(const std::shared_ptr<engine::ui::ScrollView>& scrollview, int goodType);
    void btnHandleChangeHeroList();
    // The details panel of a good, showing a copy of its cell and the cell's masked picture; without a
    // good it is cleared.
    void btnHandleChangeInfo(const engine::ui::WidgetPtr& widget, const std::shared_ptr<BaseGood>& good,
                             const engine::ui::WidgetPtr& cell, const engine::NodePtr& maskedImage);

    // The scroll indicator's percent for the grid as it stands; none with 25 goods or fewer.
    std::optional<float> indicatorPercent() const;
    int getCellCount() const { return n_cell_count; }

    engine::ScenePtr scene;
    engine::ui::WidgetPtr widget_good_info;
    int n_display_list_tag = 1;

private:
    void updateIndicator();
    void selectCell(const engine::ui::WidgetPtr& cell, const std::shared_ptr<BaseGood>& good,
                    const engine::NodePtr& maskedImage);

    std::shared_ptr<engine::ui::ScrollView> scrollview_;
    std::weak_ptr<engine::ui::Widget> selected_;
    int n_cell_count = 0;
    bool indicatorAttached_ = false;
};
