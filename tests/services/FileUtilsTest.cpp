/*
 * Checks how FileUtils finds files, caches what it found, reads contents and picks the writable
 * directory. The fixture points the shared FileUtils instance at a scratch root with known files,
 * and its tests then change search paths, root or disk and compare the resolved paths. The
 * writable path tests do without the fixture and steer the result through environment variables
 * and an override. As the instance is shared by the whole process, state changed in one test can
 * reach the next unless it is put back.
 */
#include "ServicesTestSupport.h"

#include "engine/FileUtils.h"

#include <gtest/gtest.h>

using engine::FileUtils;
using namespace services_test;

namespace {

// A root with two search folders that both hold x.txt, so the order decides which one is found.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils& fu = FileUtils::getInstance();
        savedPaths_ = fu.getSearchPaths();
        savedRoot_ = fu.getRootDir();
        root_.write("a/x.txt", "from a");
        root_.write("b/x.txt", "from b");
        root_.write("b/only_b.txt", "only in b");
        root_.write("top.txt", "at the root");
        // A directory that both "folder" and "a/folder" lead to, so MissingNamesGiveNothing can
        // show that directories do not count as files.
        fs::create_directories(root_.path() / "a/folder");
        fu.setRootDir(root_.str());
        fu.setSearchPaths({"a", "b"});
    }
    // Runs before root_ is deleted, so the shared instance is off the scratch directory by the
    // time that disappears.
    void TearDown() override {
        FileUtils& fu = FileUtils::getInstance();
        fu.setSearchPaths(savedPaths_);
        fu.setRootDir(savedRoot_);
    }
    std::string at(const std::string& relative) const { return (root_.path() / relative).string(); }

    FileUtils& fu = FileUtils::getInstance();
    TempDir root_;

private:
    std::vector<std::string> savedPaths_;
    std::string savedRoot_;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    EXPECT_EQ(fu.fullPathForFilename("x.txt"), at("a/x.txt"));
    fu.setSearchPaths({"b", "a"});
    EXPECT_EQ(fu.fullPathForFilename("x.txt"), at("b/x.txt"));
    EXPECT_EQ(fu.getStringFromFile("x.txt"), "from b");
}

// The search has to go on after "a" misses, since only "b" holds this file.
TEST_F(FileUtilsTest, BareNameIsFoundInTheSecondPath) {
    EXPECT_EQ(fu.fullPathForFilename("only_b.txt"), at("b/only_b.txt"));
    EXPECT_TRUE(fu.isFileExist("only_b.txt"));
    EXPECT_EQ(fu.getStringFromFile("only_b.txt"), "only in b");
}

TEST_F(FileUtilsTest, TrailingSlashEntriesAreKeptAndJoinedWithoutDoubleSlash) {
    fu.setSearchPaths({"b/", "a", "b"});
    EXPECT_EQ(fu.getSearchPaths(), (std::vector<std::string>{"b/", "a", "b"}));
    EXPECT_EQ(fu.fullPathForFilename("x.txt"), at("b/x.txt"));

    fu.setSearchPaths({"a"});
    // Entries are compared as strings: "a/" is new beside "a", while the second "a" is not. Three
    // adds therefore leave three entries in total, and only_b.txt is found through the absolute
    // last one.
    fu.addSearchPath("a/");
    fu.addSearchPath("a"); // the very same string again: no new entry
    fu.addSearchPath((root_.path() / "b/").string());
    EXPECT_EQ(fu.getSearchPaths(), (std::vector<std::string>{"a", "a/", (root_.path() / "b/").string()}));
    EXPECT_EQ(fu.fullPathForFilename("only_b.txt"), at("b/only_b.txt"));
}

TEST_F(FileUtilsTest, MissingNamesGiveNothing) {
    // The names cover a missing file, an empty name, a missing file below the root, a missing
    // absolute path and two ways to reach a directory. Content must be nullopt, which differs from
    // the empty string an empty file gives.
    for (const std::string name : {"nope.txt", "", "a/nope.txt", "/definitely/not/here.txt", "folder", "a/folder"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fu.fullPathForFilename(name), "");
        EXPECT_FALSE(fu.isFileExist(name));
        EXPECT_EQ(fu.getStringFromFile(name), std::nullopt);
    }
}

TEST_F(FileUtilsTest, AbsoluteAndRootRelativePathsResolveDirectly) {
    EXPECT_EQ(fu.fullPathForFilename(at("b/x.txt")), at("b/x.txt"));
    // Neither a/b/x.txt nor b/b/x.txt exists, so this name can only be found from the root itself.
    EXPECT_EQ(fu.fullPathForFilename("b/x.txt"), at("b/x.txt"));
    EXPECT_EQ(fu.fullPathForFilename("top.txt"), at("top.txt"));
    // A search path wins over the root for a name both could serve.
    root_.write("x.txt", "at the root");
    EXPECT_EQ(fu.fullPathForFilename("x.txt"), at("a/x.txt"));
}

TEST_F(FileUtilsTest, DefaultRootIsTheCurrentDirectoryAndNamesComeBackUnchanged) {
    const fs::path before = fs::current_path();
    // The working directory belongs to the whole process, so it is put back at the end. The checks
    // are EXPECT, which carries on after a mismatch and still reaches that line.
    fs::current_path(VELMORA_SOURCE_DIR);
    fu.setRootDir("");
    fu.setSearchPaths({});
    EXPECT_EQ(fu.fullPathForFilename("CMakeLists.txt"), "CMakeLists.txt");
    fu.setSearchPaths({"engine"});
    EXPECT_EQ(fu.fullPathForFilename("CMakeLists.txt"), "engine/CMakeLists.txt");
    fs::current_path(before);
}

