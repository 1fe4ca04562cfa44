#pragma once
// The achievement store: lasting goals with rewards, in chains. The table
// "achievement_info.json" describes every achievement; the login reply names
// the open ones and their progress. The store re-tests the goals that follow
// from the player's state (level, heroes owned, campaign progress), counts the
// grade-ups and star-ups the hero screens report, opens a chain's next link when
// one is claimed, grants a claimed reward on the client, answers the bottom
// bar's badge and leads to the screen where an achievement is advanced.
//
// Only a login reply rebuilds it; between logins everything is local.
#include <memory>
#include <vector>

#include "base/BaseAchievement.h"
#include "engine/Json.h"

namespace engine {
class Node;
}

class ManagerAchievement {
public:
    ManagerAchievement() = default;
    virtual ~ManagerAchievement() = default;

    // The instance in g_managerachievement, made on first use with an empty list.
    static ManagerAchievement& getInstance();
    static void clear();

    // Rebuilds the records from the table and the reply's `achievementInfo`; a reply without one changes nothing.
    virtual void initData(const engine::Json& reply);
    // Re-tests the level, hero-count and campaign goals (a mark is never taken back), then the badges.
    // A goal whose manager is gone (a logout's) is left as it is.
    virtual void update();
    // Some open record is finished: the bottom bar's badge.
    virtual bool isFinish() const;
    // That record is open and finished.
    bool isFinish(const BaseAchievementPtr& record) const;

    // The counter: a grade-up to that grade (ADVANCED) or a star-up (RISINGSTAR), count times, on the
    // first open record of the kind. Other kinds count nothing.
    virtual void addAchievementValueByType(int kind, int count = 1, int grade = 0);
    // Adds to one unfinished record, with no cap; at its target it is finished.
    void addAchievementValueByBasetask(const BaseAchievementPtr& record, long long count);
    // After a claim the server accepted: closes the claimed record and opens the next link (0: none),
    // which starts at the progress given when it is counted rather than re-tested.
    void nextStepAchievement(const BaseAchievementPtr& claimed, int nextId, long long nextProgress);
    // Grants a finished record's reward on the client; a level rise shows the level-up pop-up on the parent.
    void receiveAwards(const BaseAchievementPtr& record, engine::Node* parent);
    void removeBaseAchievementById(int id);
    // The first open record of the kind.
    BaseAchievementPtr getBaseAchievementkByType(int kind) const;
    // The first record with the id, open or not.
    BaseAchievementPtr getBaseAchievementkById(int id) const;
    // A new list of the open records by kind, their marks re-tested.
    std::vector<BaseAchievementPtr> getDisplyBaseAchievement();
    // Leaves for the screen where the achievement is advanced.
    void gotoUI(const BaseAchievementPtr& record);

    const std::vector<BaseAchievementPtr>& getAchievementList() const { return t_baseachievement; }

private:
    engine::Json t_achievement_info = engine::Json::array();
    std::vector<BaseAchievementPtr> t_baseachievement;
};

// Made by the login load; a logout keeps it (another account's login drops it).
extern std::unique_ptr<ManagerAchievement> g_managerachievement;
