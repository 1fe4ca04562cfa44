#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Types.h"

// The descriptors that stand in for animation art: which animations a
// skeleton or an armature has, how long they run, where their named events
// fall and where a few bones are. The schemas are in res/anim/README.md.
namespace engine::anim {

// Where a bone sits at one moment, relative to its parent bone (or to the
// animation's origin when it has none): its place, its turn in degrees
// (counter-clockwise), its scale, and the colour and opacity it passes down to
// its children and its pictures. A key that leaves a channel out holds the
// bone's setup value for it.
struct BoneKey {
    double time = 0;
    Vec2 position;
    float opacity = 255;
    float rotation = 0;
    Vec2 scale{1, 1};
    Color3B color{255, 255, 255};
    bool hasPosition = true; // false: the key gave no place and holds the bone's setup place
};

// A bone's pose relative to its parent (a key without its time).
struct BonePose {
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
    Color3B color{255, 255, 255};
    float opacity = 255;
};

// The transform of a bone pose: translate, then turn, then scale.
Affine poseTransform(const BonePose& p);

// A picture carried by a bone: the image file (looked up beside the
// descriptor first, then in the search paths), where it sits in the bone's
// space, turned and scaled, and which point of it (anchor, 0..1 of its size)
// is put there. Attachments draw in the order of the descriptor.
struct Attachment {
    size_t bone = 0;
    std::string image;
    Vec2 offset;
    float rotation = 0;
    Vec2 scale{1, 1};
    Vec2 anchor{0.5f, 0.5f};
};

struct BoneTrack {
    size_t bone = 0;           // index into AnimationSet::bones
    std::vector<BoneKey> keys; // by time; never empty
};

// A named moment of a clip: a skeleton event or an armature frame event.
struct ClipEvent {
    std::string name;
    double time = 0;
    int frame = 0; // armature: the export frame the event sits on
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    int bone = -1; // armature: the bone the event belongs to, if any
};

// One animation (skeleton) or movement (armature).
struct Clip {
    std::string name;
    double duration = 0;
    bool loop = false;             // armature movements; skeleton callers choose per play
    std::vector<ClipEvent> events; // by time; equal times keep document order
    std::vector<BoneTrack> bones;
};

struct BoneData {
    std::string name;
    int parent = -1; // always an earlier bone
    Vec2 setupPosition;
    float setupOpacity = 255;
    float setupRotation = 0;
    Vec2 setupScale{1, 1};
    Color3B setupColor{255, 255, 255};

    BonePose setupPose() const { return {setupPosition, setupRotation, setupScale, setupColor, setupOpacity}; }
};

// A loaded descriptor; shared read-only by every node made from it.
struct AnimationSet {
    enum class Kind { Skeleton, Armature };
    Kind kind = Kind::Skeleton;
    std::string name;
    std::string file;
    double fps = 60;
    Rect boundingBox;
    std::vector<BoneData> bones;
    std::vector<std::string> skins;
    std::vector<Clip> clips; // document order
    std::vector<Attachment> attachments; // draw order; none: the figure is a placeholder box

    const Clip* findClip(std::string_view clipName) const;
    int findBone(std::string_view boneName) const;
};

// A bone track's key at time t: linear between keys, the first before them, the last after them.
BoneKey sampleBoneTrack(const BoneTrack& track, double t);
BonePose sampleBonePose(const BoneTrack& track, double t);

struct ParseResult {
    std::shared_ptr<const AnimationSet> data; // null when the descriptor cannot be used
    // "file: /json/pointer: what is wrong", unknown keys included (those alone leave data usable).
    std::vector<std::string> errors;
};

// fileLabel names the file in messages and becomes AnimationSet::file; the
// name defaults to the file's stem (see descriptorStem).
ParseResult parseSkeletonDescriptor(std::string_view text, const std::string& fileLabel);
ParseResult parseArmatureDescriptor(std::string_view text, const std::string& fileLabel);

// The file name without its folders and its descriptor suffix (".skel.json",
// ".arm.json", ".ExportJson", ".json").
std::string descriptorStem(const std::string& path);

// For the data check: every problem of one descriptor file, each with the file
// and the JSON path. The kind is told by the suffix (".skel.json" skeleton,
// ".arm.json" and ".ExportJson" armature) or, for another ".json", by whether
// the root has "animations" or "movements". Empty when the file is sound.
std::vector<std::string> validateDescriptorFile(const std::string& path);

} // namespace engine::anim
