/*
 * Checks the validator of animation descriptors, which returns one line per problem, made of the
 * file, the path inside the JSON and a message, and an empty list for a sound file. Sound
 * fixtures, a fixture with many faults, single faults patched into a sound skeleton, and the
 * choice between skeleton and armature are covered in turn. The base class serves mainly for its
 * scratch folder, where the tests write their descriptors.
 */
#include <gmock/gmock.h>

#include "AnimTestSupport.h"
#include "engine/Json.h"
#include "engine/anim/AnimationData.h"

namespace {

using engine::Json;
using engine::anim::validateDescriptorFile;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DescriptorTest : public animtest::AnimTest {};

TEST_F(DescriptorTest, FixtureDescriptorsAreSound) {
    for (const char* name : {"hero.skel.json", "cover.ExportJson"}) {
        // Adds the file name to a failure message, since both files go through the same
        // expectation.
        SCOPED_TRACE(name);
        EXPECT_THAT(validateDescriptorFile(animtest::fixture(name)), IsEmpty());
    }
}

TEST_F(DescriptorTest, EveryProblemOfAnArmatureIsListedWithItsPath) {
    const std::string f = animtest::fixture("broken.arm.json");
    // Validation goes on after a fault, so one run lists them all, and one key can appear twice,
    // as hand/1 does. ElementsAre also fixes the order of the lines. Numbers in a path count from
    // 0: frameEvents/2 is the third event.
    EXPECT_THAT(validateDescriptorFile(f),
                ElementsAre(f + ": /speed: unknown key",
                            f + ": /bones/arm/parent: 'hand' is not a bone declared before this one",
                            f + ": /boundingBox/h: is missing",
                            f + ": /movements/idle: needs exactly one of \"duration\" and \"frames\"",
                            f + ": /movements/idle/loop: must be true or false",
                            f + ": /movements/attack/frameEvents/0/frame: must lie within 0 .. the movement's frames",
                            f + ": /movements/attack/frameEvents/1/name: must not be empty",
                            f + ": /movements/attack/frameEvents/2: needs exactly one of \"frame\" and \"time\"",
                            f + ": /movements/attack/bones/leg: no bone of this name is declared",
                            f + ": /movements/attack/bones/hand/1/alpha: unknown key",
                            f + ": /movements/attack/bones/hand/1: keys must be in time order"));
}

// A patch must cause exactly one problem, so it also has to remove whatever would become wrong as
// a side effect.
struct SkeletonFault {
    const char* label;
    const char* patch;    // JSON merge patch applied to a sound skeleton descriptor
    const char* expected; // the one problem, after "file: "
};

void PrintTo(const SkeletonFault& c, std::ostream* os) {
    *os << c.label;
}

class SkeletonFaults : public DescriptorTest, public ::testing::WithParamInterface<SkeletonFault> {};

TEST_P(SkeletonFaults, EachFaultIsReportedOnceWithItsPath) {
    // The sound base: the event at 0.25 s and the last key at 0.5 s both lie within the duration
    // of 0.5 s, and arm follows its parent root.
    Json d = Json::parse(R"({
        "name": "probe",
        "bones": [ { "name": "root" }, { "name": "arm", "parent": "root" } ],
        "boundingBox": { "x": 0, "y": 0, "w": 10, "h": 10 },
        "animations": {
            "a": { "duration": 0.5,
                   "events": [ { "name": "hit", "time": 0.25 } ],
                   "bones": { "root": [ { "time": 0, "x": 0, "y": 0 }, { "time": 0.5, "x": 1, "y": 1 } ] } }
        }
    })");
    // A merge patch joins objects member by member, replaces arrays whole and deletes a member
    // whose value is null. So {"boundingBox": null} removes the box, while a new "events" list
    // takes the place of the old one and leaves the duration alone.
    d.merge_patch(Json::parse(GetParam().patch));
    const std::string file = writeFile("probe.skel.json", d.dump());
    EXPECT_THAT(validateDescriptorFile(file), ElementsAre(file + ": " + GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonFaults,
    ::testing::Values(
        SkeletonFault{"unknownKey", R"({"animations": {"a": {"loop": true}}})", "/animations/a/loop: unknown key"},
        SkeletonFault{"eventAfterEnd", R"({"animations": {"a": {"events": [{"name": "hit", "time": 0.6}]}}})",
                      "/animations/a/events/0/time: must lie within 0 .. the duration (0.5 s)"},
        SkeletonFault{"eventIntNotWhole",
                      R"({"animations": {"a": {"events": [{"name": "hit", "time": 0, "int": 1.5}]}}})",
                      "/animations/a/events/0/int: must be a whole number"},
        SkeletonFault{"parentAfterChild", R"({"bones": [{"name": "arm", "parent": "root"}, {"name": "root"}]})",
                      "/bones/0/parent: 'root' is not a bone declared before this one"},
        SkeletonFault{
            "keysBackwards",
            R"({"animations": {"a": {"bones": {"root": [{"time": 0.4, "x": 0, "y": 0}, {"time": 0.1, "x": 0, "y": 0}]}}}})",
            "/animations/a/bones/root/1: keys must be in time order"},
        SkeletonFault{"undeclaredBone", R"({"animations": {"a": {"bones": {"ghost": [{"time": 0, "x": 0, "y": 0}]}}}})",
                      "/animations/a/bones/ghost: no bone of this name is declared"},
        SkeletonFault{"noBox", R"({"boundingBox": null})", "/boundingBox: is missing"},
        SkeletonFault{"negativeDuration", R"({"animations": {"a": {"duration": -1, "events": null, "bones": null}}})",
                      "/animations/a/duration: must not be negative"},
        SkeletonFault{"noAnimations", R"({"animations": {"a": null}})",
                      "/animations: must be an object with at least one animation"},
        SkeletonFault{"skinTwice", R"({"skins": ["default", "default"]})", "/skins/1: skin 'default' is listed twice"},
        SkeletonFault{"keyWithoutY", R"({"animations": {"a": {"bones": {"arm": [{"time": 0, "x": 0}]}}}})",
                      "/animations/a/bones/arm/0/y: is missing"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DescriptorTest, KindIsToldBySuffixOrContent) {
    // Both bodies are about as small as a sound descriptor gets: the bone list may be empty here,
    // and the armature below has none at all.
    const std::string skeletonBody = R"({"bones": [], "boundingBox": {"x": 0, "y": 0, "w": 1, "h": 1},
                                         "animations": {"a": {"duration": 1}}})";
    const std::string armatureBody = R"({"boundingBox": {"x": 0, "y": 0, "w": 1, "h": 1},
                                         "movements": {"m": {"frames": 3}}})";
    EXPECT_THAT(validateDescriptorFile(writeFile("plain.json", skeletonBody)), IsEmpty());
    EXPECT_THAT(validateDescriptorFile(writeFile("plain2.json", armatureBody)), IsEmpty());
    EXPECT_THAT(validateDescriptorFile(writeFile("x.arm.json", armatureBody)), IsEmpty());
    // A skeleton body under an armature's suffix is checked as an armature.
    const std::string wrong = writeFile("y.arm.json", skeletonBody);
    // Contains is enough here: a skeleton body can break several armature rules at once, and this
    // one line proves which rules were applied.
    EXPECT_THAT(validateDescriptorFile(wrong), ::testing::Contains(wrong + ": /animations: unknown key"));
    // With a plain .json suffix the content decides, and an empty object has neither of the two
    // telling keys. A problem of the document as a whole is listed under (root).
    const std::string neither = writeFile("z.json", "{}");
    EXPECT_THAT(validateDescriptorFile(neither),
                ElementsAre(neither + ": (root): neither a skeleton (\"animations\") nor an armature (\"movements\") "
                                      "descriptor"));
    // Text that cannot be parsed gives this one line and no further checks.
    const std::string garbage = writeFile("g.skel.json", "{ ]");
    EXPECT_THAT(validateDescriptorFile(garbage), ElementsAre(garbage + ": (root): not valid JSON"));
    // This name was never written to the scratch folder; an unreadable file is reported as a
    // problem in the list, without a path inside the JSON.
    EXPECT_THAT(validateDescriptorFile(dir_ / "none.skel.json"),
                ElementsAre((dir_ / "none.skel.json").string() + ": cannot be read"));
}

} // namespace
