/*
 * Turns JSON descriptors of skeletons and armatures into one AnimationSet and computes bone poses
 * from its clips. Bones are read first, because parents, tracks, events and attachments refer to
 * them by index; clips follow, with their events sorted and their keys checked for time order.
 * Problems are gathered in a Reader, and the set is handed out only if none of them was fatal. For
 * playback, a track is sampled at a time and the resulting pose becomes a matrix. The file check
 * chooses a parser by file name or contents and then looks for the pictures as well.
 */
#include "engine/anim/AnimationData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>

#include "engine/FileUtils.h"
#include "engine/Json.h"

namespace engine::anim {

// Returns a pointer into clips, so it holds only as long as that vector is not changed.
const Clip* AnimationSet::findClip(std::string_view clipName) const {
    for (const auto& c : clips)
        if (c.name == clipName) return &c;
    return nullptr;
}

// The index is what tracks, parents and attachments store. The parsers take -1 as "not declared so
// far".
int AnimationSet::findBone(std::string_view boneName) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

// Blends linearly between the two keys around t. Before the first key and after the last one that
// key is held unchanged, and a track without keys gives a default BoneKey. The keys must be in
// time order, since the search below is binary.
BoneKey sampleBoneTrack(const BoneTrack& track, double t) {
    const auto& k = track.keys;
    if (k.empty()) return {};
    if (t <= k.front().time) return k.front();
    if (t >= k.back().time) return k.back();
    // First key strictly after t; the one before it is at or before t.
    auto hi = std::upper_bound(k.begin(), k.end(), t, [](double v, const BoneKey& key) { return v < key.time; });
    // Both neighbours exist: t lies after the first key and before the last, so hi is neither
    // begin() nor end(). Where inner keys share a time, lo is the last of them, so a jump takes
    // effect exactly at that time.
    auto lo = hi - 1;
    const double span = hi->time - lo->time;
    // Keys at 1.0 and 3.0 with t = 1.5 give f = 0.5 / 2.0 = 0.25.
    const float f = span > 0 ? static_cast<float>((t - lo->time) / span) : 1.0f;
    auto mix = [f](float a, float b) { return a + (b - a) * f; };
    auto mixByte = [&](uint8_t a, uint8_t b) {
        // Clamped before the cast, which would wrap values outside a byte. Rounding is to the
        // nearest: halfway between 0 and 255 is 127.5, stored as 128.
        return static_cast<uint8_t>(std::lround(std::clamp(mix(a, b), 0.0f, 255.0f)));
    };
    BoneKey out;
    out.time = t;
    out.position = lo->position + (hi->position - lo->position) * f;
    out.opacity = mix(lo->opacity, hi->opacity);
    // Angles blend as plain numbers, not along the shorter arc: 350 to 370 turns 20 degrees
    // forward, while 350 to 10 turns 340 degrees back.
    out.rotation = mix(lo->rotation, hi->rotation);
    out.scale = {mix(lo->scale.x, hi->scale.x), mix(lo->scale.y, hi->scale.y)};
    out.color = {mixByte(lo->color.r, hi->color.r), mixByte(lo->color.g, hi->color.g),
                 mixByte(lo->color.b, hi->color.b)};
    return out;
}

BonePose sampleBonePose(const BoneTrack& track, double t) {
    const BoneKey k = sampleBoneTrack(track, t);
    return {k.position, k.rotation, k.scale, k.color, k.opacity};
}

// Scales first, then turns, then moves. With a rotation of 90 and a scale of (2, 1), the point (1,
// 0) goes to (0, 2) before the position is added.
Affine poseTransform(const BonePose& p) {
    constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
    const float c = std::cos(p.rotation * kRadiansPerDegree), s = std::sin(p.rotation * kRadiansPerDegree);
    return {c * p.scale.x, s * p.scale.x, -s * p.scale.y, c * p.scale.y, p.position.x, p.position.y};
}

std::string descriptorStem(const std::string& path) {
    std::string base = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    // Longer suffixes come first: "walk.skel.json" has to give "walk", but testing ".json" first
    // would give "walk.skel". The size test keeps a file called just ".json" from ending up with
    // an empty name.
    for (std::string_view suffix : {".skel.json", ".arm.json", ".ExportJson", ".json"}) {
        if (base.size() > suffix.size() && base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0)
            return base.substr(0, base.size() - suffix.size());
    }
    return base;
}

namespace {

// Escapes a key as one JSON Pointer step, so that a slash inside a name is not read as a level:
// "a/b~" becomes "a~1b~0". Going character by character keeps the ~ of an escape from being
// escaped again.
std::string pointerToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string child(const std::string& path, const std::string& key) {
    return path + "/" + pointerToken(key);
}
std::string child(const std::string& path, size_t index) {
    return path + "/" + std::to_string(index);
}

// Reads one descriptor, collecting every problem with its JSON path rather than
// stopping at the first: the data check wants the whole list in one run.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    void fail(const std::string& path, const std::string& what) {
        errors_.push_back(file_ + ": " + (path.empty() ? std::string("(root)") : path) + ": " + what);
        fatal_ = true;
    }

