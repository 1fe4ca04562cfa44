// The two ends of a battle: the victory word and the report it leads to, the
// defeat word and the defeat panel (or, until the panel is there, the loss's
// report and the way back).
#include "GameGlobal.h"
#include "ResPath.h"
#include "base/BaseGenerals.h"
#include "base/BaseMonster.h"
#include "game/BattleFlags.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "manager/ManagerGuide.h"
#include "scene/BattleChargeBars.h"
#include "scene/BattleClock.h"
#include "scene/BattleStageScene.h"
#include "sound/Sound.h"
#include "util/ValueFunctions.h"

namespace {
// Returns the armature hidden, with its resources loaded before it is created under the same name.
// Playing it does not show it: the defeat path sets it visible itself, right after
// playBattleResultAni("fail").
engine::ArmaturePtr makeResultArmature(const std::string& name) {
    loadArmature(getResPathStringUIArmature(name));
    auto arm = engine::Armature::create(name);
    arm->setName(name);
    arm->setVisible(false);
    return arm;
}

// Gives an empty string when the table is no object, the key is absent or the value is not a
// string, so a sound table without the entry does not break the result presentation.
std::string soundOf(const engine::Json& table, const char* key) {
    const engine::Json* v = table.is_object() ? jsonMember(table, key) : nullptr;
    return v && v->is_string() ? v->get<std::string>() : std::string();
}
} // namespace

// The handler runs only when the movement named in `end` completes; starts and other movements of
// the same armature are ignored. With a null armature or an empty handler nothing is registered.
// The animation keeps the handler, so whatever the handler captures lives as long as that
// registration.
void BattleStageScene::setActionEventListener(const MovementEnd& end, std::function<void()> handler) {
    if (!end.armatureIns || !handler) return;
    end.armatureIns->getAnimation().setMovementEventCallFunc(
        [name = end.actionName, handler = std::move(handler)](engine::Armature*, engine::MovementEventType type,
                                                                const std::string& movement) {
            if (type == engine::MovementEventType::COMPLETE && movement == name) handler();
        });
}

void BattleStageScene::initBattleResultSuccessEft() {
    // An armature from an earlier call is taken off the scene first, otherwise two victory words
    // would stand on top of each other.
    if (battleResultSuccessEft) battleResultSuccessEft->removeFromParent();
    battleResultSuccessEft = makeResultArmature("zhandoushengli");
    battleResultSuccessEft->setPosition(g_size_visible.width / 2, g_size_visible.height / 2);
    addToScene(battleResultSuccessEft, getSceneItemZOrder().battleResultAniZOrder);
    // The scene holds the armature and the armature holds the handler. A shared pointer captured
    // here would close that circle and keep both alive for good.
    std::weak_ptr<BattleStageScene> weak = weak_from_this();
    setActionEventListener({"game_win", battleResultSuccessEft}, [weak] {
        if (auto self = weak.lock()) self->onVictoryAnimationEnd();
    });
}

void BattleStageScene::initBattleResultEft() {
    if (battleResultFailEft) battleResultFailEft->removeFromParent();
    battleResultFailEft = makeResultArmature("zhandoushibai");
    battleResultFailEft->setPosition(g_size_visible.width / 2, 760);
    addToScene(battleResultFailEft, getSceneItemZOrder().battleResultAniZOrder);
    std::weak_ptr<BattleStageScene> weak = weak_from_this();
    setActionEventListener({"game_fail", battleResultFailEft}, [weak] {
        if (auto self = weak.lock()) self->onDefeatAnimationEnd();
    });
}

// Any kind other than "fail" counts as a victory. The armature is built anew on each call, so its
// end handler is in place before play starts; that handler carries the battle on to
// onVictoryAnimationEnd or onDefeatAnimationEnd.
void BattleStageScene::playBattleResultAni(const std::string& kind) {
    if (kind == "fail") {
        initBattleResultEft();
        battleResultFailEft->getAnimation().play("game_fail");
        // The id is kept so that onDefeatAnimationEnd can stop this sound once the animation is
        // over.
        if (soundBattleStatgeInstance) defeatSoundId = soundBattleStatgeInstance->playEffect(soundOf(battleSoundEft, "lose"));
    } else {
        initBattleResultSuccessEft();
        battleResultSuccessEft->getAnimation().play("game_win");
        if (soundBattleStatgeInstance) soundBattleStatgeInstance->playEffect(soundOf(battleSoundEft, "battleWin"));
    }
}

