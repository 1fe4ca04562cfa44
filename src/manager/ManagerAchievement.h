#pragma once
// The achievements manager. What the login load and the bottom bar use of it
// stands here; its records and screens come with the home hub.
#include <memory>

#include "engine/Json.h"

class ManagerAchievement {
public:
    ManagerAchievement() = default;
    virtual ~ManagerAchievement() = default;

    // The instance in g_managerachievement, made on first use.
    static ManagerAchievement& getInstance();
    static void clear();

    // Rebuilds the achievements from the reply's `achievementInfo`; a reply without one changes nothing.
    virtual void initData(const engine::Json& reply);
    // Any achievement is finished and shown (display priority 1): the bottom bar's badge.
    virtual bool isFinish() const;
};

// Made by the login load; a logout keeps it (another account's login drops it).
extern std::unique_ptr<ManagerAchievement> g_managerachievement;
