/*
 * Exercises UserDefault against real files: the tests set keys, reload the singleton, then check
 * what the getters return and what lies on disk. Some plant a damaged, oversized or mixed file
 * first and watch how a reload reads it or sets it aside. Others make saving fail, through a
 * file-size limit or a read-only directory, and check that the old file survives. After
 * reloadForTests a getter answers from the file, so a value found then was really saved. The
 * singleton, the writable path and the clock are shared by the whole process, which is why the
 * fixture resets them around a test.
 */
#include "ServicesTestSupport.h"

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Json.h"
#include "engine/UserDefault.h"

#include <climits>
#include <csignal>
#include <gtest/gtest.h>
#include <algorithm>
#include <sys/resource.h>

#include "support/SaveCounter.h"

using engine::UserDefault;
using namespace services_test;

namespace {

// Each test gets its own writable path and a fresh load from it.
class UserDefaultTest : public ::testing::Test {
protected:
    // The path must be set before the reload, which reads from it; the other way round the
    // singleton would start with what an earlier path held.
    void SetUp() override {
        engine::FileUtils::getInstance().setWritablePathForTests(dir_.str());
        ud.reloadForTests();
    }
    void TearDown() override {
        engine::installClock(nullptr);
        engine::FileUtils::getInstance().setWritablePathForTests("");
    }
    fs::path file() const { return dir_.path() / UserDefault::kFileName; }
    engine::Json onDisk() const { return engine::parseJson(readFile(file())).value_or(engine::Json()); }

    TempDir dir_;
    UserDefault& ud = UserDefault::getInstance();
};

TEST_F(UserDefaultTest, ValuesSurviveAReload) {
    ud.setStringForKey("name", "Ålesund 勇者");
    ud.setIntegerForKey("level", 42);
    ud.setIntegerForKey("lowest", INT_MIN);
    ud.setBoolForKey("music", true);
    ud.setDoubleForKey("volume", 0.1);
    ud.setStringForKey("empty", "");

    ud.reloadForTests();
    EXPECT_EQ(ud.getStringForKey("name"), "Ålesund 勇者");
    EXPECT_EQ(ud.getIntegerForKey("level"), 42);
    EXPECT_EQ(ud.getIntegerForKey("lowest"), INT_MIN);
    EXPECT_TRUE(ud.getBoolForKey("music"));
    EXPECT_EQ(ud.getDoubleForKey("volume"), 0.1);
    EXPECT_EQ(ud.getStringForKey("empty", "default"), "");
}

TEST_F(UserDefaultTest, EachSetIsOnDiskAtOnce) {
    ud.setIntegerForKey("gold", 7);
    EXPECT_EQ(onDisk(), engine::Json({{"gold", 7}}));
    ud.setIntegerForKey("gold", 8);
    ud.setBoolForKey("sound", false);
    EXPECT_EQ(onDisk(), engine::Json({{"gold", 8}, {"sound", false}}));
    ud.deleteValueForKey("gold");
    EXPECT_EQ(onDisk(), engine::Json({{"sound", false}}));

    ud.reloadForTests();
    // The defaults -1 and true differ from what was stored, so these lines show that the deletion
    // was saved and that a stored false is not mistaken for a missing key.
    EXPECT_EQ(ud.getIntegerForKey("gold", -1), -1);
    EXPECT_FALSE(ud.getBoolForKey("sound", true));
}

TEST_F(UserDefaultTest, MissingKeysAndWrongTypesGiveTheDefault) {
    dir_.write(UserDefault::kFileName, R"({
        "str": "text", "int": 5, "neg": -5, "dbl": 2.5, "yes": true, "nul": null,
        "huge": 4294967296, "obj": {"a": 1}, "arr": [1], "numstr": "12"
    })");
    ud.reloadForTests();