    // Unknown keys are reported but do not make the descriptor unusable at run time.
    void checkKeys(const Json& obj, const std::string& path, std::initializer_list<std::string_view> allowed) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
                errors_.push_back(file_ + ": " + child(path, it.key()) + ": unknown key");
        }
    }

    // Returns a pointer into obj, or nullptr when the key is absent. A key whose value is null
    // counts as present and then fails the caller's type check.
    static const Json* member(const Json& obj, const char* key) {
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }

    bool requireObject(const Json& v, const std::string& path) {
        if (v.is_object()) return true;
        fail(path, "must be an object");
        return false;
    }

    // Like the readers below, gives nullopt both for an absent optional key and for a bad value.
    // The bad value has already been reported, so callers can apply a default and read on to find
    // further problems.
    std::optional<double> number(const Json& obj, const std::string& path, const char* key, bool required) {
        const Json* v = member(obj, key);
        if (!v) {
            if (required) fail(child(path, key), "is missing");
            return std::nullopt;
        }
        if (!v->is_number()) {
            fail(child(path, key), "must be a number");
            return std::nullopt;
        }
        return v->get<double>();
    }

    std::optional<int> integer(const Json& obj, const std::string& path, const char* key, bool required) {
        const Json* v = member(obj, key);
        if (!v) {
            if (required) fail(child(path, key), "is missing");
            return std::nullopt;
        }
        // The range is tested before narrowing, so 3000000000 is refused instead of wrapping. A
        // value written as 2.0 is refused too, because the JSON library stores it as floating
        // point.
        if (!v->is_number_integer() || v->get<long long>() < INT_MIN || v->get<long long>() > INT_MAX) {
            fail(child(path, key), "must be a whole number");
            return std::nullopt;
        }
        return static_cast<int>(v->get<long long>());
    }

    std::optional<std::string> text(const Json& obj, const std::string& path, const char* key, bool required) {
        const Json* v = member(obj, key);
        if (!v) {
            if (required) fail(child(path, key), "is missing");
            return std::nullopt;
        }
        if (!v->is_string()) {
            fail(child(path, key), "must be a string");
            return std::nullopt;
        }
        return v->get<std::string>();
    }

    // For names that other parts refer to, where an empty string is an error; text() allows one,
    // as an event's string value may be empty.
    std::optional<std::string> name(const Json& obj, const std::string& path, const char* key, bool required) {
        auto s = text(obj, path, key, required);
        if (s && s->empty()) {
            fail(child(path, key), "must not be empty");
            return std::nullopt;
        }
        return s;
    }

    std::optional<bool> boolean(const Json& obj, const std::string& path, const char* key) {
        const Json* v = member(obj, key);
        if (!v) return std::nullopt;
        if (!v->is_boolean()) {
            fail(child(path, key), "must be true or false");
            return std::nullopt;
        }
        return v->get<bool>();
    }

    // A colour as [r, g, b], each 0 .. 255.
    std::optional<Color3B> color(const Json& obj, const std::string& path, const char* key) {
        const Json* v = member(obj, key);
        if (!v) return std::nullopt;
        // The order matters: elements are looked at only once the value is known to be a list of
        // three, and the casts below rely on the range test, since 256 would become 0 in a byte.
        const bool ok = v->is_array() && v->size() == 3 &&
                        std::all_of(v->begin(), v->end(), [](const Json& c) {
                            return c.is_number_integer() && c.get<long long>() >= 0 && c.get<long long>() <= 255;
                        });
        if (!ok) {
            fail(child(path, key), "must be [r, g, b] with whole numbers 0 .. 255");
            return std::nullopt;
        }
        return Color3B{static_cast<uint8_t>((*v)[0].get<int>()), static_cast<uint8_t>((*v)[1].get<int>()),
                       static_cast<uint8_t>((*v)[2].get<int>())};
    }

    // The pose channels a bone declaration or a key may give; what is absent keeps `into`'s value.
    // Returns whether a place (x or y) was given.
    bool channels(const Json& obj, const std::string& path, BonePose& into) {
        // A channel with a bad value is reported and left as it was in `into`, so the pose stays
        // usable for the checks that follow.
        auto x = number(obj, path, "x", false), y = number(obj, path, "y", false);
        if (x) into.position.x = static_cast<float>(*x);
        if (y) into.position.y = static_cast<float>(*y);
        if (auto r = number(obj, path, "rotation", false)) into.rotation = static_cast<float>(*r);
        if (auto sx = number(obj, path, "scaleX", false)) into.scale.x = static_cast<float>(*sx);
        if (auto sy = number(obj, path, "scaleY", false)) into.scale.y = static_cast<float>(*sy);
        if (auto c = color(obj, path, "color")) into.color = *c;
        if (auto o = number(obj, path, "opacity", false)) {
            if (*o < 0 || *o > 255)
                fail(child(path, "opacity"), "must lie within 0 .. 255");
            else
                into.opacity = static_cast<float>(*o);
        }
        return x.has_value() || y.has_value();
    }

    // A time in seconds that must fall within [0, duration].
    std::optional<double> timeWithin(const Json& obj, const std::string& path, const char* key, double duration,
                                     bool required) {
        auto t = number(obj, path, key, required);
        // The slack accepts times that pass the duration only by rounding: 20 frames at 30 fps
        // last 0.66666... s, and a key time written as 0.6666666667 still passes.
        if (t && (*t < 0 || *t > duration + 1e-9)) {
            char limit[32];
            std::snprintf(limit, sizeof limit, "%g", duration);
            fail(child(path, key), std::string("must lie within 0 .. the duration (") + limit + " s)");
            return std::nullopt;
        }
        return t;
    }

    // Reads a required rectangle directly under the root. Problems are reported, but numbers are
    // still returned, with 0 for what is missing and for negative sizes, so that parsing can
    // continue.
    Rect rect(const Json& root, const char* key) {
        const std::string path = child("", key);
        const Json* v = member(root, key);
        if (!v) {
            fail(path, "is missing");
            return {};
        }
        if (!requireObject(*v, path)) return {};
        checkKeys(*v, path, {"x", "y", "w", "h"});
        auto x = number(*v, path, "x", true), y = number(*v, path, "y", true);
        auto w = number(*v, path, "w", true), h = number(*v, path, "h", true);
        if (w && *w < 0) fail(child(path, "w"), "must not be negative");
        if (h && *h < 0) fail(child(path, "h"), "must not be negative");
        return {static_cast<float>(x.value_or(0)), static_cast<float>(y.value_or(0)),
                static_cast<float>(std::max(0.0, w.value_or(0))), static_cast<float>(std::max(0.0, h.value_or(0)))};
    }

    // Moves the error list out, so it has to be the last call on a Reader. Data and errors can
    // both be present, namely when there were only unknown keys.
    ParseResult finish(std::shared_ptr<AnimationSet> set) {
        ParseResult r;
        r.errors = std::move(errors_);
        if (!fatal_) r.data = std::move(set);
        return r;
    }

    bool fatal() const { return fatal_; }

