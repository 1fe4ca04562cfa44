/*
 * Builds a fixed scene that brings shapes, sprites, wrapped and outlined text, and a touch handler
 * together on one screen. Some positions follow the scene's size, while others are plain numbers,
 * such as x = 360, the centre of a 720-wide design. Touching the start label changes the status
 * label.
 */
#include "engine/FixtureScene.h"

#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace engine {

ScenePtr createFixtureScene() {
    auto scene = Scene::create();
    scene->setName("fixture");
    const Size design = scene->getContentSize();

    scene->addChild(LayerColor::create({34, 44, 70, 255}), -1, "background");

    auto frame = DrawNode::create();
    frame->setName("frame");
    const float inset = 16;
    // In a 720 by 1280 scene the border runs from (16, 16) to (704, 1264), and the line after it
    // lies at y = 1160, the height on which the dot is centred.
    frame->drawRect({inset, inset}, {design.width - inset, design.height - inset}, {230, 200, 120, 255});
    frame->drawSegment({inset, design.height - 120}, {design.width - inset, design.height - 120}, {230, 200, 120, 255});
    // A diamond around (360, 700) with each corner 60 units from the centre.
    frame->drawSolidPoly({{360, 640}, {420, 700}, {360, 760}, {300, 700}}, {90, 160, 220, 255});
    frame->drawDot({600, 1160}, 28, {220, 90, 90, 255});
    scene->addChild(frame);

    auto missing = Sprite::create("fixture/missing-image.png");
    missing->setName("missing");
    missing->setPosition(360, 880);
    missing->setScale(3);
    scene->addChild(missing);

    auto rotated = Sprite::create("fixture/rotated.png");
    rotated->setName("rotated");
    rotated->setPosition(170, 560);
    rotated->setScale(2);
    rotated->setRotation(30);
    rotated->setColor({140, 255, 140});
    scene->addChild(rotated);

    auto heading = Label::create("Velmora", "", 40);
    heading->setName("heading");
    heading->setPosition(360, design.height - 68);
    scene->addChild(heading);

    auto caption =
        Label::create("测试场景：精灵、文字、描边与换行。The quick brown fox jumps over the lazy dog.", "", 26);
    caption->setName("caption");
    // The height of 0 keeps the measured height, because Label::relayout only lets positive
    // dimensions override it.
    caption->setDimensions(560, 0);
    caption->setAlignment(TextStyle::Align::Center);
    caption->setPosition(360, 1040);
    scene->addChild(caption);

    auto start = Label::create("点击屏幕开始游戏", "", 48);
    start->setName("start");
    start->enableOutline({20, 20, 20, 255}, 3);
    start->setTextColor({255, 236, 160, 255});
    start->setPosition(360, 320);
    start->setTouchEnabled(true);
    scene->addChild(start);

    auto status = Label::create("等待点击", "", 28);
    status->setName("status");
    status->setPosition(360, 230);
    scene->addChild(status);

    // Held weakly so that the handler stored on one label does not keep the other alive.
    std::weak_ptr<Label> weakStatus = status;
    // Answers true in every phase but changes the text in Ended alone; EventDispatcher reports a
    // release outside the node as cancelled instead.
    start->setTouchHandler([weakStatus](Node*, TouchPhase phase, const Touch&) {
        if (phase == TouchPhase::Ended)
            if (auto s = weakStatus.lock()) s->setString("已点击");
        return true;
    });
    return scene;
}

} // namespace engine
