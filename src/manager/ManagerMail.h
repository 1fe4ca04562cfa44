#pragma once
// The mail and notices manager. What the login load and the heartbeat use of it
// stands here; its records and screens come with the home hub.
#include <memory>

#include "engine/Json.h"

class ManagerMail {
public:
    ManagerMail() = default;
    virtual ~ManagerMail() = default;

    // The instance in g_managermail, made on first use.
    static ManagerMail& getInstance();
    static void clear();

    // Replaces the notice list from `noticeInfo` and the mail list from `emailInfo`, each only when that section is
    // present.
    virtual void initData(const engine::Json& reply);
};

// Made by the login load; a logout keeps it (another account's login drops it).
extern std::unique_ptr<ManagerMail> g_managermail;