private:
    std::string file_;
    std::vector<std::string> errors_;
    bool fatal_ = false;
};

// A static object, so that the parsers can bind a reference to it when the list of clips is
// missing or of the wrong type; their loops then simply run zero times.
const Json& emptyObject() {
    static const Json empty = Json::object();
    return empty;
}

std::optional<Json> parseRoot(Reader& r, std::string_view text) {
    // The last argument turns exceptions off: bad text gives a discarded value instead of a throw.
    Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        r.fail("", "not valid JSON");
        return std::nullopt;
    }
    if (!r.requireObject(root, "")) return std::nullopt;
    return root;
}

// A stable sort keeps events at the same time in the order of the file. Events may be written in
// any order, unlike bone keys, which are refused when they go backwards.
void sortEvents(Clip& clip) {
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
}

// Keys of one bone: "time" (skeleton) or "time"/"frame" (armature), a place
// (x and y together, or neither), a turn, a scale, a colour and an opacity.
// A channel a key leaves out holds the bone's setup value; a skeleton's setup
// place may still be unknown here, so keys without a place are marked and
// filled in once the setup pose is known. Times must not go backwards.
void readBoneTracks(Reader& r, const Json& clipJson, const std::string& clipPath, AnimationSet& set, Clip& clip,
                    bool armature) {
    const Json* bones = Reader::member(clipJson, "bones");
    if (!bones) return;
    const std::string path = child(clipPath, "bones");
    if (!r.requireObject(*bones, path)) return;
    for (auto it = bones->begin(); it != bones->end(); ++it) {
        const std::string bonePath = child(path, it.key());
        // Needs set.bones to be complete, and clip.duration and set.fps to be final, since key
        // times are checked against them below.
        const int bone = set.findBone(it.key());
        if (bone < 0) {
            r.fail(bonePath, "no bone of this name is declared");
            continue;
        }
        if (!it->is_array() || it->empty()) {
            r.fail(bonePath, "must be a non-empty list of keys");
            continue;
        }
        BoneTrack track;
        track.bone = static_cast<size_t>(bone);
        // Below the smallest valid time, so the first key cannot count as out of order.
        double last = -1;
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& key = (*it)[i];
            const std::string keyPath = child(bonePath, i);
            // A key that cannot be used is skipped and the rest are still read, so that one run
            // reports them all.
            if (!r.requireObject(key, keyPath)) continue;
            BoneKey k;
            if (armature) {
                r.checkKeys(key, keyPath,
                            {"time", "frame", "x", "y", "opacity", "rotation", "scaleX", "scaleY", "color"});
                const bool hasTime = key.contains("time"), hasFrame = key.contains("frame");
                // Equal flags mean that both are given or neither is.
                if (hasTime == hasFrame) {
                    r.fail(keyPath, "needs exactly one of \"time\" and \"frame\"");
                    continue;
                }
                if (hasFrame) {
                    auto f = r.integer(key, keyPath, "frame", true);
                    if (!f) continue;
                    // At 30 fps, frame 15 becomes 0.5 s. From here on only seconds are used, so
                    // frame keys and time keys can be mixed in one track.
                    k.time = *f / set.fps;
                    if (*f < 0 || k.time > clip.duration + 1e-9) {
                        r.fail(child(keyPath, "frame"), "must lie within 0 .. the movement's frames");
                        continue;
                    }
                } else {
                    auto t = r.timeWithin(key, keyPath, "time", clip.duration, true);
                    if (!t) continue;
                    k.time = *t;
                }
            } else {
                r.checkKeys(key, keyPath, {"time", "x", "y", "opacity", "rotation", "scaleX", "scaleY", "color"});
                auto t = r.timeWithin(key, keyPath, "time", clip.duration, true);
                if (!t) continue;
                k.time = *t;
            }
            const bool hasX = key.contains("x"), hasY = key.contains("y");
            // Names the absent one of the pair: a key with x alone is reported at its "y".
            if (hasX != hasY) r.fail(child(keyPath, hasX ? "y" : "x"), "is missing");
            // Starts from the setup pose, so a bone set up with a turn of 30 keeps that turn in a
            // key that gives just x and y.
            BonePose pose = set.bones[track.bone].setupPose();
            // For an armature the position is already right when the key has no place. For a
            // skeleton this flag tells parseSkeletonDescriptor() which positions to fill in later.
            k.hasPosition = r.channels(key, keyPath, pose);
            k.position = pose.position;
            k.rotation = pose.rotation;
            k.scale = pose.scale;
            k.color = pose.color;
            k.opacity = pose.opacity;
            // Equal times are allowed and make a jump. Keeping the maximum compares each key with
            // the latest time so far: for 0, 2, 1, 1.5 both 1 and 1.5 are reported.
            if (k.time < last) r.fail(keyPath, "keys must be in time order");
            last = std::max(last, k.time);
            track.keys.push_back(k);
        }
        // Leaves out a track whose keys were all skipped, so the stored ones have at least one
        // key.
        if (!track.keys.empty()) clip.bones.push_back(std::move(track));
    }
}

