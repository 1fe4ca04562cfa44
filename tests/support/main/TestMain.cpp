// The main of every test suite: each test starts from the state a fresh process
// has, whatever the tests before it in the same process did with what lives for
// the whole process.
#include <gtest/gtest.h>

#include "UserData.h"
#include "http/HttpJson.h"

namespace {

class FreshProcessState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        // Requests carry the player record's keys again, and the record is a new one.
        setLoginKeysSource(nullptr);
        UserData::getInstance().resetForAnotherAccount();
    }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    return RUN_ALL_TESTS();
}
