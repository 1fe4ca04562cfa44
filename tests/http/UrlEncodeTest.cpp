// The client's form encoder and both decoders (the client's and the server's own).
#include "engine/UrlEncode.h"
#include "devserver/RequestBody.h"

#include <gtest/gtest.h>

namespace {

TEST(FormEncode, KeepsUnreservedAndEscapesEverythingElseInUpperCase) {
    struct Case {
        std::string plain;
        std::string encoded;
    } cases[] = {
        {"AZaz09-_.~", "AZaz09-_.~"},
        {" ", "%20"},
        {"&+%=", "%26%2B%25%3D"},
        {"{\"a\":1}", "%7B%22a%22%3A1%7D"},
        {"中", "%E4%B8%AD"},
        {std::string("\x00\xff", 2), "%00%FF"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(engine::formEncode(c.plain), c.encoded);
        EXPECT_EQ(engine::formDecode(c.encoded), c.plain);
        EXPECT_EQ(devserver::formDecode(c.encoded), c.plain);
    }
}

TEST(FormDecode, ReadsPlusAsSpaceLowerCaseHexAndKeepsStrayPercents) {
    struct Case {
        std::string encoded;
        std::string plain;
    } cases[] = {
        {"a+b", "a b"},   {"%e4%b8%ad", "中"}, {"%", "%"},   {"%4", "%4"},       {"%zz1", "%zz1"},
        {"100%", "100%"}, {"%%41", "%A"},      {"%2", "%2"}, {"%20%2B+", " + "}, {"a%3Db", "a=b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(engine::formDecode(c.encoded), c.plain);
        EXPECT_EQ(devserver::formDecode(c.encoded), c.plain);
    }
}

TEST(FormEncode, EveryByteSurvivesTheTripToTheServer) {
    std::string all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<char>(i));
    const std::string encoded = engine::formEncode(all);
    EXPECT_EQ(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.~%"),
              std::string::npos);
    EXPECT_EQ(devserver::formDecode(encoded), all);
    EXPECT_EQ(engine::formDecode(encoded), all);
}

} // namespace