// The pictures the bones carry ("attachments" of a skeleton, "displays" of an armature).
void readAttachments(Reader& r, const Json& root, const char* key, AnimationSet& set) {
    const Json* list = Reader::member(root, key);
    if (!list) return;
    const std::string path = child("", key);
    if (!list->is_array()) {
        r.fail(path, "must be a list");
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& a = (*list)[i];
        const std::string aPath = child(path, i);
        if (!r.requireObject(a, aPath)) continue;
        r.checkKeys(a, aPath, {"bone", "image", "x", "y", "rotation", "scaleX", "scaleY", "anchorX", "anchorY"});
        auto bone = r.name(a, aPath, "bone", true);
        auto image = r.name(a, aPath, "image", true);
        // Tested after both reads, so that a missing bone and a missing image are reported
        // together.
        if (!bone || !image) continue;
        const int b = set.findBone(*bone);
        if (b < 0) {
            r.fail(child(aPath, "bone"), "no bone of this name is declared");
            continue;
        }
        Attachment at;
        at.bone = static_cast<size_t>(b);
        at.image = *image;
        // What is left out means no offset, no turn, natural size and an anchor in the middle of
        // the picture.
        at.offset = {static_cast<float>(r.number(a, aPath, "x", false).value_or(0)),
                     static_cast<float>(r.number(a, aPath, "y", false).value_or(0))};
        at.rotation = static_cast<float>(r.number(a, aPath, "rotation", false).value_or(0));
        at.scale = {static_cast<float>(r.number(a, aPath, "scaleX", false).value_or(1)),
                    static_cast<float>(r.number(a, aPath, "scaleY", false).value_or(1))};
        at.anchor = {static_cast<float>(r.number(a, aPath, "anchorX", false).value_or(0.5)),
                     static_cast<float>(r.number(a, aPath, "anchorY", false).value_or(0.5))};
        set.attachments.push_back(std::move(at));
    }
}

