#pragma once
// The achievements' manager. Only what the bottom bar uses stands here so far.
#include <memory>

class ManagerAchievement {
public:
    virtual ~ManagerAchievement() = default;

    // Any achievement is finished and shown (display priority 1): the bottom bar's badge.
    virtual bool isFinish() const;
};

// Made by the login load; a logout keeps it.
extern std::unique_ptr<ManagerAchievement> g_managerachievement;
