#pragma once
// The native utility object: greying a node, a skeleton's bone position, a
// JPEG cut by a mask image, and the process's memory size.
#include <map>
#include <memory>
#include <string>

#include "engine/Sprite.h"
#include "engine/Types.h"

namespace engine {
class Node;
class SkeletonAnimation;
} // namespace engine

class NativeUtil {
public:
    static std::unique_ptr<NativeUtil> create();

    // Draws the node (a widget's renderer sprite, usually) in grey from now on. Null is ignored.
    void setNodeGray(engine::Node* sprite);
    // Where the named bone is in the skeleton node's own space; (0, 0) for an unknown bone or no node.
    engine::Vec2 getOsselBonePos(const std::string& boneName, const engine::SkeletonAnimation* skeleton) const;
    // From now on the JPEG shows only where the mask image is opaque. Sprites are made per
    // node here, so the pairing is kept and createSprite applies it to every sprite of the file.
    void setJpgTransparent(const std::string& jpgPath, const std::string& maskPath);
    // A sprite of the file: cut by its mask when setJpgTransparent gave it one, else plain.
    engine::SpritePtr createSprite(const std::string& file) const;
    // The mask given to a JPEG; "" when none.
    std::string getJpgMask(const std::string& jpgPath) const;
    // The resident memory of the process in bytes (0 where it cannot be read); only logged.
    long long getMemory() const;

private:
    NativeUtil() = default;
    std::map<std::string, std::string> masks_;
};

extern std::unique_ptr<NativeUtil> g_nativeutil;
