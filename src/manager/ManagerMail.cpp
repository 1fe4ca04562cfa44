/*
 * Turns the notice and mail sections of a server reply into shared records, held in two lists, and
 * sorts them for display. initData builds the records through noticeFrom and mailFrom, splitting
 * the send time into text parts on the way. The list getters sort on access by the read flag and
 * those parts, so the stored order means little until one of them is called.
 */
#include "manager/ManagerMail.h"

#include <algorithm>
#include <charconv>

#include "base/BaseGood.h"
#include "engine/Log.h"
#include "manager/ManagerGood.h"
#include "util/ValueFunctions.h"

std::unique_ptr<ManagerMail> g_managermail;

namespace {

using engine::Json;

// The whole part must parse: "07" gives 7, while "", "7a" or a number too large for long long
// gives 0.
long long partNumber(const std::string& part) {
    long long v = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    return ec == std::errc() && end == part.data() + part.size() ? v : 0;
}

void setSendTime(BaseMail& mail, const Json& entry) {
    const MailSendTime t = splitMailSendTime(initJsonField(entry, "sendtime", ""));
    mail.s_send_time_year = t.year;
    mail.setSendTime(t.month, t.day);
    mail.s_send_time_hours = t.hours;
    mail.s_send_time_minute = t.minute;
}

BaseMailPtr noticeFrom(const Json& entry) {
    BaseMailPtr n = BaseMail::create();
    n->setType(g_enum_n_mail_type::NOTICE);
    n->setId(initJsonField<int>(entry, "id", 1));
    // A notice starts out as read, so it adds nothing to getNoOpenNumber.
    n->setIsOpen(true);
    setSendTime(*n, entry);
    n->setTitle(initJsonField(entry, "title", ""));
    n->setSenderName(initJsonField(entry, "sender", ""));
    n->setIconName("");
    n->setSendContent(initJsonField(entry, "content", ""));
    return n;
}

BaseMailPtr mailFrom(const Json& entry) {
    BaseMailPtr m = BaseMail::create();
    m->setType(g_enum_n_mail_type::MAIL);
    m->setId(initJsonField<int>(entry, "id", 1));
    // Only status 1 means read; a mail without a status counts as unread.
    m->setIsOpen(initJsonField<int>(entry, "status", 0) == 1);
    setSendTime(*m, entry);
    m->setTitle(initJsonField(entry, "title", ""));
    m->setSenderName(initJsonField(entry, "sender", ""));
    m->setIconName(initJsonField(entry, "icon", ""));
    m->setSendContent(initJsonField(entry, "content", ""));
    m->setGiveGoldNum(initJsonField<long long>(entry, "gold", 0));
    m->setGiveMoneyNum(initJsonField<long long>(entry, "money", 0));
    const Json* props = jsonMember(entry, "prop");
    if (!props || !props->is_array()) return m;
    // Set from the raw list before the lookups, so it stays true even when the attached goods are
    // left out below.
    m->b_goods_listed = !props->empty();
    for (const Json& prop : *props) {
        const int id = initJsonField<int>(prop, "id", 0);
        // Without the goods manager, or with an id of 0 or less, the good is treated as unknown.
        // It is skipped and logged, but the mail itself is kept.
        std::shared_ptr<BaseGood> good = g_managergood && id > 0 ? g_managergood->getGoodById(id) : nullptr;
        if (!good) {
            engine::logInfo("emailInfo: mail %d attaches good %d, which no goods table holds; left out", m->getId(),
                            id);
            continue;
        }
        good->setHoldNumber(initJsonField<long long>(prop, "num", 0));
        m->addBaseGood(good);
    }
    return m;
}

// Records with the same read state and the same send minute keep their previous order, since the
// sort is stable.
void sortMails(std::vector<BaseMailPtr>& list) {
    std::stable_sort(list.begin(), list.end(), [](const BaseMailPtr& a, const BaseMailPtr& b) {
        if (a->getIsOpen() != b->getIsOpen()) return !a->getIsOpen();
        return isMailSentLater(*a, *b);
    });
}

} // namespace

