#pragma once
// The scenery of one battle: three back layers scrolling at their own speeds in a
// parallax container and a foreground layer scrolling faster than the fighters,
// all read from the battle background table (allScene) by the battle's scene
// name. It scrolls while the hero runs to the next monster, to the boss (six legs
// that drive the boss entrance) or into a dragon battle, and calls back when each
// leg is over. Tiles are made lazily, only as many as the next leg needs.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/ParallaxNode.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/anim/Armature.h"

class BattleGround : public std::enable_shared_from_this<BattleGround> {
public:
    using Callback = std::function<void()>;

    // One of the four layers.
    struct LayerRecord {
        std::string key;      // "far", "middle", "near" or "fg"
        int zOrder = 0;       // 1 .. 4
        float parallaxRatio = 0;
        engine::Json data;    // a copy of the table's entry; the per-battle "init" mark lands here
        bool isFg = false;
        engine::NodePtr layer; // holds the tiles and effects
        std::vector<engine::SpritePtr> spriteArray;
        std::vector<engine::ArmaturePtr> eftSpriteArray;
    };

    // The design space's ground line, where the fighters stand.
    static constexpr float kGroundY = 505;
    static constexpr float kScreenWidth = 720;
    // Default ratios of far, middle, near and fg when the entry gives no speed.
    static constexpr float kDefaultRatios[4] = {0.05f, 0.5f, 1.0f, 1.2f};

    // Built at once. A name the table lacks gives a plain background (no tiles, no music).
    static std::shared_ptr<BattleGround> create(const std::string& sceneName);

    engine::NodePtr getBgLayer() const { return bgLayer; }
    engine::NodePtr getFgLayer() const { return fgLayer; }
    engine::ParallaxNodePtr getParallaxNode() const { return parallaxNode; }
    float getGroundYBase() const { return kGroundY; }
    // The entry's music name; nothing when the battle has none of its own.
    const std::optional<std::string>& getSceneMusic() const { return sceneSound; }
    const std::string& getStageName() const { return stageName; }
    // False when the scene name had no entry in the table.
    bool hasSceneEntry() const { return b_known_scene; }

    // The four records in the order far, middle, near, fg.
    const std::vector<LayerRecord>& getLayerManagerArray() const { return layerManagerArray; }
    const LayerRecord& getLayer(int index) const { return layerManagerArray.at(size_t(index)); }
    // How often a layer's mask was applied in this battle (at most once per layer).
    int getMaskApplications() const { return n_mask_applications; }

    // Runs: the callbacks are called in order at the ends of the legs (the first only for
    // runToEnemy and runToBaiLong, six for runToBoss; missing ones are skipped).
    void runToEnemy(std::vector<Callback> callbacks);
    void runToBaiLong(std::vector<Callback> callbacks);
    void runToBoss(std::vector<Callback> callbacks);
    // One leg: extends the layers for the distance, then scrolls over duration.
    // ease: nothing, "in" (eased in at rate 1.5) or anything else (eased out at rate 1.5).
    void run(float duration, float distance, const std::optional<std::string>& ease, Callback callback);

private:
    BattleGround() = default;
    void init(const std::string& sceneName);
    void addLayerSprite(LayerRecord& record);
    void loopBgAxisPlusX(LayerRecord& record, float distance);
    void extendFor(float distance);
    // The container's and the foreground's moves of one leg.
    std::pair<engine::FiniteTimeActionPtr, engine::FiniteTimeActionPtr>
    legMoves(float duration, float distance, const std::optional<std::string>& ease) const;

    std::string stageName;
    std::optional<std::string> sceneSound;
    bool b_known_scene = false;
    engine::LayerPtr bgLayer;
    engine::ParallaxNodePtr parallaxNode;
    engine::LayerPtr fgLayer;
    std::vector<LayerRecord> layerManagerArray;
    int n_mask_applications = 0;
};
