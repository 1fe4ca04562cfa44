/*
 * Checks what NativeUtil does to engine objects: greying a node, reading a bone's position, making
 * sprites with or without a mask, and reporting memory use. Each test creates its own NativeUtil,
 * but the bone test also changes the shared FileUtils and has to put it back.
 */
#include <gtest/gtest.h>

#include "engine/FileUtils.h"
#include "engine/MaskedSprite.h"
#include "engine/anim/SkeletonAnimation.h"
#include "platform/NativeUtil.h"

namespace {

TEST(NativeUtilTest, GreysANodeAndIgnoresNone) {
    auto util = NativeUtil::create();
    auto sprite = engine::Sprite::create("slot.png");
    util->setNodeGray(sprite.get());
    EXPECT_TRUE(sprite->isGrey());
    // Passes by not crashing: a null node has to be accepted.
    util->setNodeGray(nullptr);
}

TEST(NativeUtilTest, BonePositionIsTheSkeletonsOwn) {
    auto& fu = engine::FileUtils::getInstance();
    auto saved = fu.getSearchPaths();
    fu.setRootDir(VELMORA_SOURCE_DIR);
    fu.setSearchPaths({"tests/fixtures/anim"});
    auto hero = engine::SkeletonAnimation::createWithFile("hero.skel.json", "hero.atlas", 2.0f);
    // The paths go back before the ASSERT below, since a failed ASSERT leaves the test at once and
    // later tests would then search the fixture folder.
    fu.setRootDir("");
    fu.setSearchPaths(saved);
    ASSERT_FALSE(hero->isEmpty());
    hero->setPosition(300, 500); // the node's own space: its place in the parent does not count
    hero->setAnimation(0, "attack_weak1", false);
    hero->update(0.2f);

    auto util = NativeUtil::create();
    engine::Vec2 p = util->getOsselBonePos("heroeffect", hero.get());
    EXPECT_EQ(p, hero->getBonePosition("heroeffect"));
    // (0, 0) is also the answer for an unknown bone, so without this line the comparison above
    // would pass even if both lookups missed.
    EXPECT_NE(p, engine::Vec2(0, 0));
    EXPECT_EQ(util->getOsselBonePos("no_such_bone", hero.get()), engine::Vec2(0, 0));
    EXPECT_EQ(util->getOsselBonePos("heroeffect", nullptr), engine::Vec2(0, 0));
}

TEST(NativeUtilTest, AMaskedJpegStaysMaskedForEverySpriteOfTheFile) {
    auto util = NativeUtil::create();
    // Order matters: this has to run before setJpgTransparent, to show that the file gives an
    // unmasked sprite until a mask is set.
    EXPECT_EQ(engine::nodeCast<engine::MaskedSprite>(util->createSprite("res/battleground/scene_1_far.jpg")), nullptr);

    util->setJpgTransparent("res/battleground/scene_1_far.jpg", "res/battleground/scene_1_far_Black.jpg");
    // Two rounds show that the first sprite does not use the mask up.
    for (int tile = 0; tile < 2; ++tile) {
        auto masked = engine::nodeCast<engine::MaskedSprite>(util->createSprite("res/battleground/scene_1_far.jpg"));
        ASSERT_NE(masked, nullptr);
        EXPECT_EQ(masked->getFileName(), "res/battleground/scene_1_far.jpg");
        EXPECT_EQ(masked->getMaskFileName(), "res/battleground/scene_1_far_Black.jpg");
    }
    EXPECT_EQ(engine::nodeCast<engine::MaskedSprite>(util->createSprite("res/battleground/scene_1_near.jpg")), nullptr);
}

TEST(NativeUtilTest, MemoryIsTheResidentSize) {
    long long bytes = NativeUtil::create()->getMemory();
    // The bounds are 2^20 and 2^40 bytes. The lower one also catches a wrong unit: 50 MB counted
    // in kilobytes would be 51200 and fail.
    EXPECT_GT(bytes, 1LL << 20); // a running test binary holds more than a megabyte
    EXPECT_LT(bytes, 1LL << 40);
}

} // namespace