// Once one separator is missing, the later positions become npos as well, so testing colon2 covers
// the whole chain. "YYYY-MM-DD 09:05:30" gives hours "09" and minute "05"; the seconds are
// dropped, yet their colon is required, and a text without it gives empty parts.
MailSendTime splitMailSendTime(const std::string& text) {
    const std::size_t dash1 = text.find('-');
    const std::size_t dash2 = dash1 == std::string::npos ? dash1 : text.find('-', dash1 + 1);
    const std::size_t space = dash2 == std::string::npos ? dash2 : text.find(' ', dash2 + 1);
    const std::size_t colon1 = space == std::string::npos ? space : text.find(':', space + 1);
    const std::size_t colon2 = colon1 == std::string::npos ? colon1 : text.find(':', colon1 + 1);
    if (text.size() < 4 || colon2 == std::string::npos) return {};
    return {text.substr(0, 4), text.substr(dash1 + 1, dash2 - dash1 - 1), text.substr(dash2 + 1, space - dash2 - 1),
            text.substr(space + 1, colon1 - space - 1), text.substr(colon1 + 1, colon2 - colon1 - 1)};
}

// Goes from year down to minute and decides at the first difference. Numbers are compared because
// as text "9" would sort after "10". Equal times give false both ways, as std::stable_sort
// requires of its ordering.
bool isMailSentLater(const BaseMail& a, const BaseMail& b) {
    const std::string BaseMail::*parts[] = {&BaseMail::s_send_time_year, &BaseMail::s_send_time_month,
                                            &BaseMail::s_send_time_day, &BaseMail::s_send_time_hours,
                                            &BaseMail::s_send_time_minute};
    for (auto part : parts) {
        const long long x = partNumber(a.*part), y = partNumber(b.*part);
        if (x != y) return x > y;
    }
    return false;
}

ManagerMail& ManagerMail::getInstance() {
    if (!g_managermail) g_managermail = std::make_unique<ManagerMail>();
    return *g_managermail;
}

void ManagerMail::clear() {
    g_managermail.reset();
}

// A section that is absent or not an array leaves its list alone. A section that is there replaces
// the list with newly made records, so a pointer taken earlier no longer matches an entry, even
// for the same mail id.
void ManagerMail::initData(const Json& reply) {
    if (const Json* notices = jsonMember(reply, "noticeInfo"); notices && notices->is_array()) {
        t_basemail_notice.clear();
        for (const Json& entry : *notices)
            if (entry.is_object()) t_basemail_notice.push_back(noticeFrom(entry));
    }
    if (const Json* mails = jsonMember(reply, "emailInfo"); mails && mails->is_array()) {
        t_basemail_mail.clear();
        for (const Json& entry : *mails)
            if (entry.is_object()) t_basemail_mail.push_back(mailFrom(entry));
    }
}

// The reference is to the stored list itself, so a later initData or remove changes it under a
// caller that is still iterating.
std::vector<BaseMailPtr>& ManagerMail::getMailList() {
    sortMails(t_basemail_mail);
    return t_basemail_mail;
}

std::vector<BaseMailPtr>& ManagerMail::getNoticeList() {
    sortMails(t_basemail_notice);
    return t_basemail_notice;
}

int ManagerMail::getNoOpenNumber() const {
    int n = 0;
    for (const auto* list : {&t_basemail_mail, &t_basemail_notice})
        n += int(std::count_if(list->begin(), list->end(), [](const BaseMailPtr& m) { return !m->getIsOpen(); }));
    return n;
}

void ManagerMail::remove(const BaseMailPtr& record) {
    if (!record) return;
    auto& list = record->getType() == g_enum_n_mail_type::NOTICE ? t_basemail_notice : t_basemail_mail;
    // Compared by pointer, not by mail id: a record from before a refill is not found, and the
    // list stays as it is.
    auto it = std::find(list.begin(), list.end(), record);
    if (it != list.end()) list.erase(it);
}
