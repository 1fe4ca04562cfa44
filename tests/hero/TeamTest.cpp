/*
 * Drives the hero actor without an enemy through what concerns the team as a whole: the slot that
 * comes on, hero switches, HP in a rotation battle, death, revival, the digits over the hero and
 * the weapon sounds. All but the all-dead cases build the team with make(), which runs one short
 * frame before the test body goes on. Results are read from the Player, from g_battleFlags and
 * from call records of a scripted skill system or audio backend. The fixture resets the flags and
 * the battle type between tests; the sound config is cleared by its own test.
 */
#include "HeroTestSupport.h"
#include <algorithm>

#include "engine/AudioEngine.h"
#include "engine/RecordingAudioBackend.h"
#include "game/SkillTriggerState.h"
#include "sound/Sound.h"
#include "support/ScriptedHero.h"

namespace herotest {
namespace {
namespace S = PlayerState;
namespace T = g_enum_n_skill_trigger_state;

// The hero index counts slots from 1, empty ones included: with slot 1 null, hero 104 in the
// second slot gives 2, not 1.
TEST_F(HeroFixture, TheFirstOccupiedSlotComesOnWithItsGradeValues) {
    Player& p = make({nullptr, hero(104), hero(107)});
    EXPECT_EQ(p.getHeroIndex(), 2);
    EXPECT_EQ(p.getCurHero()->getId(), 104);
    EXPECT_EQ(p.getCurWeaponAttribu(), p.getCurHero()->getAttributeStringType());
    EXPECT_EQ(p.curHeroAttackSpeed, "middle");
    // The white grade row of hero 104 (HeroGradeTable.json).
    const auto rows = ManagerWeapon::getInstance().getGeneralsEquitmentGradeInfoById(104);
    ASSERT_FALSE(rows.empty());
    EXPECT_DOUBLE_EQ(p.getAttackEnergySpeed(), (*rows[0])["attack_speed"].get<double>());
    EXPECT_DOUBLE_EQ(p.getDefenseDauationTimes(), (*rows[0])["defense_sustain"].get<double>());
}

TEST_F(HeroFixture, SwitchingToTheHeroOnStageChangesNothing) {
    auto a = hero(101), b = hero(104);
    Player& p = make({a, b});
    // Put in after make(), so the counts below hold only calls made by the switches, none from the
    // creation of the team.
    auto skills = std::make_shared<testsupport::ScriptedSkills>();
    p.skilleffects = skills;
    g_battleFlags.isClearAttackChargePercent = false;
    p.changeWeapon(a);
    EXPECT_FALSE(g_battleFlags.isClearAttackChargePercent);
    EXPECT_EQ(skills->countCalls("setSkillTriggerState", T::GENERALS_CHANGE), 0);

    p.changeWeapon(b);
    EXPECT_EQ(p.getHeroIndex(), 2);
    EXPECT_TRUE(g_battleFlags.isClearAttackChargePercent);
    EXPECT_EQ(skills->countCalls("setSkillTriggerState", T::BUFF), 1);
    EXPECT_EQ(skills->countCalls("setSkillTriggerState", T::GENERALS_CHANGE), 1);
    // The buffs that need the previous hero on stage go.
    EXPECT_EQ(skills->countCalls("removeBufferByType", 2), 1);
}

// The same switch outside a revive raises the flag, so the REVIVE state has to be set before
// changeWeapon.
TEST_F(HeroFixture, AHeroChangeDuringARevivesKeepsTheAttackCharge) {
    auto a = hero(101), b = hero(104);
    Player& p = make({a, b});
    p.setPlayerStateAndCheckAction(S::REVIVE, false);
    g_battleFlags.isClearAttackChargePercent = false;
    p.changeWeapon(b, true);
    EXPECT_FALSE(g_battleFlags.isClearAttackChargePercent);
}

TEST_F(HeroFixture, InARotationBattleEachHeroBringsItsOwnHp) {
    // Set before make() so the first hero already comes on under this battle type. make() gives
    // the player 5000 HP first; reading 1000 shows that the hero's own HP replaced it.
    g_enum_cur_battle_type = g_enum_battle_type::ISTURN_TYPE;
    auto a = hero(101), b = hero(104);
    b->setHp(777);
    Player& p = make({a, b});
    EXPECT_DOUBLE_EQ(p.getHeroMaxHp(), 1000);
    p.changeWeapon(b);
    EXPECT_DOUBLE_EQ(p.getHeroMaxHp(), 777);
}

struct AllDeadCase {
    const char* name;
    std::vector<int> slots; // 0 empty, 1 alive, -1 dead
    bool allDead;
};

class AllDead : public HeroFixture, public ::testing::WithParamInterface<AllDeadCase> {};

TEST_P(AllDead, OnlyWhenEveryOccupiedSlotHoldsADeadHero) {
    std::vector<GeneralsPtr> team;
    for (int s : GetParam().slots) {
        if (s == 0) {
            team.push_back(nullptr);
            continue;
        }
        team.push_back(hero(101));
        team.back()->setIsAlive(s > 0);
    }
    // A bare Player with its slots filled directly: create() never runs, so a team with no living
    // hero can be asked about without bringing anyone on stage.
    Player p;
    p.holdWeapons = team;
    EXPECT_EQ(p.isHeroAllDead(), GetParam().allDead);
}

// Empty slots are skipped rather than taken as dead or alive, yet a team of nothing but empty
// slots is not all dead.
INSTANTIATE_TEST_SUITE_P(Cases, AllDead,
                         ::testing::Values(AllDeadCase{"emptyFirstRestDead", {0, -1, -1, -1}, true},
                                           AllDeadCase{"oneAlive", {-1, -1, 1}, false},
                                           AllDeadCase{"noHeroes", {0, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroFixture, ADeathReportedTwiceIsCountedButPlaysOnce) {
    Player& p = make();
    p.heroDeadLogicState();
    frame(0.01f);
    ASSERT_EQ(p.pCurMotion, "dead");
    // Another motion is put on by hand, so a second start of "dead" would show after the next
    // frame. The counter still goes from 1 to 2.
    p.playAniByName("standby");
    p.heroDeadLogicState();
    frame(0.01f);
    EXPECT_EQ(p.pCurMotion, "standby");
    EXPECT_EQ(p.getHeroDeadTimes(), 2);
}

struct ReviveCase {
    int kind;
    int stateAfter;
    bool buttonEnabled;
};

class ReviveEnd : public HeroFixture, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(ReviveEnd, TheKindDecidesWhoBringsTheHeroBack) {
    Player& p = make();
    bool enabled = false;
    ResurrectionParameter param;
    // Starts false and changes only through this callback, so a false at the end means the button
    // was not switched on.
    param.attBtn = [&](bool on, bool) { enabled = on; };
    p.setReviveParam(param);
    p.setResturrectionType(GetParam().kind);
    p.setPlayerStateAndCheckAction(S::REVIVE, true);
    frame(0.01f);
    EXPECT_EQ(p.getPlayerSmallState(), S::REVIVE);
    // The revive flash ("change_weapons") plays first; its end brings the hero back.
    EXPECT_FALSE(g_battleFlags.g_startScheduler) << "the hero came back before the flash ended";
    // 70 frames of 1/60 s are about 1.17 s, long enough for the flash to end.
    for (int i = 0; i < 70; ++i)
        frame(1.0f / 60);
    EXPECT_EQ(p.getPlayerState(), GetParam().stateAfter);
    EXPECT_EQ(enabled, GetParam().buttonEnabled);
    EXPECT_EQ(p.getResturrectionType(), Player::resurrecNone);
    EXPECT_TRUE(g_battleFlags.g_startScheduler);
}

// Only the normal kind returns the hero to IDEL with the button on. The other two stay in REVIVE
// after the flash, although their kind is cleared and the scheduler flag is raised as well.
INSTANTIATE_TEST_SUITE_P(Cases, ReviveEnd,
                         ::testing::Values(ReviveCase{Player::resurrecNormal, S::IDEL, true},
                                           ReviveCase{Player::resurrecMosnterMore, S::REVIVE, false},
                                           ReviveCase{Player::resurrecMonsterZero, S::REVIVE, false}));

struct DigitCase {
    double value;
    float x; // small, normal and big digits each have their own x
};

class HeroDigits : public HeroFixture, public ::testing::WithParamInterface<DigitCase> {};

TEST_P(HeroDigits, SizeAndPlaceByValue) {
    Player& p = make();
    auto scene = engine::Scene::create();
    p.getDamageHero()->setScene(scene);
    p.showDamage(GetParam().value);
    EXPECT_FLOAT_EQ(p.getDamageHero()->oldPos.x, GetParam().x);
    EXPECT_FLOAT_EQ(p.getDamageHero()->oldPos.y, 900);
    p.addHp(GetParam().value);
    EXPECT_DOUBLE_EQ(p.getAddHp(), GetParam().value);
    EXPECT_TRUE(g_battleFlags.isAddHeroHp);
}

// Values on both sides of each size limit: 99 is small, 100 and 999 are normal, 1000 is big. The
// height stays 900 for all of them.
INSTANTIATE_TEST_SUITE_P(Cases, HeroDigits,
                         ::testing::Values(DigitCase{99, 147}, DigitCase{100, 90}, DigitCase{999, 90},
                                           DigitCase{1000, 40}));

TEST_F(HeroFixture, SoundsOfTheTeamsWeaponKindsPlayOnTheirFrameEvents) {
    loadHeroSoundConfig();
    // With a null backend set, the engine hands out a recording one. This comes before make(),
    // because the preloads checked below happen while the team is created.
    engine::AudioEngine::getInstance().setBackend(nullptr);
    auto& audio = *engine::AudioEngine::getInstance().recordingBackend();
    if (!g_sound) g_sound = Sound::create();
    // Two swords and a fan: each kind's sounds once.
    Player& p = make({hero(101), hero(102), hero(107)});
    std::vector<std::string> preloaded;
    for (const auto& r : audio.recordsOf(engine::AudioRecord::Kind::PreloadEffect))
        preloaded.push_back(r.file);
    EXPECT_NE(std::find(preloaded.begin(), preloaded.end(), "res/sound/sword_heavy.mp3"), preloaded.end());
    EXPECT_NE(std::find(preloaded.begin(), preloaded.end(), "res/sound/fan_heavy.mp3"), preloaded.end());
    EXPECT_EQ(std::find(preloaded.begin(), preloaded.end(), "res/sound/bow_heavy.mp3"), preloaded.end());
    // Drops the preload records, so what follows holds only the sound of the frame event. Hero 101
    // is on stage, hence the sword's file and not the fan's.
    audio.clear();
    p.onHeroFrameEvent("attack_heavy");
    const auto played = audio.recordsOf(engine::AudioRecord::Kind::PlayEffect);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].file, "res/sound/sword_heavy.mp3");
    // The config is global and the fixture's TearDown leaves it alone, so it is emptied here to
    // keep later tests without hero sounds.
    hero_sound_effect_config = engine::Json::object();
}

} // namespace
} // namespace herotest
