/*
 * Puts one hero and one monster in a battle with a drawn background. The constructor loads the
 * game data, builds the hero from the record tables and makes the driver; start() then fills the
 * driver's scene, creates the monster and starts the fight. The actors are placed last, because
 * their layers are read from the driver after it has started.
 */
#include "support/DuelStage.h"

#include "GameGlobal.h"
#include "LoadGameData.h"
#include "engine/DrawNode.h"
#include "engine/Sprite.h"
#include "manager/ManagerMonster.h"
#include "manager/ManagerWeapon.h"
#include "util/ValueFunctions.h"

namespace testsupport {

DuelStage::DuelStage(DuelStageOptions o) : options(std::move(o)) {
    useGameData();
    ManagerMonster::clear();
    g_data_config = LoadGameData::getDataConfig();
    tables = RecordTables::load();
    BattleDriverOptions d;
    // A hero that can't be built leaves the team empty instead of stopping the set-up here.
    auto hero = tables->buildHero(options.heroId);
    if (hero) {
        hero->setIsAlive(true);
        hero->setAttack(100);
        hero->setDefense(20);
        hero->setHp(1000);
        d.team = {hero};
    }
    driver = std::make_unique<BattleDriver>(d);
}

DuelStage::~DuelStage() {
    // The driver goes first, so the battle is gone before the managers are cleared.
    driver.reset();
    ManagerMonster::clear();
    ManagerWeapon::clear();
}

void DuelStage::start() {
    auto& scene = driver->scene;
    // The background: the scene's tiles over the ground line, and the earth beneath it.
    const engine::Json scenes = LoadGameData::getAllScenes();
    const engine::Json* entry = jsonMember(scenes, options.scene);
    auto earth = engine::DrawNode::create();
    earth->drawSolidRect({0, 0}, {720, kGroundY}, {42, 30, 28, 255});
    scene->addChild(earth, -10);
    // Only a layer that names a file takes a z value: with all three found they get -9, -8 and -7,
    // just above the earth at -10.
    int z = -9;
    for (const char* layer : {"far", "middle", "near"}) {
        const engine::Json* l = entry ? jsonMember(*entry, layer) : nullptr;
        const std::string file = l ? initJsonField(*l, "file", "") : std::string();
        if (file.empty()) continue;
        auto tile = engine::Sprite::create("res/battleground/" + file);
        tile->setAnchorPoint({0, 0});
        tile->setPosition(0, kGroundY + float(initJsonField(*l, "base", 0.0)));
        scene->addChild(tile, z++);
    }
    auto monster = ManagerMonster::getInstance().createMonster(options.monsterId);
    if (monster) monster->setHp(options.monsterHp);
    driver->start(std::vector<std::shared_ptr<BaseMonster>>{monster});
    if (driver->player && driver->player->layer) driver->player->layer->setPosition(kHeroX, kGroundY);
    if (driver->enemy && driver->enemy->layer) driver->enemy->layer->setPosition(kMonsterX, kGroundY);
}

} // namespace testsupport
