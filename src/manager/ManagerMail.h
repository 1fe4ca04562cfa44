#pragma once
// The mail store: the notices and the player's mails as the login or the last
// heartbeat sent them. The mailbox shows them, the home page counts the unread
// mails, and a claimed mail leaves the store once the server has accepted the
// claim. Records are shared: a mailbox row or a popup keeps its record alive
// after a refill has replaced the lists, and acts on that record.
#include <memory>
#include <vector>

#include "base/BaseMail.h"
#include "engine/Json.h"

class ManagerMail {
public:
    ManagerMail() = default;
    virtual ~ManagerMail() = default;

    // The instance in g_managermail, made on first use with two empty lists.
    static ManagerMail& getInstance();
    static void clear();

    // Replaces the notice list from `noticeInfo` and the mail list from `emailInfo`, each only when that section is
    // present (an empty array empties it).
    virtual void initData(const engine::Json& reply);

    // The list, sorted in place (unread first, then the later send time first), itself.
    std::vector<BaseMailPtr>& getMailList();
    std::vector<BaseMailPtr>& getNoticeList();
    // Unread records of both lists: the unread mails.
    int getNoOpenNumber() const;
    // Takes that very record out of the list of its kind; nothing when the list does not hold it.
    void remove(const BaseMailPtr& record);

private:
    std::vector<BaseMailPtr> t_basemail_mail;
    std::vector<BaseMailPtr> t_basemail_notice;
};

// Made by the login load; a logout keeps it (another account's login drops it).
extern std::unique_ptr<ManagerMail> g_managermail;
