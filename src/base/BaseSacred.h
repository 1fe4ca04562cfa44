#pragma once
// The dragon boss a won battle may grant: a monster's combat data plus the
// encounter's battle scene, stamina cost and rewards. Zoom, grade, nature, boss
// avatar, experience award and the alive flag keep their defaults whatever the row
// holds; the battle manages the flag.
#include <memory>
#include <string>

#include "base/BaseMonster.h"

class BaseSacred : public BaseMonster {
public:
    static std::shared_ptr<BaseSacred> create() { return std::make_shared<BaseSacred>(); }

    // A dragon boss from its "AllBLMonsters.json" row.
    void initWithConfig(const engine::Json& row);

    // The animation kind lives in n_type ("res_type").
    const std::string& getAniType() const override { return n_type; }
    void setAniType(std::string v) { n_type = std::move(v); }

    const std::string& getTaskScene() const { return task_scene; }
    void setTaskScene(std::string v) { task_scene = std::move(v); }
    double getStamina() const { return stamina; }
    void setStamina(double v) { stamina = v; }
    double getPlayerRewardExp() const { return player_exp; }
    void setPlayerRewardExp(double v) { player_exp = v; }
    double getHeroRewardExp() const { return hero_exp; }
    void setHeroRewardExp(double v) { hero_exp = v; }
    double getRewardGold() const { return gold_award; }
    void setRewardGold(double v) { gold_award = v; }

    std::string n_type;
    std::string task_scene;
    double stamina = 0;
    double player_exp = 0;
    double hero_exp = 0;
    double gold_award = 0;
    std::string task_name, task_info, task_icon, entry_mode;
    int round = 0;
};
