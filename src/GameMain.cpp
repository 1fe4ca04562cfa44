#include "GameMain.h"

#include <cstdlib>

#include "GameScriptCommands.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/ScriptRunner.h"
#include "util/WidgetScriptHooks.h"

namespace {
// Where the resource tree lives: VELMORA_RES_ROOT, else the source tree of this build.
std::string resourceRoot() {
    const char* v = std::getenv("VELMORA_RES_ROOT");
    return (v && *v) ? std::string(v) : std::string(VELMORA_RES_ROOT);
}
int g_httpPoller = 0;
} // namespace

const std::vector<std::string>& gameSearchPaths() {
    static const std::vector<std::string> paths = {
        "res", "res/pavoui", "res/player", "res/scene", "res/icons/task", "res/icons/mail", "res/pavoui/images",
        "res/pavoui/imagesjosn", "res/goods/Sand", "res/goods/icons", "res/goods/mode", "res/skill/icon",
        "res/map/battleScene", "res/map/icon", "res/map/monsterIcon", "res/hero/portrait", "res/hero/camp",
        "res/hero/avatar", "res/hero/WeaponAttributes", "res/hero/natureIcon", "res/icons", "res/zhuangbei",
        "res/hero/armature/", "res/enemyani/", "res/defense_eft", "res/hurt_eft", "res/effect/attack",
        "res/armature/generalsAttackEffect/", "res/Animation", "res/Animation/fengmiandonghua", "res/pavoui/jindutiao_1",
        "res/pavoui/general_navigation_down_1", "res/pavoui/zhandouzhong", "res/monster_ossel", "res/effect/critical",
        "res/ui", "res/ui/mailbox_fairy", "res/fonts", "res/pavoui/click_to_start_the_game", "res/portrait",
        "res/level/scene", "res/level/boss", "res/loading", "src", "src/game", "src/scene", "src/json", "layer",
        "res/sound/skill", "res/monster_ossel/",
        // Appended by the game's own modules: the configuration tables.
        "res/json",
        // The binary layouts, which the build compiles into its own tree.
        std::string(VELMORA_GENERATED_RES) + "/ui"};
    return paths;
}

void startGame() {
    auto& fu = engine::FileUtils::getInstance();
    fu.setRootDir(resourceRoot());
    fu.setSearchPaths(gameSearchPaths());

    auto& director = engine::Director::getInstance();
    director.setDesignResolutionSize({720, 1280});
    if (g_httpPoller) director.removeFramePoller(g_httpPoller);
    g_httpPoller = director.addFramePoller([] { engine::HttpClient::getInstance().poll(); });

    auto scene = engine::Scene::create();
    scene->setName("title");
    if (director.getRunningScene())
        director.replaceScene(scene);
    else
        director.runWithScene(scene);
}

void schduleGlobal(float) {}

void prepareGameScript(engine::ScriptRunner& runner) {
    registerWidgetScriptHooks(runner);
    registerGameScriptCommands(runner);
}
