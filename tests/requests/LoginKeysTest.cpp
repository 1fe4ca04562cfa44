// Where requests take their login keys from, and that no test hands another one
// a player record or a keys source of its own.
#include <gtest/gtest.h>

#include "UserData.h"
#include "http/HttpJson.h"

namespace {

using engine::Json;

TEST(LoginKeysSource, SettingNonePutsThePlayerRecordBack) {
    UserData& record = UserData::getInstance();
    record.setUserId(Json(10001));
    record.setUserToken("record-token");
    setLoginKeysSource([] { return std::optional<LoginKeys>(LoginKeys{7, "test-token"}); });
    ASSERT_TRUE(getLoginKeys());
    EXPECT_EQ(getLoginKeys()->userId, 7);

    setLoginKeysSource(nullptr);
    struct Case {
        Json id;
        std::optional<long long> userId;
    } cases[] = {{Json(10001), 10001}, {Json("10002"), 10002}, {Json(""), std::nullopt}, {Json("1x"), std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.dump());
        record.setUserId(c.id);
        const std::optional<LoginKeys> keys = getLoginKeys();
        ASSERT_EQ(keys.has_value(), c.userId.has_value());
        if (keys) {
            EXPECT_EQ(keys->userId, *c.userId);
            EXPECT_EQ(keys->token, "record-token");
        }
    }
}

// Run in one process (the suite's own binary), the second finds nothing of the first.
TEST(FreshProcessState, OneTestFillsTheRecordAndSetsASource) {
    UserData::getInstance().setUserId(Json(10003));
    UserData::getInstance().setUserToken("left-behind");
    UserData::getInstance().setUserGold(99);
    setLoginKeysSource([] { return std::optional<LoginKeys>(LoginKeys{8, "left-behind"}); });
    EXPECT_TRUE(getLoginKeys());
}

TEST(FreshProcessState, TheNextStartsWithANewRecordAndItsKeys) {
    EXPECT_EQ(UserData::getInstance().getUserId(), Json(""));
    EXPECT_EQ(UserData::getInstance().getUserGold(), 0);
    EXPECT_FALSE(getLoginKeys());
    UserData::getInstance().setUserId(Json(10004));
    ASSERT_TRUE(getLoginKeys());
    EXPECT_EQ(getLoginKeys()->userId, 10004);
}

} // namespace
