/*
 * Checks that the JSON helpers report bad input through their return value or flag, keep member
 * order and exact integers, and find files through the FileUtils search paths.
 */
#include "ServicesTestSupport.h"

#include "engine/FileUtils.h"
#include "engine/Json.h"

#include <gtest/gtest.h>

using namespace services_test;

namespace {

TEST(Json, MalformedTextGivesNothingInsteadOfThrowing) {
    for (const char* text : {"", "{", "{\"a\":}", "[1,2", "nul", "{\"a\":1} trailing", "\"\xff\xfe\"", "01"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(engine::parseJson(text), std::nullopt);
    }
    // 100000 open brackets: nesting this deep must end in nullopt, not in a stack overflow.
    std::string deep(100000, '[');
    EXPECT_EQ(engine::parseJson(deep), std::nullopt);
}

TEST(Json, KeepsMemberOrderNullAndIntegerness) {
    auto value = engine::parseJson(R"({"z":1,"a":null,"m":2.5,"big":9007199254740993})");
    ASSERT_TRUE(value);
    std::vector<std::string> keys;
    for (const auto& [key, v] : value->items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m", "big"}));
    EXPECT_TRUE((*value)["z"].is_number_integer());
    EXPECT_TRUE(value->contains("a"));
    EXPECT_TRUE((*value)["a"].is_null());
    // This is 2^53 + 1, which a double cannot hold; read as one it would become 9007199254740992.
    EXPECT_EQ((*value)["big"].get<int64_t>(), 9007199254740993);
    EXPECT_EQ(value->dump(), R"({"z":1,"a":null,"m":2.5,"big":9007199254740993})");
}

TEST(Json, ReadJsonFileGoesThroughTheSearchPaths) {
    TempDir dir;
    dir.write("conf/good.json", R"({"b":1,"a":2})");
    dir.write("conf/bad.json", R"({"b":)");
    engine::FileUtils& fu = engine::FileUtils::getInstance();
    fu.setSearchPaths({dir.str() + "/conf"});

    bool ok = false;
    engine::Json good = engine::readJsonFile("good.json", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(good.dump(), R"({"b":1,"a":2})");

    for (const char* name : {"bad.json", "missing.json"}) {
        SCOPED_TRACE(name);
        // Set to true before each call, so the false below must have been written by readJsonFile.
        ok = true;
        EXPECT_TRUE(engine::readJsonFile(name, &ok).is_null());
        EXPECT_FALSE(ok);
    }
    EXPECT_TRUE(engine::readJsonFile("missing.json").is_null()); // no flag to set: still fine
    // The search paths are shared by the process and dir is about to be deleted.
    fu.setSearchPaths({});
}

} // namespace
