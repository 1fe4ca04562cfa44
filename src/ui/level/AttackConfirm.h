#pragma once
// The team confirmation before a battle: the battle's name and description,
// the best result in it, one page per formation with its three heroes and the
// hired fourth, and the battle button, which checks the choice and sends the
// start ("userDoBattle" on the campaign road, "userDoActivity" on the activity
// road). An accepted start hands the completed reply to the battle start.
#include <memory>
#include <optional>
#include <string>

#include "SceneSwitcher.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Widget.h"

class BaseGenerals;
class LoadingFight;
struct PreBattleData;

class AttackConfirm : public std::enable_shared_from_this<AttackConfirm> {
public:
    // The hire-kind code sent as `isFriend`.
    enum : int { HIRE_FRIEND = 1, HIRE_ROBOT = 2, HIRE_GARRISON = 3 };
    static constexpr int kGuideFirstBattle = 1001;

    static std::shared_ptr<AttackConfirm> create(const SceneValue& data);
    static ScreenResult makeScreen(const SceneValue& data);
    engine::ScenePtr getScene() const { return scene; }

    void init(const std::shared_ptr<PreBattleData>& data);
    void initUI();

    // --- the rules, apart from the widgets ---
    // The code of a hire owned by pid, for the player of ownId.
    static int hireKind(long long pid, long long ownId);
    // "第 k 队".
    static std::string pageToast(int k);
    // The toast of a camp rule; "" for a camp without one.
    static std::string campRefusal(int camp);
    // Whether the running guide's step belongs to the first battle's guide.
    static int xinshou();
    // The refusal of a start from formation k before any request, in the road's order; "" to send.
    std::string startRefusal(int k, bool activity) const;
    // The start's body for formation k.
    engine::Json startBody(int k, bool activity) const;

    // Pages 1..5; the page shown.
    int getPageShown() const;
    void turnToPage(int k);
    bool isStartOut() const { return b_start_out; }

    engine::ScenePtr scene;
    engine::Json t_stage = engine::Json::object();
    engine::Json t_battle = engine::Json::object();
    long long stage_id = 0;
    int star = 0;
    int score = 0;
    std::shared_ptr<BaseGenerals> friendHero; // `friend`
    int isFriends = 0;
    bool isCountries = true;
    std::shared_ptr<engine::ui::PageView> pageview;
    engine::ui::WidgetPtr widget_back_info;
    engine::ui::WidgetPtr widget_centet_info;
    std::shared_ptr<LoadingFight> loading;
    std::shared_ptr<PreBattleData> data;

private:
    void initPages();
    void fillPage(const engine::ui::WidgetPtr& page, int set);
    void showBestResult();
    void onPageTurned(int k, bool announce);
    void wireArrows();
    void pressStart(engine::ui::Widget* button, bool activity);
    void sendStart(int k, bool activity, engine::ui::Widget* button);

    int n_page_announced = 1;
    // One start at a time, whatever time has passed: a second start would be charged its fee twice.
    bool b_start_out = false;
};
