#include "support/TutorialPlayer.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scheduler.h"
#include "game/BattleFlags.h"
#include "game/Player.h"
#include "game/SkillEffects.h"

namespace testsupport {
namespace {

constexpr engine::Vec2 kField{360, 800};
// Step 34 ends by the guide's own time (2 s); the scripted guide is tapped on after as long.
constexpr int kPauseStepFrames = 120;

engine::EventDispatcher& touches() { return engine::Director::getInstance().getEventDispatcher(); }

class Player {
public:
    Player(BattleStageScene& battle, const TutorialGuideSide& guide) : b(battle), g(guide) {}

    // What a player does on this frame at this step.
    void act(int step) {
        auto& f = g_battleFlags;
        switch (step) {
        case 2: case 8: case 12: case 20: case 22: case 24: case 28: case 30: case 32:
            // A dialog over the frozen battle, once its step has frozen it.
            if (frozen() && !f.updateGuide) g.tapDialog();
            break;
        case 13: case 25:
            // Dialogs that keep the latch up.
            g.tapDialog();
            break;
        case 18:
            if (!f.updateGuide) g.tapDialog();
            break;
        case 3: case 5: case 23: case 27:
            press(b.attackButtonBgLayer);
            break;
        case 4:
            // The attack button comes on under the dialog: one more blow, then the tap.
            if (b.attackButtonBgLayer->isTouchEnabled()) {
                press(b.attackButtonBgLayer);
                g.tapDialog();
            }
            break;
        case 10: case 15:
            press(b.defenseButtonBgLayer);
            break;
        case 19:
            // Once the parry pose has offered the riposte.
            if (b.riposteButtonLayer->isVisible() && b.riposteButtonLayer->isTouchEnabled()) {
                const auto size = b.riposteButtonLayer->getContentSize();
                const auto o = b.riposteButtonLayer->getPosition();
                b.onRiposteTouch({{o.x + size.width / 2, o.y + size.height / 2}});
            }
            break;
        case 26:
            // Portrait 2 pressed and dropped on the field: the switch, whose end moves the guide on.
            if (!switched_ && pressAvatar(2)) {
                switched_ = true;
                touches().touchEnded(kField, 1);
            }
            break;
        case 33:
            // Slot 1's skill, once the step has filled the meters: pressed and released on the portrait.
            if (!cast_ && !f.updateGuide && b.skilleffects->isWeaponBarEnergyFull(1) && pressAvatar(1)) {
                cast_ = true;
                touches().touchEnded(avatarCentre(1), 1);
            }
            break;
        case 34:
            if (++pauseFrames_ == kPauseStepFrames) g.pauseStepOver();
            break;
        default:
            break;
        }
    }

private:
    bool frozen() const {
        return engine::Director::getInstance().getScheduler().isTargetPaused(b.heroLayer.get());
    }
    // One press per blow: a press in the middle of a swing would start it again.
    void press(const engine::ui::WidgetPtr& w) {
        if (w && w->isTouchEnabled() && b.player->getPlayerState() == PlayerState::IDEL)
            b.onControlTouch(w.get(), engine::TouchPhase::Began);
    }
    engine::Vec2 avatarCentre(int slot) const {
        const auto& a = b.skilleffects->avatars[size_t(slot - 1)];
        return a->convertToWorldSpace({a->getContentSize().width / 2, a->getContentSize().height / 2});
    }
    // A finger down on the portrait: whether the skill system took it.
    bool pressAvatar(int slot) {
        if (!b.skilleffects->b_weapon_touch_enable) return false;
        touches().touchBegan(b.scene.get(), avatarCentre(slot), 1);
        return touches().hasActiveTouch();
    }

    BattleStageScene& b;
    const TutorialGuideSide& g;
    bool switched_ = false, cast_ = false;
    int pauseFrames_ = 0;
};

} // namespace

TutorialRunRecord playTutorialBattle(BattleStageScene& battle, ScriptedGuide& guide,
                                     const std::function<void()>& frame, int untilStep, int maxFrames) {
    const TutorialGuideSide side{[&] { return guide.isGuideDoing(); }, [&] { return guide.stepIndex(); },
                                 [&] { guide.tapDialog(); }, [&] { guide.nextGuideStep(); }};
    return playTutorialBattle(battle, side, frame, untilStep, maxFrames);
}

TutorialRunRecord playTutorialBattle(BattleStageScene& battle, const TutorialGuideSide& guide,
                                     const std::function<void()>& frame, int untilStep, int maxFrames) {
    TutorialRunRecord r;
    r.lowestHeroHp = battle.getCurHeroHp();
    Player player(battle, guide);
    double monsterHp = battle.getMonsterHp();
    while (r.frames < maxFrames && guide.doing() && guide.step() < untilStep) {
        const int step = guide.step();
        player.act(step);
        frame();
        ++r.frames;
        const double hp = battle.getMonsterHp();
        if (monsterHp > 0 && hp <= 0) r.fallSteps.push_back(step);
        monsterHp = hp;
        r.lowestHeroHp = std::min(r.lowestHeroHp, battle.getCurHeroHp());
        r.pauseButtonOn = r.pauseButtonOn || (battle.pauseButton && battle.pauseButton->isTouchEnabled());
    }
    r.lastStep = guide.doing() ? guide.step() : 0;
    return r;
}

} // namespace testsupport