// The name taken from the file is a default; a "name" in the descriptor replaces it.
std::shared_ptr<AnimationSet> newSet(AnimationSet::Kind kind, const std::string& file) {
    auto set = std::make_shared<AnimationSet>();
    set->kind = kind;
    set->file = file;
    set->name = descriptorStem(file);
    return set;
}

} // namespace

// Bones are a list here, times are in seconds, and a bone may leave its setup place open until the
// animations have been read. That is why the places are settled in two passes after the clips.
ParseResult parseSkeletonDescriptor(std::string_view text, const std::string& file) {
    Reader r(file);
    auto set = newSet(AnimationSet::Kind::Skeleton, file);
    auto parsed = parseRoot(r, text);
    if (!parsed) return r.finish(nullptr);
    const Json& root = *parsed;
    r.checkKeys(root, "", {"name", "bones", "skins", "boundingBox", "animations", "attachments"});
    if (auto n = r.name(root, "", "name", false)) set->name = *n;

    std::vector<bool> declaredPlace; // per bone: its setup place is written in its declaration
    if (const Json* bones = Reader::member(root, "bones")) {
        if (!bones->is_array()) r.fail("/bones", "must be a list");
        // The list test is repeated in the condition because indexing a value that is not a list
        // by number throws, and the report above does not leave the function.
        for (size_t i = 0; bones->is_array() && i < bones->size(); ++i) {
            const Json& b = (*bones)[i];
            const std::string path = child("/bones", i);
            if (!r.requireObject(b, path)) continue;
            r.checkKeys(b, path, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "color", "opacity"});
            auto n = r.name(b, path, "name", true);
            if (!n) continue;
            // References go by name and findBone() returns the first match, so a second bone of
            // the same name could not be reached.
            if (set->findBone(*n) >= 0) {
                r.fail(child(path, "name"), "bone '" + *n + "' is declared twice");
                continue;
            }
            BoneData bd;
            bd.name = *n;
            if (auto p = r.name(b, path, "parent", false)) {
                // The bone itself is not in the set yet, so it cannot be its own parent. A parent
                // thus has a smaller index than its child, and the parent links cannot form a
                // loop.
                bd.parent = set->findBone(*p);
                if (bd.parent < 0) r.fail(child(path, "parent"), "'" + *p + "' is not a bone declared before this one");
            }
            BonePose setup;
            const bool placed = r.channels(b, path, setup);
            if (b.contains("x") != b.contains("y")) r.fail(child(path, b.contains("x") ? "y" : "x"), "is missing");
            bd.setupPosition = setup.position;
            bd.setupRotation = setup.rotation;
            bd.setupScale = setup.scale;
            bd.setupColor = setup.color;
            bd.setupOpacity = setup.opacity;
            set->bones.push_back(bd);
            // Grows together with set->bones, so both share one index; the entries skipped above
            // add to neither.
            declaredPlace.push_back(placed);
        }
    } else {
        r.fail("/bones", "is missing");
    }

    if (const Json* skins = Reader::member(root, "skins")) {
        if (!skins->is_array() || skins->empty()) r.fail("/skins", "must be a non-empty list of names");
        for (size_t i = 0; skins->is_array() && i < skins->size(); ++i) {
            const Json& s = (*skins)[i];
            if (!s.is_string() || s.get<std::string>().empty()) {
                r.fail(child("/skins", i), "must be a non-empty string");
                continue;
            }
            if (std::find(set->skins.begin(), set->skins.end(), s.get<std::string>()) != set->skins.end()) {
                r.fail(child("/skins", i), "skin '" + s.get<std::string>() + "' is listed twice");
                continue;
            }
            set->skins.push_back(s.get<std::string>());
        }
    } else {
        // Without a list there is still one skin, so skins is not empty in a set that is handed
        // out.
        set->skins.push_back("default");
    }

    set->boundingBox = r.rect(root, "boundingBox");

    const Json* anims = Reader::member(root, "animations");
    if (!anims)
        r.fail("/animations", "is missing");
    else if (!anims->is_object() || anims->empty())
        r.fail("/animations", "must be an object with at least one animation");
    const Json& animList = anims && anims->is_object() ? *anims : emptyObject();
    for (auto it = animList.begin(); it != animList.end(); ++it) {
        const std::string path = child("/animations", it.key());
        if (!r.requireObject(*it, path)) continue;
        r.checkKeys(*it, path, {"duration", "events", "bones"});
        Clip clip;
        clip.name = it.key();
        auto d = r.number(*it, path, "duration", true);
        if (d && *d < 0) r.fail(child(path, "duration"), "must not be negative");
        // Has to be set before events and keys are read, since their times are checked against it.
        // A negative value is already reported and counts as 0 here.
        clip.duration = std::max(0.0, d.value_or(0));
        if (const Json* events = Reader::member(*it, "events")) {
            const std::string evPath = child(path, "events");
            if (!events->is_array()) r.fail(evPath, "must be a list");
            for (size_t i = 0; events->is_array() && i < events->size(); ++i) {
                const Json& e = (*events)[i];
                const std::string ePath = child(evPath, i);
                if (!r.requireObject(e, ePath)) continue;
                r.checkKeys(e, ePath, {"name", "time", "int", "float", "string"});
                ClipEvent ev;
                auto n = r.name(e, ePath, "name", true);
                auto t = r.timeWithin(e, ePath, "time", clip.duration, true);
                // Tested after both reads, so that a bad name and a bad time of one event are both
                // reported.
                if (!n || !t) continue;
                ev.name = *n;
                ev.time = *t;
                // The three values an event may carry are optional; absent ones become 0, 0 and an
                // empty string.
                ev.intValue = r.integer(e, ePath, "int", false).value_or(0);
                ev.floatValue = static_cast<float>(r.number(e, ePath, "float", false).value_or(0));
                ev.stringValue = r.text(e, ePath, "string", false).value_or("");
                clip.events.push_back(ev);
            }
            sortEvents(clip);
        }
        // Runs even if the clip already has errors, to find those in its keys too.
        readBoneTracks(r, *it, path, *set, clip, false);
        set->clips.push_back(std::move(clip));
    }

    // The setup place of a bone that declares none: its first placed key in the
    // first animation that moves it. Keys without a place then hold that place.
    std::vector<bool> placed = declaredPlace;
    placed.resize(set->bones.size(), false);
    // If a bone declares no place and its first placed key is at (40, 10), its setup place becomes
    // (40, 10), and later placed keys do not change it. A bone without placed keys keeps the
    // default place.
    for (const auto& clip : set->clips)
        for (const auto& track : clip.bones)
            for (const auto& key : track.keys)
                if (!placed[track.bone] && key.hasPosition) {
                    set->bones[track.bone].setupPosition = key.position;
                    placed[track.bone] = true;
                }
    // A separate pass, because a key without a place may come before the first placed one, or in
    // an earlier animation. Where the place was declared, this writes the value that is already
    // there.
    for (auto& clip : set->clips)
        for (auto& track : clip.bones)
            for (auto& key : track.keys)
                if (!key.hasPosition) key.position = set->bones[track.bone].setupPosition;
    readAttachments(r, root, "attachments", *set);
    return r.finish(set);
}

