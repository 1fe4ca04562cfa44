#include "LoadingFight.h"

#include "GameGlobal.h"

std::shared_ptr<LoadingFight> LoadingFight::create() { return std::shared_ptr<LoadingFight>(new LoadingFight()); }

const std::vector<std::string>& LoadingFight::loadingTips() {
    static const std::vector<std::string> tips = {
        "当combo达到5以上，重击可以触发连击效果",
        "怪物攻击时，找准时机防御可进行成倍的反击伤害",
        "给武将进阶和升星，可以大幅度提高武将实力",
        "BOSS战中可不要忘记释放武将技能哦",
        "武将装备穿齐后，就可以给武将进阶了",
        "每过一段时间都可以免费抽取宝箱哦",
        "风克地，地克水，水克火，火克风，光克暗，暗克光",
        "一味的攻击并不能取得胜利，也要看准时机防御对方",
    };
    return tips;
}

void LoadingFight::init(engine::Scene*) { g_load_update_pause = true; }
void LoadingFight::load(FightLoadSteps steps) { t_steps = std::move(steps); }
void LoadingFight::close() {}
void LoadingFight::finishNow() { finish(); }
void LoadingFight::finish() {
    b_finished = true;
    g_load_update_pause = false;
}
void LoadingFight::update() {}
void LoadingFight::setTip(engine::ui::Text*) {}
std::string LoadingFight::getTip() const { return {}; }