TEST_F(FileUtilsTest, ChangingThePathsOrTheRootPurgesTheCache) {
    EXPECT_EQ(fu.fullPathForFilename("x.txt"), at("a/x.txt"));
    fu.setSearchPaths({"b", "a"});
    EXPECT_EQ(fu.fullPathForFilename("x.txt"), at("b/x.txt"));

    // No "c" folder exists yet, so the lookup misses. Once c/x.txt is written and "a" is added,
    // both folders have the name, and "c" wins because the new entry goes to the end.
    fu.setSearchPaths({"c"});
    EXPECT_EQ(fu.fullPathForFilename("x.txt"), "");
    root_.write("c/x.txt", "from c");
    fu.addSearchPath("a");
    EXPECT_EQ(fu.fullPathForFilename("x.txt"), at("c/x.txt"));

    TempDir other;
    other.write("c/x.txt", "other root");
    fu.setRootDir(other.str());
    EXPECT_EQ(fu.getStringFromFile("x.txt"), "other root");
}

TEST_F(FileUtilsTest, HitsAreCachedUntilPurgedAndMissesAreNot) {
    // This first lookup misses on purpose: if misses were cached, the file written next would not
    // be found.
    EXPECT_EQ(fu.fullPathForFilename("late.txt"), "");
    root_.write("b/late.txt", "appeared");
    EXPECT_EQ(fu.fullPathForFilename("late.txt"), at("b/late.txt"));

    // A cached hit is served without looking at the disk again...
    fs::remove(root_.path() / "b/late.txt");
    EXPECT_EQ(fu.fullPathForFilename("late.txt"), at("b/late.txt"));
    // ...until the cache is purged.
    fu.purgeCachedEntries();
    EXPECT_EQ(fu.fullPathForFilename("late.txt"), "");
}

TEST_F(FileUtilsTest, FileContentIsReadWhole) {
    // The length 13 is given because the text starts with a zero byte, at which a plain C string
    // would end. The 0xff byte and both line ending styles must survive too.
    std::string binary("\x00\x01payload\xff\n\r\n", 13);
    root_.write("a/blob.bin", binary);
    EXPECT_EQ(fu.getStringFromFile("blob.bin"), binary);
    root_.write("a/empty.txt", "");
    EXPECT_EQ(fu.getStringFromFile("empty.txt"), "");
}

struct WritableCase {
    const char* name;
    // Here nullopt leaves the variable unset and "" sets it to empty; the cases expect both to be
    // passed over in the same way.
    std::optional<std::string> dataDir, xdgDataHome, home; // relative to the scratch dir
    std::string expected;
};

TEST(FileUtilsWritablePath, ComesFromTheEnvironmentInOrderAndIsCreated) {
    const WritableCase cases[] = {
        {"data dir wins", "data", "xdg", "home", "data/"},
        {"data dir with slash", "data/", "xdg", "home", "data/"},
        {"xdg data home", std::nullopt, "xdg", "home", "xdg/velmora/"},
        {"empty data dir is unset", "", "xdg", "home", "xdg/velmora/"},
        {"home", std::nullopt, std::nullopt, "home", "home/.local/share/velmora/"},
        {"empty xdg is unset", std::nullopt, "", "home", "home/.local/share/velmora/"},
    };
    FileUtils& fu = FileUtils::getInstance();
    // An override left by another test would hide the environment, so it is cleared first.
    fu.setWritablePathForTests("");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir scratch;
        // An empty value stays empty instead of turning into the scratch directory itself; "data"
        // becomes the scratch path plus "/data".
        auto inScratch = [&](const std::optional<std::string>& v) -> std::optional<std::string> {
            if (!v) return std::nullopt;
            return v->empty() ? std::string() : scratch.str() + "/" + *v;
        };
        ScopedEnv dataDir("VELMORA_DATA_DIR", inScratch(c.dataDir));
        ScopedEnv xdg("XDG_DATA_HOME", inScratch(c.xdgDataHome));
        ScopedEnv home("HOME", inScratch(c.home));
        std::string path = fu.getWritablePath();
        EXPECT_EQ(path, scratch.str() + "/" + c.expected);
        // Each case has a fresh scratch directory, so the folder exists only if getWritablePath
        // made it.
        EXPECT_TRUE(fs::is_directory(path));
    }
}

TEST(FileUtilsWritablePath, TestOverrideWinsAndCanBeCleared) {
    TempDir scratch;
    ScopedEnv dataDir("VELMORA_DATA_DIR", scratch.str() + "/env");
    FileUtils& fu = FileUtils::getInstance();
    fu.setWritablePathForTests(scratch.str() + "/override/deep");
    EXPECT_EQ(fu.getWritablePath(), scratch.str() + "/override/deep/");
    EXPECT_TRUE(fs::is_directory(scratch.path() / "override/deep"));
    // Clearing brings the environment back into effect and also leaves no override behind for
    // later tests.
    fu.setWritablePathForTests("");
    EXPECT_EQ(fu.getWritablePath(), scratch.str() + "/env/");
}

} // namespace