// Differs from the skeleton form in that bones are an object keyed by name, times may be given as
// frames, and movements can loop. Setup places are final once the bones are read, so no later pass
// is needed.
ParseResult parseArmatureDescriptor(std::string_view text, const std::string& file) {
    Reader r(file);
    auto set = newSet(AnimationSet::Kind::Armature, file);
    set->skins.push_back("default");
    auto parsed = parseRoot(r, text);
    if (!parsed) return r.finish(nullptr);
    const Json& root = *parsed;
    r.checkKeys(root, "", {"name", "fps", "movements", "bones", "boundingBox", "displays"});
    if (auto n = r.name(root, "", "name", false)) set->name = *n;
    // Read before the movements, because frames are divided by it. A value of 0 or less is refused
    // and the default stays, which keeps those divisions valid.
    if (auto fps = r.number(root, "", "fps", false)) {
        if (*fps <= 0)
            r.fail("/fps", "must be above 0");
        else
            set->fps = *fps;
    }

    if (const Json* bones = Reader::member(root, "bones")) {
        if (r.requireObject(*bones, "/bones")) {
            for (auto it = bones->begin(); it != bones->end(); ++it) {
                const std::string path = child("/bones", it.key());
                if (!r.requireObject(*it, path)) continue;
                r.checkKeys(*it, path, {"x", "y", "parent", "opacity", "rotation", "scaleX", "scaleY", "color"});
                BoneData bd;
                bd.name = it.key();
                BonePose setup;
                r.channels(*it, path, setup);
                bd.setupPosition = setup.position;
                bd.setupOpacity = setup.opacity;
                bd.setupRotation = setup.rotation;
                bd.setupScale = setup.scale;
                bd.setupColor = setup.color;
                if (auto p = r.name(*it, path, "parent", false)) {
                    // Finds only bones this loop has already visited, so a parent has a smaller
                    // index than its child here too.
                    bd.parent = set->findBone(*p);
                    if (bd.parent < 0)
                        r.fail(child(path, "parent"), "'" + *p + "' is not a bone declared before this one");
                }
                // Added even when the parent is unknown, so that tracks and displays naming this
                // bone do not raise further errors.
                set->bones.push_back(bd);
            }
        }
    }

    set->boundingBox = r.rect(root, "boundingBox");

    const Json* moves = Reader::member(root, "movements");
    if (!moves)
        r.fail("/movements", "is missing");
    else if (!moves->is_object() || moves->empty())
        r.fail("/movements", "must be an object with at least one movement");
    const Json& moveList = moves && moves->is_object() ? *moves : emptyObject();
    for (auto it = moveList.begin(); it != moveList.end(); ++it) {
        const std::string path = child("/movements", it.key());
        if (!r.requireObject(*it, path)) continue;
        r.checkKeys(*it, path, {"duration", "frames", "loop", "frameEvents", "bones"});
        Clip clip;
        clip.name = it.key();
        const bool hasDuration = it->contains("duration"), hasFrames = it->contains("frames");
        // After this report the clip is still read: "duration" is used if both are given, and the
        // length stays at its default if neither is.
        if (hasDuration == hasFrames) r.fail(path, "needs exactly one of \"duration\" and \"frames\"");
        if (hasDuration) {
            auto d = r.number(*it, path, "duration", true);
            if (d && *d < 0) r.fail(child(path, "duration"), "must not be negative");
            clip.duration = std::max(0.0, d.value_or(0));
        } else if (hasFrames) {
            auto f = r.integer(*it, path, "frames", true);
            if (f && *f < 0) r.fail(child(path, "frames"), "must not be negative");
            // 45 frames at 30 fps last 1.5 s. Frame 45 is then still allowed in keys and events,
            // and frame 46 is not.
            clip.duration = std::max(0, f.value_or(0)) / set->fps;
        }
        clip.loop = r.boolean(*it, path, "loop").value_or(false);
        if (const Json* events = Reader::member(*it, "frameEvents")) {
            const std::string evPath = child(path, "frameEvents");
            if (!events->is_array()) r.fail(evPath, "must be a list");
            for (size_t i = 0; events->is_array() && i < events->size(); ++i) {
                const Json& e = (*events)[i];
                const std::string ePath = child(evPath, i);
                if (!r.requireObject(e, ePath)) continue;
                r.checkKeys(e, ePath, {"name", "frame", "time", "bone"});
                ClipEvent ev;
                auto n = r.name(e, ePath, "name", true);
                if (!n) continue;
                ev.name = *n;
                const bool hasTime = e.contains("time"), hasFrame = e.contains("frame");
                if (hasTime == hasFrame) {
                    r.fail(ePath, "needs exactly one of \"frame\" and \"time\"");
                    continue;
                }
                if (hasFrame) {
                    auto f = r.integer(e, ePath, "frame", true);
                    if (!f) continue;
                    // Frame and time are both filled in, whichever was given, so a user of the
                    // event can rely on either.
                    ev.frame = *f;
                    ev.time = *f / set->fps;
                    if (*f < 0 || ev.time > clip.duration + 1e-9) {
                        r.fail(child(ePath, "frame"), "must lie within 0 .. the movement's frames");
                        continue;
                    }
                } else {
                    auto t = r.timeWithin(e, ePath, "time", clip.duration, true);
                    if (!t) continue;
                    ev.time = *t;
                    // Rounds to the nearest frame: 0.49 s at 30 fps is 14.7 and becomes frame 15.
                    ev.frame = static_cast<int>(std::lround(*t * set->fps));
                }
                // Naming a bone is optional. An unknown one is reported, and the event is still
                // kept while reading goes on.
                if (auto b = r.name(e, ePath, "bone", false)) {
                    ev.bone = set->findBone(*b);
                    if (ev.bone < 0) r.fail(child(ePath, "bone"), "no bone of this name is declared");
                }
                clip.events.push_back(ev);
            }
            sortEvents(clip);
        }
        // The last argument allows "frame" besides "time" in the keys.
        readBoneTracks(r, *it, path, *set, clip, true);
        set->clips.push_back(std::move(clip));
    }
    readAttachments(r, root, "displays", *set);
    return r.finish(set);
}