SettlementBattle BattleStageScene::settlementBattle() const {
    SettlementBattle b;
    b.n_history_id = n_history_id;
    b.n_activities_record_id = n_activities_record_id;
    b.n_record_id = n_record_id;
    b.stage_id = stage_id;
    // An empty monster list or a null first entry gives id 0.
    b.firstMonsterId = !t_monster_array.empty() && t_monster_array[0] ? t_monster_array[0]->getId() : 0;
    // The casts cut any fraction toward zero: 12.9 would be stored as 12.
    b.n_stamina = static_cast<long long>(n_stamina);
    b.n_lose_stamina = static_cast<long long>(n_lose_stamina);
    b.dragonStamina = static_cast<long long>(stamina);
    b.b_elite = b_elite;
    b.countries = countries.has_value();
    b.tutorial = isTutorialBattleRunning();
    b.experience = static_cast<long long>(battleKind == BattleStartData::Kind::Campaign ? experience : n_hero_exp);
    // Stops at four slots or at the team's size, whichever comes first: a team of two fills
    // indices 0 and 1 and leaves the rest at their defaults.
    for (size_t i = 0; i < 4 && i < t_hero_array.size(); ++i)
        b.generals[i] = t_hero_array[i];
    // The fourth slot counts as hired only when it is filled, the battle is no dragon battle and
    // the combat data names a friend's hero. The size is tested first because index 3 is read
    // next.
    if (t_hero_array.size() >= 4 && t_hero_array[3] && battleKind != BattleStartData::Kind::Dragon &&
        combatData && combatData->friendHero)
        b.hiredSlot = 4;
    // Each drop list becomes one group, even if all its goods are null, so the groups keep the
    // order and number of the lists. Every good counts 1 here, and duplicates stay separate
    // entries.
    for (const auto& drops : t_drop_good_array) {
        std::vector<ResultGood> goods;
        for (const auto& g : drops)
            if (g) goods.push_back({g, 1});
        b.drops.push_back(std::move(goods));
    }
    // The clock stopped when the victory presentation started, so the time reported is the one shown.
    b.score.battleUseTime = g_battleClock.battleUseTime;
    // Without a player these four inputs keep their defaults.
    if (player) {
        b.score.hurtFlag = player->getHurtFlag();
        b.score.maxCombo = player->getMaxCombo();
        b.score.maxRiposte = player->getMaxRiposte();
        b.score.heroDeadTimes = player->getHeroDeadTimes();
    }
    // This global counter is the one SceneReviveHost::setSceneReviveTimes writes, so the score
    // sees the revives of this battle through it.
    b.score.reviveTimes = g_battleChargeBars.reviveTimes;
    return b;
}

void BattleStageScene::onVictoryAnimationEnd() {
    // The animation can end after the battle was given up; nothing may be reported or advanced
    // then.
    if (isBattleGivenUp()) return;
    if (player) player->clearReviceTimes();
    // A won tutorial battle hands over to the guide and returns, so no report is created on this
    // path.
    if (isTutorialBattleRunning()) {
        note("tutorial won");
        g_managerguide->nextGuideStep(scene.get());
        return;
    }
    if (soundBattleStatgeInstance) soundBattleStatgeInstance->stopMusic();
    // The snapshot is taken once: a later call reuses the same report object instead of reading
    // the scene again.
    if (!report) report = std::make_shared<BattleReport>(settlementBattle());
    if (report->reportWin()) note("report win");
}

void BattleStageScene::onDefeatAnimationEnd() {
    if (isBattleGivenUp()) return;
    // A negative id stands for no defeat sound to stop.
    if (soundBattleStatgeInstance && defeatSoundId >= 0) soundBattleStatgeInstance->stopEffect(defeatSoundId);
    std::weak_ptr<BattleStageScene> weak = weak_from_this();
    auto finish = [weak] {
        if (auto self = weak.lock()) self->finishLostBattle();
    };
    // The way out is stored in the combat data as well as passed to the panel. `bailong` is reset
    // for other kinds of battle so that a monster type from an earlier dragon battle does not
    // linger in it.
    if (combatData) {
        combatData->fun = finish;
        if (battleKind == BattleStartData::Kind::Dragon)
            combatData->bailong = monsterType;
        else
            combatData->bailong.reset();
    }
    note("defeat ends");
    if (showDefeatPanel) {
        // The banner's last frame stands above the panel's z-order and would cover its tip and shortcuts' heading;
        // the panel's own title says the same.
        if (battleResultFailEft) battleResultFailEft->setVisible(false);
        showDefeatPanel(finish);
    } else {
        finish();
    }
}

void BattleStageScene::finishLostBattle() {
    // A second press of the defeat panel's back after its guard's seconds reports and leaves nothing more.
    if (lostBattleFinished) return;
    // Set before any reporting, so a call that comes back in while the loss is being handled
    // already stops at the check above.
    lostBattleFinished = true;
    if (!report) report = std::make_shared<BattleReport>(settlementBattle());
    note("report loss");
    // The report is built before this branch because the tutorial's path needs it too. The leading
    // `::` picks the free function; without it the name would mean this member.
    if (g_managerguide && g_managerguide->isGuideDoing()) {
        // The tutorial's lost battle is played again from its first step; nothing is reported.
        ::finishLostBattle(*report, scene.get());
        return;
    }
    report->reportLoss();
    leaveBattle();
}
