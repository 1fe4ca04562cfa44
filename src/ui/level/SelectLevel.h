#pragma once
// The chapter map, the campaign's entry: one page per chapter with seven stage
// slots whose state follows the progress in the difficulty shown, two arrows,
// the switch between the normal and the elite campaign, and two rows of clouds
// that drift and follow the finger. A tap on an open slot asks for the stage's
// results and opens its battle list.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SceneSwitcher.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Widget.h"

class SceneData;

class SelectLevel : public std::enable_shared_from_this<SelectLevel> {
public:
    static constexpr int kSlots = 7;
    static constexpr int kMapLayouts = 3;
    static constexpr float kCloudDriftBig = 0.5f;
    static constexpr float kCloudDriftSmall = 1.8f;

    // What a page shows of one slot.
    struct SlotState {
        bool open = false;
        bool cleared = false;
        bool marker = false;
        bool routeWalked = false; // the route from this slot to the next
    };

    static std::shared_ptr<SelectLevel> create(const SceneValue& data);
    static ScreenResult makeScreen(const SceneValue& data);
    engine::ScenePtr getScene() const { return scene; }

    void init(const SceneValue& data);
    void initLevelInfo();
    void initUI();

    // --- the rules, apart from the widgets ---
    // The progress position c of a chapter's stages (in id order) for progress id p.
    static int getBattleState(const std::vector<engine::Json>& stages, long long progress);
    // The chapter of the progress of the mode shown (the last chapter once everything is cleared).
    int getChapterNewIndex() const;
    // The slot k (1..7) for a chapter's position c.
    static SlotState slotState(int k, int c, bool eliteClosed);
    // (left shown, right shown) for chapter position i of n.
    static std::pair<bool, bool> arrowsFor(int i, int n);
    bool isEliteClosed() const;

    int getPageCount() const { return pageview ? int(pageview->getPages().size()) : 0; }
    int getPageShown() const { return pageview ? int(pageview->getCurrentPageIndex()) : 0; }
    void turnToPage(int page);
    // Flips the difficulty as the cloud transition's midpoint does.
    void flipMode();
    void playCloudTransition();
    void playOpenArmature(const engine::ui::WidgetPtr& slot);
    // One frame of the clouds.
    void handleCloud();
    const std::vector<engine::SpritePtr>& getClouds(int row) const { return row == 1 ? t_spr_cloud_big : t_spr_cloud_big_two; }
    bool isScoreOut() const { return b_score_out; }

    std::shared_ptr<SceneData> data;
    bool b_mode_elite = false;
    engine::ScenePtr scene;
    std::shared_ptr<engine::ui::PageView> pageview;
    std::vector<engine::Json> t_stages_cur;
    int n_chapter_count_number = 0;
    std::vector<engine::SpritePtr> t_spr_cloud_big;
    std::vector<engine::SpritePtr> t_spr_cloud_big_two;
    float n_pageview_x = 0;
    bool b_cloud_stop = false;
    bool b_normal_arm = true;
    bool b_elite_arm = true;

private:
    void initPageViewInfo(bool withData);
    void initChapterInfo(const engine::ui::WidgetPtr& page, int chapter);
    void initSceneTitle();
    void initBtnTurn();
    void showArrow(int chapter);
    void initModeSelect();
    void initCloud();
    void tapSlot(engine::ui::Widget* slot, const engine::Json& stage, engine::TouchPhase phase);
    void setOpenSlotsTouch(const engine::ui::Widget* except, bool enabled);
    void onPageTurned();
    float firstPageX() const;

    engine::ui::WidgetPtr widget_root;
    std::vector<std::weak_ptr<engine::ui::Widget>> t_open_slots;
    // One "getBattleScore" at a time: a second tap would record the battle list twice in the history.
    bool b_score_out = false;
    std::vector<float> t_cloud_old_x[2];
};