// Returns the problems found, including unknown keys, which parsing alone would let pass; an empty
// list means there were none.
std::vector<std::string> validateDescriptorFile(const std::string& path) {
    auto text = FileUtils::getInstance().getStringFromFile(path);
    if (!text) return {path + ": cannot be read"};
    auto endsWith = [&](std::string_view s) {
        // The size test comes first because the subtraction would wrap around for a path shorter
        // than the suffix.
        return path.size() >= s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0;
    };
    enum class Kind { Skeleton, Armature, Unknown } kind = Kind::Unknown;
    // The specific endings are tested before ".json", which would match "hero.skel.json" as well.
    if (endsWith(".skel.json"))
        kind = Kind::Skeleton;
    else if (endsWith(".arm.json") || endsWith(".ExportJson"))
        kind = Kind::Armature;
    else if (endsWith(".json")) {
        // A plain ".json" is parsed here just to see which kind it is; the chosen parser reads the
        // text again. If both keys are present, "animations" wins.
        Json root = Json::parse(*text, nullptr, false);
        if (root.is_object() && root.contains("animations"))
            kind = Kind::Skeleton;
        else if (root.is_object() && root.contains("movements"))
            kind = Kind::Armature;
        else if (root.is_discarded())
            return {path + ": (root): not valid JSON"};
    }
    // The pictures a descriptor names: beside it, or through the search paths.
    auto withPictures = [&](ParseResult r, const char* key) {
        // After a fatal problem there is no list of pictures to check, so the parse errors are
        // returned alone.
        if (!r.data) return r.errors;
        const auto slash = path.find_last_of('/');
        const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        const FileUtils& files = FileUtils::getInstance();
        // The index is also the position in the descriptor's own list: a skipped entry is a fatal
        // problem, and then this loop is not reached.
        for (size_t i = 0; i < r.data->attachments.size(); ++i) {
            const std::string& image = r.data->attachments[i].image;
            // For "anim/hero.skel.json" and the image "arm.png", this looks for "anim/arm.png"
            // first and then for "arm.png".
            if (files.isFileExist(folder + image) || files.isFileExist(image)) continue;
            r.errors.push_back(path + ": /" + key + "/" + std::to_string(i) + "/image: '" + image +
                               "' does not exist");
        }
        return r.errors;
    };
    switch (kind) {
    case Kind::Skeleton:
        return withPictures(parseSkeletonDescriptor(*text, path), "attachments");
    case Kind::Armature:
        return withPictures(parseArmatureDescriptor(*text, path), "displays");
    case Kind::Unknown:
        break;
    }
    // Reached by a ".json" file with neither key and by files with other endings.
    return {path + ": (root): neither a skeleton (\"animations\") nor an armature (\"movements\") descriptor"};
}

} // namespace engine::anim
