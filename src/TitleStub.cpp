// Stand-in for the title after a forced logout until the start-up code builds
// the real one (cover animation and server list).
#include "GameMain.h"

#include "engine/Director.h"

engine::LayerPtr reCreateMainMenu() {
    auto layer = engine::Layer::create();
    auto scene = engine::Scene::create();
    scene->setName("title");
    scene->addChild(layer);
    auto& director = engine::Director::getInstance();
    if (director.getRunningScene())
        director.replaceScene(scene);
    else
        director.runWithScene(scene);
    return layer;
}
