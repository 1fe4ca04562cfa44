#include "layer/BattleGround.h"

std::shared_ptr<BattleGround> BattleGround::create(const std::string& sceneName) {
    auto ground = std::shared_ptr<BattleGround>(new BattleGround());
    ground->init(sceneName);
    return ground;
}

void BattleGround::init(const std::string& sceneName) {
    stageName = sceneName;
    bgLayer = engine::Layer::create();
    bgLayer->setPosition(0, kGroundY);
    parallaxNode = engine::ParallaxNode::create();
    bgLayer->addChild(parallaxNode);
    fgLayer = engine::Layer::create();
    fgLayer->setPosition(0, kGroundY);
}

void BattleGround::addLayerSprite(LayerRecord&) {}
void BattleGround::loopBgAxisPlusX(LayerRecord&, float) {}
void BattleGround::runLegs(std::shared_ptr<std::vector<Callback>>, size_t) {}
void BattleGround::runToEnemy(std::vector<Callback>) {}
void BattleGround::runToBaiLong(std::vector<Callback>) {}
void BattleGround::runToBoss(std::vector<Callback>) {}
void BattleGround::run(float, float, const std::optional<std::string>&, Callback) {}
