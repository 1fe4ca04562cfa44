// The mail store on its own: send times cut from the server's text, the order
// of both lists, the sections replaced or kept, attachments and the unread count.
#include <gmock/gmock.h>

#include "base/BaseGood.h"
#include "rewards/RewardsFixture.h"
#include "manager/ManagerMail.h"

namespace claims_test {
namespace {

using engine::Json;

struct SendTimeCase {
    const char* text;
    MailSendTime parts;
};

// The parts come back as the very digits sent, so "011" keeps its leading zero and "7" gains none,
// and the seconds are not among them. A text that stops at the minutes, such as "2026-11-21
// 10:05", gives five empty parts rather than four or five filled ones: a date and a time with
// seconds must both be there.
TEST(MailSendTimeTest, TheFivePartsAreCutAsTextAndOtherFormsGiveNone) {
    const SendTimeCase cases[] = {
        {"2026-11-21 10:05:33", {"2026", "11", "21", "10", "05"}},
        {"2026-1-5 7:3:09", {"2026", "1", "5", "7", "3"}},
        {"2026-011-021 010:005:00", {"2026", "011", "021", "010", "005"}},
        {"2026-11-21", {}},
        {"2026-11-21 10:05", {}},
        {"yesterday", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const MailSendTime t = splitMailSendTime(c.text);
        EXPECT_EQ(t.year, c.parts.year);
        EXPECT_EQ(t.month, c.parts.month);
        EXPECT_EQ(t.day, c.parts.day);
        EXPECT_EQ(t.hours, c.parts.hours);
        EXPECT_EQ(t.minute, c.parts.minute);
    }
}

class MailStoreTest : public rewards_test::RewardsTest {
protected:
    // The store is reached through getInstance() and so outlives the test. Without this clear the
    // mails of one test would still be there when the next one starts, and a section absent from
    // initData would keep them.
    void TearDown() override {
        ManagerMail::clear();
        RewardsTest::TearDown();
    }
    // Builds one emailInfo row with no currency and no "prop" field, so by itself it has no
    // attachments. The title is "t" followed by the id, which the refill test relies on when it
    // expects "t1".
    static Json mail(int id, int status, const char* sendtime, const Json& extra = Json::object()) {
        Json m{{"id", id}, {"status", status}, {"sendtime", sendtime}, {"title", "t" + std::to_string(id)},
               {"sender", "s"}, {"icon", "i"}, {"content", "c"}, {"gold", 0}, {"money", 0}};
        // The extra fields are written last and therefore replace a default of the same name, as
        // {"money", 5} does with the 0 above.
        for (auto& [k, v] : extra.items())
            m[k] = v;
        return m;
    }
    // Reduces a list to its ids in list order, so that one matcher can check both which records
    // are there and how they are sorted.
    static std::vector<int> ids(const std::vector<BaseMailPtr>& list) {
        std::vector<int> out;
        for (const auto& m : list)
            out.push_back(m->getId());
        return out;
    }
};

TEST_F(MailStoreTest, UnreadComeFirstThenTheLaterSendTimeAtTheFirstPartThatDiffers) {
    ManagerMail& store = ManagerMail::getInstance();
    // The rows go in by id, which is not the expected order, so the store has to sort them. Mail 5
    // writes its date without leading zeros and mail 6 has no readable time, which puts it last
    // among the unread, not last of all.
    store.initData(Json{{"emailInfo",
                         {mail(1, 1, "2026-11-21 10:05:00"), mail(2, 0, "2025-01-01 00:00:00"),
                          mail(3, 0, "2026-02-01 00:00:00"), mail(4, 1, "2026-11-21 10:06:00"),
                          mail(5, 0, "2026-2-1 0:01:00"), mail(6, 7, "not a time"), mail(7, 1, "2026-11-21 09:59:59"),
                          mail(8, 1, "2026-12-1 00:00:00")}}});
    // Unread: 5 (Feb 1 00:01) > 3 (Feb 1 00:00) > 2 (last year) > 6 (no time: all parts 0).
    // Read: 8 (Dec) > 4 (10:06) > 1 (10:05) > 7 (09:59): parts compare as numbers, "2" and "02" alike.
    EXPECT_THAT(ids(store.getMailList()), ::testing::ElementsAre(5, 3, 2, 6, 8, 4, 1, 7));
    EXPECT_EQ(store.getNoOpenNumber(), 4) << "status 0 and 7 are unread alike";
    EXPECT_EQ(&store.getMailList(), &store.getMailList()) << "the list itself, not a copy";
}

TEST_F(MailStoreTest, ASectionReplacesItsListAnAbsentOneKeepsItAnEmptyOneEmptiesIt) {
    ManagerMail& store = ManagerMail::getInstance();
    // The two notices arrive older first and have no "status" field. The second also lacks
    // "content" and is still taken in.
    store.initData(Json{{"emailInfo", {mail(1, 0, "2026-01-01 00:00:00")}},
                        {"noticeInfo",
                         {{{"id", 9}, {"sendtime", "2026-01-02 08:00:00"}, {"title", "n"}, {"content", "x"}},
                          {{"id", 8}, {"sendtime", "2026-01-03 08:00:00"}, {"title", "m"}}}}});
    ASSERT_EQ(store.getMailList().size(), 1u);
    EXPECT_THAT(ids(store.getNoticeList()), ::testing::ElementsAre(8, 9)) << "notices newest first";
    // A notice counts as opened from the start, which is why the unread number below stays at the
    // one mail of status 0.
    for (const auto& n : store.getNoticeList()) {
        EXPECT_TRUE(n->getIsOpen());
        EXPECT_EQ(n->getType(), g_enum_n_mail_type::NOTICE);
        EXPECT_FALSE(n->hasAttachments());
    }
    EXPECT_EQ(store.getNoOpenNumber(), 1) << "notices never count";

    // This pointer serves two checks: comparing it with the list's front after a refill shows that
    // the record was not rebuilt, and reading its title at the end shows that emptying the list
    // did not end the record.
    const BaseMailPtr kept = store.getMailList().front();
    // This data has a noticeInfo and no emailInfo. The missing key leaves the mail list alone,
    // while the key that is there with an empty array replaces the notices by nothing.
    store.initData(Json{{"noticeInfo", Json::array()}});
    EXPECT_EQ(store.getMailList().front(), kept) << "no emailInfo: the mails stay";
    EXPECT_TRUE(store.getNoticeList().empty()) << "an empty noticeInfo empties the notices";
    store.initData(Json{{"emailInfo", Json::array()}});
    EXPECT_TRUE(store.getMailList().empty());
    EXPECT_EQ(kept->getTitle(), "t1") << "a record held elsewhere outlives the refill";
}

TEST_F(MailStoreTest, AttachmentsAmountsDefaultToNoneAndAnUnknownGoodStillMakesAClaimableMail) {
    ManagerMail& store = ManagerMail::getInstance();
    const int heldBefore = heldOf(60001);
    Json noAmounts = mail(1, 0, "2026-01-01 00:00:00");
    // The fields are taken out, not set to 0, because the point is what the record answers when
    // the server leaves them out.
    noAmounts.erase("gold");
    noAmounts.erase("money");
    store.initData(Json{{"emailInfo",
                         {noAmounts, mail(2, 0, "2026-01-01 00:00:00", {{"money", 5}}),
                          mail(3, 0, "2026-01-01 00:00:00", {{"prop", {{{"id", 60001}, {"num", 3}}, {{"id", 99999}, {"num", 1}}}}}),
                          mail(4, 0, "2026-01-01 00:00:00", {{"prop", {{{"id", 99999}, {"num", 1}}}}}),
                          mail(5, 0, "2026-01-01 00:00:00", {{"prop", {{{"id", 60002}, {"num", 5000}}}}})}}});
    // All five mails are unread with the same send time, so the checks look records up by id and
    // do not depend on how the sort leaves equal ones.
    std::map<int, BaseMailPtr> byId;
    for (const auto& m : store.getMailList())
        byId[m->getId()] = m;
    EXPECT_EQ(byId[1]->getGiveGoldNum(), 0);
    EXPECT_EQ(byId[1]->getGiveMoneyNum(), 0);
    EXPECT_FALSE(byId[1]->hasAttachments());
    EXPECT_TRUE(byId[2]->hasAttachments()) << "premium currency alone";
    ASSERT_EQ(byId[3]->getBaseGood().size(), 1u) << "the unknown good is left out";
    EXPECT_EQ(byId[3]->getBaseGood()[0]->getHoldNumber(), 3);
    EXPECT_TRUE(byId[4]->getBaseGood().empty());
    EXPECT_TRUE(byId[4]->hasAttachments()) << "claimed, never only marked read";
    // The attachment of mail 5 asks for 5000 and the record made for it holds 999, so the limit
    // already applies to the goods of a mail before anything is claimed.
    EXPECT_EQ(byId[5]->getBaseGood()[0]->getHoldNumber(), 999) << "held counts stop at 999";
    EXPECT_TRUE(logged("good 99999")) << "the left-out good is logged";
    EXPECT_EQ(heldOf(60001), heldBefore) << "the inventory is not touched";

    // A newly created record is not in the list, so the size must stay 5. The next call passes a
    // pointer taken from the list itself, and exactly that mail goes.
    store.remove(BaseMail::create());
    EXPECT_EQ(store.getMailList().size(), 5u) << "a record the list does not hold removes nothing";
    store.remove(byId[3]);
    EXPECT_THAT(ids(store.getMailList()), ::testing::Not(::testing::Contains(3)));
    EXPECT_EQ(store.getMailList().size(), 4u);
}

} // namespace
} // namespace claims_test
