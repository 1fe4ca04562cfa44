// The generated files of a tree against their manifest: missing, changed by hand,
// out of date with their sources, listed with a path that leaves the tree, or a
// picture that no manifest lists.
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "data/GeneratedFilesCheck.h"

namespace {
namespace fs = std::filesystem;

// Hashes worked out with sha256sum: the picture "png!", its source "abc", and what
// `sha256sum art/a.svg | sha256sum` gives for that source.
constexpr const char* kPictureHash = "53ec22c455168e29791219d4017c53b8203153e83853cc7a232b4ab446a8c6b7";
constexpr const char* kSourceHash = "b114824069febb6f200a2ac83a6aec084ebf52ff7224d65685578143242de24d";

void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

struct Case {
    const char* label;
    std::function<void(const fs::path& root)> spoil; // done to a sound tree
    std::vector<std::string> expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.label;
}

class GeneratedFiles : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("velmora-generated-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(std::hash<std::string>{}(
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name())));
        fs::remove_all(root_);
        // The tree is named "data", not "res": the check must not care.
        write(root_ / "art/a.svg", "abc");
        write(root_ / "data/pics/out.png", "png!");
        manifest(R"("pics/out.png")");
    }
    void TearDown() override { fs::remove_all(root_); }

    void manifest(const std::string& key) const {
        write(root_ / "data/art.manifest.json",
              R"({"generator": "tools/gen-art", "files": {)" + key + R"(: {"sources": ["art/a.svg"], "sourceHash": ")" +
                  kSourceHash + R"(", "sha256": ")" + kPictureHash + R"("}}})");
    }

    fs::path root_;
};

TEST_P(GeneratedFiles, EachFaultIsReportedByTheGeneratedFilesName) {
    GetParam().spoil(root_);
    const GeneratedFilesReport r = checkGeneratedFiles((root_ / "data").string());
    EXPECT_THAT(r.problems, ::testing::ElementsAreArray(GetParam().expected));
    EXPECT_EQ(r.filesChecked, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratedFiles,
    ::testing::Values(
        Case{"sound", [](const fs::path&) {}, {}},
        Case{"pictureMissing", [](const fs::path& r) { fs::remove(r / "data/pics/out.png"); },
             {"pics/out.png: missing (listed in art.manifest.json)"}},
        Case{"pictureEditedByHand", [](const fs::path& r) { write(r / "data/pics/out.png", "png?"); },
             {"pics/out.png: changed since it was generated (art.manifest.json)"}},
        Case{"sourceChanged", [](const fs::path& r) { write(r / "art/a.svg", "abd"); },
             {"pics/out.png: out of date with its sources (art.manifest.json): run tools/gen-art"}},
        // A file's time says nothing: a source touched but unchanged is still current.
        Case{"sourceTouched",
             [](const fs::path& r) {
                 fs::last_write_time(r / "art/a.svg", fs::file_time_type::clock::now() + std::chrono::hours(1));
             },
             {}},
        Case{"sourceMissing", [](const fs::path& r) { fs::remove(r / "art/a.svg"); },
             {"pics/out.png: its source 'art/a.svg' is missing"}},
        // Pictures put in by hand, whatever the case of their suffix; other files are not pictures.
        Case{"pictureNoManifestLists",
             [](const fs::path& r) {
                 write(r / "data/pics/deep/stray.png", "png!");
                 write(r / "data/Cover.JPG", "jpg!");
                 write(r / "data/pics/notes.txt", "text");
                 write(r / "data/pics/out.png.txt", "text");
             },
             {"Cover.JPG: a picture that no manifest lists: draw it with tools/gen-art",
              "pics/deep/stray.png: a picture that no manifest lists: draw it with tools/gen-art"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(GeneratedFilesCheck, APathThatLeavesTheTreeIsRefusedNotFollowed) {
    const fs::path root = fs::temp_directory_path() / ("velmora-generated-out-" + std::to_string(::getpid()));
    fs::remove_all(root);
    write(root / "data/art.manifest.json",
          R"({"files": {"../secret": {"sources": ["/etc/passwd"], "sourceHash": "", "sha256": ""},
                        "ok.png": {"sources": ["../outside"], "sourceHash": "", "sha256": ""}}})");
    write(root / "data/ok.png", "x");
    const GeneratedFilesReport r = checkGeneratedFiles((root / "data").string());
    EXPECT_THAT(r.problems, ::testing::Contains("../secret: malformed entry in art.manifest.json"));
    EXPECT_THAT(r.problems, ::testing::Contains("ok.png: its source '../outside' is missing"));
    fs::remove_all(root);
}

TEST(GeneratedFilesCheck, HashesAreSha256) {
    EXPECT_EQ(sha256OfText("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha256OfText(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256OfFile("/nonexistent/file"), "");
}

} // namespace
