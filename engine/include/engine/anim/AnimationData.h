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
// animation's origin when it has none).
struct BoneKey {
    double time = 0;
    Vec2 position;
    float opacity = 255;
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

    const Clip* findClip(std::string_view clipName) const;
    int findBone(std::string_view boneName) const;
};

// A bone track's key at time t: linear between keys, the first before them, the last after them.
BoneKey sampleBoneTrack(const BoneTrack& track, double t);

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
