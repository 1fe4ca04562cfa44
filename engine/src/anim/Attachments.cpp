/*
 * Finds the pictures attached to bones and draws them with the bones' current poses.
 * resolveAttachmentImages runs once when an armature is created, and its paths are handed back to
 * drawAttachments on later draws. Poses are indexed like the set's bones and paths like its
 * attachments, so both orders must be kept.
 */
#include "anim/Attachments.h"

#include <algorithm>
#include <cmath>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine::anim {

std::vector<std::string> resolveAttachmentImages(const AnimationSet& set, const std::string& descriptorFullPath) {
    std::vector<std::string> out;
    out.reserve(set.attachments.size());
    FileUtils& files = FileUtils::getInstance();
    const auto slash = descriptorFullPath.find_last_of('/');
    // Keeps the trailing slash, so "figures/hero.xml" gives "figures/". Without a slash the folder
    // is empty and only the search paths are tried.
    const std::string folder = slash == std::string::npos ? std::string() : descriptorFullPath.substr(0, slash + 1);
    for (const auto& a : set.attachments) {
        std::string path;
        if (!folder.empty() && files.isFileExist(folder + a.image)) path = folder + a.image;
        if (path.empty()) path = files.fullPathForFilename(a.image);
        if (path.empty())
            logInfo("%s: picture '%s' of bone '%s' not found; drawn as a missing picture", set.file.c_str(),
                    a.image.c_str(), set.bones[a.bone].name.c_str());
        // An empty path is stored too, so that index i still belongs to attachment i.
        out.push_back(std::move(path));
    }
    return out;
}

Affine boneToNode(const AnimationSet& set, const std::vector<BonePose>& poses, size_t bone) {
    Affine t = poseTransform(poses[bone]);
    // Climbs until a negative parent index, multiplying on the left so that the bone's own pose
    // applies first.
    for (int p = set.bones[bone].parent; p >= 0; p = set.bones[static_cast<size_t>(p)].parent)
        t = poseTransform(poses[static_cast<size_t>(p)]) * t;
    return t;
}

void drawAttachments(Renderer& r, const Affine& figureToDesign, const AnimationSet& set,
                     const std::vector<BonePose>& poses, const std::vector<std::string>& paths, Color3B nodeColor,
                     uint8_t opacity, bool grey) {
    // Poses are looked up by bone index below, so a list of another length draws nothing.
    if (poses.size() != set.bones.size()) return;
    // Parents are declared before their children, so one pass in order poses every bone.
    struct World {
        Affine t;
        float r = 255, g = 255, b = 255, a = 255;
    };
    std::vector<World> world(set.bones.size());
    for (size_t i = 0; i < set.bones.size(); ++i) {
        const BonePose& p = poses[i];
        const int parent = set.bones[i].parent;
        // A root starts from the default World, with full colour and opacity.
        World base = parent >= 0 ? world[static_cast<size_t>(parent)] : World{};
        world[i].t = base.t * poseTransform(p);
        world[i].r = base.r * p.color.r / 255.0f;
        world[i].g = base.g * p.color.g / 255.0f;
        world[i].b = base.b * p.color.b / 255.0f;
        // Opacity multiplies down the chain: 128 under a parent of 128 gives about 64.
        world[i].a = base.a * std::clamp(p.opacity, 0.0f, 255.0f) / 255.0f;
    }
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
    for (size_t i = 0; i < set.attachments.size(); ++i) {
        const Attachment& a = set.attachments[i];
        const World& w = world[a.bone];
        const float alpha = w.a * opacity / 255.0f;
        // Anything below 0.5 would round to an alpha of 0, so the draw call is skipped.
        if (alpha < 0.5f) continue;
        const std::string& path = i < paths.size() ? paths[i] : std::string();
        Size px = path.empty() ? Size{} : imagePixelSize(path);
        // A missing or unreadable picture still needs an area to draw in, so it gets 32 by 32.
        if (px.width <= 0 || px.height <= 0) px = {32, 32};
        // Rotation and scale act around the attachment's own origin, and the offset then moves it
        // within the bone's space.
        const Affine local = Affine{1, 0, 0, 1, a.offset.x, a.offset.y} *
                             poseTransform({{0, 0}, a.rotation, a.scale, {255, 255, 255}, 255});
        // Places the anchor point at the origin: an anchor of 0.5, 0.5 on a 64 by 32 picture
        // starts the rectangle at -32, -16.
        const Rect dst{-a.anchor.x * px.width, -a.anchor.y * px.height, px.width, px.height};
        const Color4B tint{byte(w.r * nodeColor.r / 255.0f), byte(w.g * nodeColor.g / 255.0f),
                           byte(w.b * nodeColor.b / 255.0f), byte(alpha)};
        // Transforms apply from right to left: attachment, bone chain, then figure.
        r.drawImage(figureToDesign * w.t * local, path, {}, dst, tint, grey, a.image);
    }
}

} // namespace engine::anim