    EXPECT_EQ(ud.getStringForKey("str"), "text");
    EXPECT_EQ(ud.getIntegerForKey("int"), 5);
    EXPECT_EQ(ud.getIntegerForKey("neg"), -5);
    EXPECT_EQ(ud.getDoubleForKey("dbl"), 2.5);
    EXPECT_EQ(ud.getDoubleForKey("int"), 5.0); // an integer is a number
    EXPECT_TRUE(ud.getBoolForKey("yes"));

    for (const char* key : {"missing", "int", "dbl", "yes", "nul", "obj", "arr"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(ud.getStringForKey(key, "def"), "def");
    }
    // An integer read converts nothing: 2.5 is not cut to 2, the text "12" is not parsed, and
    // 4294967296, which is 2^32 and would wrap to 0 in 32 bits, gives the default.
    for (const char* key : {"missing", "str", "dbl", "yes", "nul", "huge", "obj", "arr", "numstr"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(ud.getIntegerForKey(key, 99), 99);
    }
    for (const char* key : {"missing", "str", "yes", "nul", "obj", "numstr"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(ud.getDoubleForKey(key, -1.5), -1.5);
    }
    for (const char* key : {"missing", "str", "int", "nul", "arr"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(ud.getBoolForKey(key, true));
        EXPECT_FALSE(ud.getBoolForKey(key, false));
    }
}

TEST_F(UserDefaultTest, OverwritingChangesTheType) {
    ud.setIntegerForKey("k", 1);
    ud.setDoubleForKey("k", 1.0);
    ud.reloadForTests();
    // The 1.0 must reach the file as a float. Were it written as 1, the reload would take it for
    // an integer and this read would give 1 instead of -1.
    EXPECT_EQ(ud.getIntegerForKey("k", -1), -1);
    EXPECT_EQ(ud.getDoubleForKey("k"), 1.0);
    EXPECT_TRUE(onDisk()["k"].is_number_float());
}

TEST_F(UserDefaultTest, MalformedFileIsSetAsideAndReplacedByDefaults) {
    // Valid JSON counts as damage too when its top level is not an object. The cut-off text with
    // level 3 would expose a half-parsed file, because the default asked for below is 1.
    const char* damaged[] = {"", "not json at all", "[1, 2, 3]", "\"a string\"", "42", "{\"level\": 3", "null"};
    // The fraction .75 checks that the file name drops it: rounding would give 1700000124.
    auto clock = std::make_shared<engine::FakeClock>(1'700'000'123.75);
    engine::installClock(clock);
    for (const char* content : damaged) {
        SCOPED_TRACE(content);
        // The clock stands still, so the copy set aside in the previous round would already hold
        // the name this round expects; the directory is emptied first.
        for (const auto& f : dir_.files())
            fs::remove(dir_.path() / f);
        dir_.write(UserDefault::kFileName, content);

        LogCapture log;
        ud.reloadForTests();
        EXPECT_EQ(ud.getIntegerForKey("level", 1), 1);
        EXPECT_EQ(ud.getStringForKey("name", "def"), "def");

        fs::path aside = dir_.path() / "UserDefault.json.corrupt-1700000123";
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(readFile(aside), content);
        EXPECT_FALSE(fs::exists(file()));
        EXPECT_EQ(log.countContaining("UserDefault.json.corrupt-1700000123"), 1u);

        // The next write starts a clean file.
        ud.setIntegerForKey("level", 4);
        EXPECT_EQ(onDisk(), engine::Json({{"level", 4}}));
    }
}

TEST_F(UserDefaultTest, SecondDamageInTheSameSecondKeepsBothCopies) {
    engine::installClock(std::make_shared<engine::FakeClock>(1'700'000'000.0));
    dir_.write(UserDefault::kFileName, "first");
    ud.reloadForTests();
    // The first file was moved away, so this is new damage within the same frozen second, and its
    // copy gets the suffix -1 instead of overwriting the first.
    dir_.write(UserDefault::kFileName, "second");
    ud.reloadForTests();
    EXPECT_EQ(readFile(dir_.path() / "UserDefault.json.corrupt-1700000000"), "first");
    EXPECT_EQ(readFile(dir_.path() / "UserDefault.json.corrupt-1700000000-1"), "second");
}

TEST_F(UserDefaultTest, LeftoverTempFileFromACrashIsIgnored) {
    ud.setStringForKey("name", "kept");
    // A crash between creating the temp file and the rename leaves a torn temp file beside the real one.
    dir_.write("UserDefault.json.tmp-Ab12Cd", R"({"name": "tor)");
    ud.reloadForTests();
    EXPECT_EQ(ud.getStringForKey("name"), "kept");
    for (const auto& f : dir_.files())
        EXPECT_EQ(f.find("corrupt"), std::string::npos) << f;
}

TEST_F(UserDefaultTest, StaleTemporaryFilesOfInterruptedSavesAreRemovedWhenTheFileIsRead) {
    ud.setStringForKey("name", "kept");
    // What kills in the middle of saves leave behind, and files that merely look alike.
    for (const char* leftover : {"UserDefault.json.tmp-Ab12Cd", "UserDefault.json.tmp-zz9999", "UserDefault.json.tmp-"})
        dir_.write(leftover, R"({"name": "tor)");
    dir_.write("UserDefault.json.corrupt-1700000000", "old damage");
    // Differs from the leftovers in the part before .json, so the cleanup has to match the full
    // UserDefault.json.tmp- prefix. The bare prefix with nothing after it is removed too.
    dir_.write("Other.json.tmp-Ab12Cd", "{}");
    ud.reloadForTests();
    EXPECT_EQ(ud.getStringForKey("name"), "kept");
    std::vector<std::string> files = dir_.files();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Other.json.tmp-Ab12Cd", UserDefault::kFileName,
                                               "UserDefault.json.corrupt-1700000000"}));
}

TEST_F(UserDefaultTest, AFileFarLargerThanAnySettingsFileIsSetAsideUnread) {
    engine::installClock(std::make_shared<engine::FakeClock>(1'700'000'000.0));
    // Well-formed, so only its size can keep it from being read.
    const std::string huge = R"({"name": ")" + std::string(size_t(UserDefault::kMaxFileBytes), 'x') + R"("})";
    dir_.write(UserDefault::kFileName, huge);
    LogCapture log;
    ud.reloadForTests();
    EXPECT_EQ(ud.getStringForKey("name", "def"), "def");
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(fs::file_size(dir_.path() / "UserDefault.json.corrupt-1700000000"), huge.size());
    EXPECT_EQ(log.countContaining("far larger"), 1u);

    // Just under the limit is an ordinary file.
    const std::string big = R"({"name": ")" + std::string(size_t(UserDefault::kMaxFileBytes) - 12, 'y') + R"("})";
    // The wrapper adds 10 characters before the text and 2 after it: 10 + (kMaxFileBytes - 12) + 2
    // is exactly kMaxFileBytes, so a file at the limit is still read, while the one above was 12
    // bytes over.
    ASSERT_EQ(big.size(), size_t(UserDefault::kMaxFileBytes));
    dir_.write(UserDefault::kFileName, big);
    ud.reloadForTests();
    EXPECT_EQ(ud.getStringForKey("name").size(), size_t(UserDefault::kMaxFileBytes) - 12);
}

TEST_F(UserDefaultTest, SeveralKeysAreSavedInOneWrite) {
    ud.setStringForKey("other", "untouched");
    // Created after the first set, so that save is not counted.
    testsupport::SaveCounter counter(dir_.path());
    ASSERT_TRUE(counter.ok());
    const engine::Json choice = {{"loginId", 7}, {"loginIp", "10.0.0.7"}, {"loginPort", "9007"}, {"loginNew", true},
                                 {"volume", 0.5}};
    ud.setValuesForKeys(choice);
    EXPECT_EQ(counter.saves(), 1);
    engine::Json expected = choice;
    expected["other"] = "untouched";
    for (auto& [key, value] : expected.items())
        EXPECT_EQ(onDisk()[key], value) << key;
    // The same values again change nothing, and write nothing.
    ud.setValuesForKeys(choice);
    EXPECT_EQ(counter.saves(), 1);
    // Values that are no setting (objects, arrays, null) are left out.
    ud.setValuesForKeys({{"loginId", 8}, {"tree", {{"a", 1}}}, {"list", {1, 2}}, {"none", nullptr}});
    EXPECT_EQ(counter.saves(), 2);
    EXPECT_EQ(ud.getIntegerForKey("loginId"), 8);
    EXPECT_FALSE(onDisk().contains("tree"));
    EXPECT_FALSE(onDisk().contains("none"));
}

// Makes every write past `bytes` fail, as a full disk or a crash mid-write would leave it.
class FileSizeLimit {
public:
    // Passing RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignoring it first
    // turns the oversized write into an ordinary error. Just the soft limit is lowered, so the
    // destructor can raise it back without privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back before the signal handler, so no write can meet the low limit with the
    // old handler in place.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(UserDefaultTest, FailedWriteKeepsTheOldFileWhole) {
    ud.setStringForKey("name", "before");
    ud.setIntegerForKey("level", 3);
    const std::string before = readFile(file());

    LogCapture log;
    {
        // Leaves 16 bytes to spare over the old content, far too few for the 4096-character name,
        // so the save fails. The limit applies to the whole process, and the inner scope lifts it
        // before the checks.
        FileSizeLimit limit(before.size() + 16);
        ud.setStringForKey("name", std::string(4096, 'x'));
    }
    EXPECT_EQ(log.countContaining("cannot save"), 1u);
    EXPECT_EQ(readFile(file()), before);
    EXPECT_EQ(dir_.files(), std::vector<std::string>{UserDefault::kFileName}); // no temp file left behind

    // The value lives on in memory, and flush writes it once writing works again.
    EXPECT_EQ(ud.getStringForKey("name").size(), 4096u);
    ud.flush();
    ud.reloadForTests();
    EXPECT_EQ(ud.getStringForKey("name"), std::string(4096, 'x'));
    EXPECT_EQ(ud.getIntegerForKey("level"), 3);
}

TEST_F(UserDefaultTest, UnwritableDirectoryKeepsTheOldFileWhole) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes to read-only directories";
    ud.setIntegerForKey("level", 3);
    // Takes away the right to create or rename entries in the directory, while the file itself
    // stays writable. A save that wrote straight into the old file would succeed here and fail the
    // test.
    fs::permissions(dir_.path(), fs::perms::owner_write, fs::perm_options::remove);
    LogCapture log;
    ud.setIntegerForKey("level", 4);
    fs::permissions(dir_.path(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(log.countContaining("cannot save"), 1u);
    // The reload drops the unsaved 4 held in memory, so the 3 comes from disk.
    ud.reloadForTests();
    EXPECT_EQ(ud.getIntegerForKey("level"), 3);
}

TEST_F(UserDefaultTest, TextThatIsNotUtf8IsSavedWithoutCrashing) {
    // The literal is split because a hex escape swallows the hex digits that follow it: with the b
    // attached, \xfeb would be read as one escape.
    ud.setStringForKey("bad", "a\xff\xfe"
                              "b");
    ud.setStringForKey("good", "ok");
    ud.reloadForTests();
    EXPECT_EQ(ud.getStringForKey("good"), "ok");
    // Each of the two invalid bytes becomes its own U+FFFD, which is EF BF BD in UTF-8, and the
    // valid a and b around them stay.
    EXPECT_EQ(ud.getStringForKey("bad"), "a\xEF\xBF\xBD\xEF\xBF\xBD"
                                         "b"); // replacement characters
}

} // namespace
