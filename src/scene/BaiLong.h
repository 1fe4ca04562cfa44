#pragma once
// The dragon-boss encounter a won campaign battle may grant: an alarm, then a
// card with the dragon's name and, for each weapon kind, whether the dragon is
// weak against it; fight goes straight into the dragon battle (no start
// request: the encounter is its start data), back lets it go.
#include <functional>
#include <memory>
#include <vector>

#include "SceneData.h"
#include "SceneSwitcher.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"

class BaseGenerals;
class BaseSacred;

// The scene data of NBBOSS_ENTER_SCENE: the settlement reply's `bailong` {monster {id}, record {id}}.
struct BaiLongEncounter : SceneData {
    engine::Json bailong = engine::Json::object();
    // The hired hero of the battle that granted the encounter: it fights in slot 4 of the dragon battle.
    std::shared_ptr<BaseGenerals> hiredHero;
};

class BaiLong {
public:
    static BaiLong& getInstance();
    // The scene switcher's factory for NBBOSS_ENTER_SCENE.
    static ScreenResult makeScreen(const SceneValue& data);

    engine::ScenePtr createScene(const std::shared_ptr<BaiLongEncounter>& encounter);

    // How the fight starts the dragon battle (the battle start with the encounter as its data); tests put a
    // recorder here, an empty starter puts the battle start back.
    using FightStarter = std::function<void(const std::shared_ptr<BaiLongEncounter>& encounter)>;
    static void setFightStarter(FightStarter starter);

    std::shared_ptr<BaiLongEncounter> bailong;
    engine::ui::WidgetPtr nbBossAlertWidget;
    engine::ui::WidgetPtr nbBossEnterWidget;
    engine::ScenePtr scene;
    engine::NodePtr layer;
    std::vector<std::shared_ptr<BaseSacred>> sacred_array;

private:
    void initLayer();
    void playAlarm();
    void initCard();
    void onFight(engine::ui::Widget* button);
    void onBack(engine::ui::Widget* button);
    bool b_left = false;
};

// The weak-point mark of a weapon kind for the dragon's factor.
const char* weakPointMark(double factor);
