#pragma once
// The reward slots that the task and achievement rows and the reward popup
// share: an amount drawn as its picture and number, a good as its goods icon
// with the quantity beside it.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Widget.h"

class BaseGood;

// The pictures of the amounts (bare names, found through the search paths).
inline constexpr const char* kRewardPictureGold = "REWARD_TYPE_2.png";
inline constexpr const char* kRewardPictureMoney = "REWARD_TYPE_5.png";
inline constexpr const char* kRewardPictureExp = "daily_activities_tiao_exp.png";
inline constexpr const char* kRewardPictureStamina = "physical_icon.png";
inline constexpr const char* kRewardPictureAchievementExp = "exp.png";

// One reward as a slot shows it: an amount with its picture, or a good.
struct RewardSlotItem {
    std::string picture;              // for an amount
    long long amount = 0;             // the amount, or the good's quantity
    std::shared_ptr<BaseGood> good;   // null for an amount
};

// Fills slot n of a row: the "small" group for an amount, the "big" one for a good, made visible.
// A slot number the row lacks is skipped (false) with a debug line; a good's icon opens its details
// on popupParent when one is given.
bool fillRowRewardSlot(const engine::ui::WidgetPtr& row, int n, const RewardSlotItem& item,
                       const std::string& layoutFile, engine::Node* popupParent);
