/*
 * Builds the scrolling backdrop of a battle and moves it past the heroes. create reads the scene's
 * entry into four layer records: three under one parallax node, and a foreground moved separately.
 * Before each forward move extendFor appends enough tiles to every layer to cover the way ahead,
 * then legMoves supplies matching moves for the parallax node and the foreground. Callbacks hang
 * on the parallax node's action alone, so both moves must last equally long.
 */
#include "layer/BattleGround.h"

#include <cmath>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/anim/ArmatureDataManager.h"
#include "load/LoadLoginData.h"
#include "platform/NativeUtil.h"
#include "util/NodeFunctions.h"

namespace {

// The order matters: the index picks the default ratio and the z order, and index 3 is the
// foreground in init and legMoves.
constexpr const char* kLayerKeys[4] = {"far", "middle", "near", "fg"};
constexpr float kEffectOnlyX = -70;
constexpr float kEaseRate = 1.5f;

// The legs of the boss run (seconds; pixels; eased out or not).
struct Leg {
    float duration;
    float distance;
    bool easeOut;
};
// Distance is mostly speed times time: the first leg covers 1600 pixels in 2 s. The fifth moves
// nothing and is a pause of 1.5 s; the last is negative and moves the ground 200 pixels back.
constexpr Leg kBossLegs[6] = {
    {2.0f, 800.0f * 2.0f, false},   {3.0f, 800.0f * 3.0f, false}, {2.5f, 1800.0f * 2.5f, false},
    {0.8f, 1800.0f * 0.4f, true},   {1.5f, 0.0f, false},          {1.0f, -200.0f, false},
};

// A missing key, a value of another type and an entry that is no object all give "", so callers
// test only for empty.
std::string stringOf(const engine::Json& entry, const char* key) {
    if (!entry.is_object()) return {};
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<double> numberOf(const engine::Json& entry, const char* key) {
    if (!entry.is_object()) return std::nullopt;
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

// A copy: the entry gains its mark while a tile is made, which may move its members.
std::optional<engine::Json> effectInfoOf(const engine::Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    auto it = entry.find("effectInfo");
    if (it == entry.end() || !it->is_object()) return std::nullopt;
    return *it;
}

engine::ArmaturePtr makeEffect(const engine::Json& info) {
    auto eft = engine::Armature::create(stringOf(info, "eftBoneName"));
    eft->setAnchorPoint({0, 0});
    const std::string movement = stringOf(info, "anniName");
    if (!movement.empty()) eft->getAnimation().play(movement);
    setNodeArmatureType(eft);
    return eft;
}

} // namespace

std::shared_ptr<BattleGround> BattleGround::create(const std::string& sceneName) {
    // The ground must be owned by a shared_ptr: runToBoss takes a weak pointer to it, which would
    // be empty otherwise, and no tiles would be added between the legs.
    auto ground = std::shared_ptr<BattleGround>(new BattleGround());
    ground->init(sceneName);
    return ground;
}

void BattleGround::init(const std::string& sceneName) {
    stageName = sceneName;
    const engine::Json* entry = nullptr;
    if (allScene.is_object()) {
        auto it = allScene.find(sceneName);
        if (it != allScene.end() && it->is_object()) entry = &*it;
    }
    b_known_scene = entry != nullptr;
    if (!entry) {
        // The battle still runs, on a plain background, rather than leave its loading screen unable to finish.
        engine::logInfo("battle background: groundInfo nil for scene \"%s\"; plain background, no music",
                        sceneName.c_str());
    } else {
        const std::string eft = stringOf(*entry, "eftJsonFileName");
        // Has to be registered before the first tiles are made at the end of init, because
        // makeEffect creates armatures by name.
        if (!eft.empty()) engine::ArmatureDataManager::getInstance().addArmatureFileInfo(eft + ".ExportJson");
        const std::string music = stringOf(*entry, "music");
        if (!music.empty()) sceneSound = music;
    }

    bgLayer = engine::Layer::create();
    bgLayer->setName("battle_bg_layer");
    bgLayer->setPosition(0, kGroundY);
    parallaxNode = engine::ParallaxNode::create();
    parallaxNode->setName("battle_parallax");
    bgLayer->addChild(parallaxNode);
    // Kept outside the parallax node, since its ratio is applied by hand in legMoves.
    fgLayer = engine::Layer::create();
    fgLayer->setName("battle_fg_layer");
    fgLayer->setAnchorPoint({0, 0});
    fgLayer->setPosition(0, kGroundY);

    layerManagerArray.resize(4);
    for (int i = 0; i < 4; ++i) {
        LayerRecord& rec = layerManagerArray[size_t(i)];
        rec.key = kLayerKeys[i];
        rec.zOrder = i + 1;
        rec.isFg = i == 3;
        if (entry) {
            auto it = entry->find(rec.key);
            if (it != entry->end() && it->is_object()) rec.data = *it; // a copy: the marks stay in this battle
        }
        // Guarantees an object, so a layer the scene does not describe gets no tiles or effect and
        // the default ratio.
        if (!rec.data.is_object()) rec.data = engine::Json::object();
        rec.parallaxRatio = float(numberOf(rec.data, "speed").value_or(kDefaultRatios[i]));
        if (rec.isFg) {
            rec.layer = fgLayer;
        } else {
            auto layer = engine::Layer::create();
            layer->setName("battle_bg_" + rec.key);
            layer->setAnchorPoint({0, 0});
            const float base = float(numberOf(rec.data, "base").value_or(0));
            parallaxNode->addChild(layer, rec.zOrder, {rec.parallaxRatio, 1}, {0, base});
            rec.layer = layer;
        }
    }
    // Gives each layer its first tile; loopBgAxisPlusX measures that tile's width and does nothing
    // for a layer without one.
    for (LayerRecord& rec : layerManagerArray) addLayerSprite(rec);
}

// Appends one tile, with its effect if the layer has one, to the right end of the layer. A layer
// with no file gets at most a single effect and never a tile.
void BattleGround::addLayerSprite(LayerRecord& rec) {
    const std::string file = stringOf(rec.data, "file");
    const std::optional<engine::Json> info = effectInfoOf(rec.data);
    if (file.empty()) {
        // An effect alone, made once and never repeated.
        if (info && rec.eftSpriteArray.empty()) {
            auto eft = makeEffect(*info);
            eft->setPosition(kEffectOnlyX, 0);
            rec.layer->addChild(eft, 1);
            rec.eftSpriteArray.push_back(eft);
        }
        return;
    }
    if (stringOf(rec.data, "type") != "jpg") return; // no other kind makes tiles

    const std::string path = "res/battleground/" + file;
    // The mark makes the mask step run once per layer and battle, however many tiles follow.
    if (!rec.data.contains("init")) {
        rec.data["init"] = true;
        std::string mask = path;
        const auto dot = mask.rfind(".jpg");
        // "a.jpg" is paired with the mask "a_Black.jpg" in the same folder.
        if (dot != std::string::npos) mask.replace(dot, 4, "_Black.jpg");
        if (!g_nativeutil) g_nativeutil = NativeUtil::create();
        g_nativeutil->setJpgTransparent(path, mask);
        ++n_mask_applications;
    }
    engine::SpritePtr tile = g_nativeutil ? g_nativeutil->createSprite(path) : engine::Sprite::create(path);
    tile->setAnchorPoint({0, 0});
    // Tiles stand edge to edge: with a width of 1000 the third one goes to x 2000. This relies on
    // all tiles of a layer being equally wide.
    const float x = float(rec.spriteArray.size()) * tile->getContentSize().width;
    tile->setPosition(x, 0);
    rec.layer->addChild(tile);
    rec.spriteArray.push_back(tile);
    if (info) {
        auto eft = makeEffect(*info);
        eft->setPosition(x, 0);
        rec.layer->addChild(eft, 1);
        rec.eftSpriteArray.push_back(eft);
    }
}

void BattleGround::loopBgAxisPlusX(LayerRecord& rec, float distance) {
    if (rec.spriteArray.empty()) return;
    const float w = rec.spriteArray.front()->getContentSize().width;
    // A tile without width could never cover the way ahead: the layer keeps what it has.
    if (!(w > 0)) return;
    const float n = float(rec.spriteArray.size());
    const float scrolled = rec.isFg ? -fgLayer->getPositionX() : -parallaxNode->getPositionX();
    // How far the right screen edge will reach beyond the last tile. Say a foreground at x -500
    // with ratio 0.5 has two tiles of 1000 and the screen is 960 wide: a run of 1600 needs 500 +
    // 800 + 960 - 2000 = 260, so one tile is added.
    const float needed = scrolled + distance * rec.parallaxRatio + kScreenWidth - n * w;
    // An exact fit, needed 0, still gets one more tile.
    if (needed < 0) return;
    const int count = int(std::floor(needed / w)) + 1;
    for (int i = 0; i < count; ++i) addLayerSprite(rec);
}

// Returns the parallax node's move and the foreground's, in that order. The parallax node takes
// the full distance and scales its children itself; the foreground is scaled here, so 1600 at
// ratio 1.5 gives -1600 and -2400. A positive distance moves the ground left.
std::pair<engine::FiniteTimeActionPtr, engine::FiniteTimeActionPtr>
BattleGround::legMoves(float duration, float distance, const std::optional<std::string>& ease) const {
    const float fgRatio = layerManagerArray.size() == 4 ? layerManagerArray[3].parallaxRatio : kDefaultRatios[3];
    auto eased = [&](engine::FiniteTimeActionPtr move) -> engine::FiniteTimeActionPtr {
        if (!ease) return move;
        // Any ease text other than "in" eases out; none at all leaves the speed even.
        if (*ease == "in") return engine::easeIn(std::move(move), kEaseRate);
        return engine::easeOut(std::move(move), kEaseRate);
    };
    return {eased(engine::MoveBy::create(duration, {-distance, 0})),
            eased(engine::MoveBy::create(duration, {-distance * fgRatio, 0}))};
}

// Must run before the move starts, as it measures from the current position. A pause or a move
// back needs nothing, because tiles already passed are kept.
void BattleGround::extendFor(float distance) {
    if (distance > 0)
        for (LayerRecord& rec : layerManagerArray) loopBgAxisPlusX(rec, distance);
}

void BattleGround::run(float duration, float distance, const std::optional<std::string>& ease, Callback callback) {
    extendFor(distance);
    auto [bgMove, fgMove] = legMoves(duration, distance, ease);
    // Only this sequence carries the callback, which runs once the background has finished its
    // move.
    parallaxNode->runAction(engine::Sequence::create(bgMove, engine::CallFunc::create([callback]() {
                                                         if (callback) callback();
                                                     })));
    fgLayer->runAction(fgMove);
}

void BattleGround::runToEnemy(std::vector<Callback> callbacks) {
    // Only the first callback is used; others in the list are ignored.
    run(2.0f, 800.0f * 2.0f, std::nullopt, callbacks.empty() ? Callback() : callbacks.front());
}

void BattleGround::runToBaiLong(std::vector<Callback> callbacks) {
    // With distance 0 this is a plain half-second wait before the callback.
    run(0.5f, 0.0f, std::nullopt, callbacks.empty() ? Callback() : callbacks.front());
}

void BattleGround::runToBoss(std::vector<Callback> callbacks) {
    // One sequence per node rather than a leg started from the last one's callback: each leg
    // then starts at the very time the one before it ended, and the callbacks keep their times.
    std::vector<engine::FiniteTimeActionPtr> bg, fg;
    // The closures below are held by actions on the ground's own node; a strong pointer in them
    // could keep the ground alive.
    std::weak_ptr<BattleGround> weak = weak_from_this();
    auto shared = std::make_shared<std::vector<Callback>>(std::move(callbacks));
    for (size_t k = 0; k < std::size(kBossLegs); ++k) {
        const Leg& leg = kBossLegs[k];
        // Only the first leg is covered here. Each later one is covered when the leg before it
        // ends, measured from where the ground stands by then.
        if (k == 0) extendFor(leg.distance);
        auto [bgMove, fgMove] = legMoves(leg.duration, leg.distance,
                                         leg.easeOut ? std::optional<std::string>("out") : std::nullopt);
        bg.push_back(bgMove);
        fg.push_back(fgMove);
        const float nextDistance = k + 1 < std::size(kBossLegs) ? kBossLegs[k + 1].distance : 0;
        // Runs at the end of leg k, at 2, 5, 7.5, 8.3, 9.8 and 10.8 s. The list may be shorter
        // than six or hold empty entries. The callback goes first and may release the ground, so
        // the pointer is locked only afterwards.
        bg.push_back(engine::CallFunc::create([weak, shared, k, nextDistance]() {
            if (k < shared->size() && (*shared)[k]) (*shared)[k]();
            if (auto self = weak.lock()) self->extendFor(nextDistance);
        }));
    }
    parallaxNode->runAction(engine::Sequence::create(bg));
    // Has the same leg durations but no callbacks, which keeps it in step with the background.
    fgLayer->runAction(engine::Sequence::create(fg));
}
