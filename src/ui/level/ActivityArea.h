#pragma once
// The two activity screens beside the campaign: the sand battles (`ForbiddenArea`) and the
// biographies (`Biographies`). Each is a column of picture tiles, one per activity, open on
// the weekdays the server reports and counting the day's entries the server keeps. An open
// tile fetches the player's results in that activity and opens its battle list; the limit
// info is read again whenever it runs out, and the newest one is written into the scene
// data in place, so the screen shown again from the history shows it too.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SceneSwitcher.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"
#include "ui/level/ActivitySceneData.h"

struct ActivityBattleListData;

// One tile of a screen: which activity, how it is drawn and on which weekdays it opens.
struct ActivityTile {
    int tag = 0;
    int activityId = 0;
    const char* name = "";
    const char* icon = "";
    std::optional<int> countries; // the camp a biography's battles need
    std::array<bool, 8> openOn{}; // by `week`, 1 Monday .. 7 Sunday; [0] unused
    const char* closedToast = "";
    bool test = false; // the developers' tile: always open, no request, its own counts
};

// What tells the two screens apart.
struct ActivityScreenKind {
    const char* screen;  // the name in logs
    int sceneId;         // g_enum_scene_id
    int mode;            // g_battle_mode
    int modeId;          // `mode_id` of "getActivityLDLimitInfo"
    int limitCountNum;   // entries a day in each activity, when opened without data
    int layoutId;        // g_enum_n_ui_file_name_id of "ditu_jinqu.json"
    int tileLayoutId;    // g_enum_n_ui_file_name_id of "Sand.json"
    int topType;         // g_enum_n_top_info_type
    const char* title;   // the top bar's title
    float itemsMargin;   // between the tiles
    bool sandPictures;   // res/goods/Sand/ tiles, else res/goods/liezhuan/
};

class ActivityArea : public std::enable_shared_from_this<ActivityArea> {
public:
    static constexpr long long kFirstRetrySeconds = 10;
    static constexpr long long kLastRetrySeconds = 600;
    static constexpr int kTestCount = 999;

    ActivityArea(const ActivityScreenKind& kind, std::vector<ActivityTile> tiles);
    virtual ~ActivityArea() = default;
    engine::ScenePtr getScene() const { return scene; }

    // --- the rules, apart from the widgets ---
    // The tiles this screen shows, in tag order (the test tile only with isDebug).
    const std::vector<ActivityTile>& tiles() const { return t_tiles; }
    // Entries used today in the tile's activity as the limit info gives them; 0 for the test tile.
    long long usedCount(size_t tile) const;
    bool isOpen(size_t tile) const;
    // "今日剩余次数：left/limit", or "今日次数已用完" once the entries are used.
    std::string tileLabel(size_t tile) const;
    // The data the tile's battle list opens with; starInfo is the activity's "getBattleScore" reply.
    std::shared_ptr<ActivityBattleListData> battleListData(size_t tile, const engine::Json& starInfo) const;
    // The wall-clock second of the next limit-info request.
    long long nextUpdateTime() const { return n_update_data_time; }
    bool isRefreshOut() const { return b_get_wait; }

    engine::ui::WidgetPtr tileWidget(size_t tile) const;
    const std::shared_ptr<ActivitySceneData>& sceneData() const { return data; }
    const std::shared_ptr<ActivityBattleListData>& lastBattleData() const { return battle_data; }

    // The per-frame check: asks for the limit info once it is due and none is out.
    void updateLimitInfo();

    engine::ScenePtr scene;

protected:
    void init(const SceneValue& value);

private:
    void initUI();
    // Fills the tiles from the data; the slide-in only when the screen is built.
    void fillTiles(bool slideIn);
    void touchTile(engine::ui::Widget* tile, size_t index, engine::TouchPhase phase);
    void openTile(engine::ui::Widget* tile, size_t index);
    bool isShown() const;

    ActivityScreenKind t_kind;
    std::vector<ActivityTile> t_tiles;
    std::shared_ptr<ActivitySceneData> data;
    std::vector<long long> t_used;
    std::vector<bool> t_open;
    int nCountNum = 0;
    long long n_update_data_time = 0;
    long long n_retry_seconds = kFirstRetrySeconds;
    bool b_get_wait = false;
    std::shared_ptr<ActivityBattleListData> battle_data;

    engine::ui::WidgetPtr widget_root;
    engine::ui::WidgetPtr tile_template;
    std::shared_ptr<engine::ui::ListView> list_view;
    float n_list_x = 0;
    std::vector<std::weak_ptr<engine::ui::Widget>> t_tile_widgets;
    std::vector<engine::Vec2> t_places;
};

// The sand battles: the tomb hunt and the devil trial (and the developers' test tile).
class ForbiddenArea : public ActivityArea {
public:
    ForbiddenArea();
    static std::shared_ptr<ForbiddenArea> create(const SceneValue& data);
    static ScreenResult makeScreen(const SceneValue& data);
};

// One biography per camp.
class Biographies : public ActivityArea {
public:
    Biographies();
    static std::shared_ptr<Biographies> create(const SceneValue& data);
    static ScreenResult makeScreen(const SceneValue& data);
};
