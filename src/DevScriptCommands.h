#pragma once
// Script commands for a developer's look at screens that nothing leads to yet:
//   open-scene ID                          the screen of a scene id (number or name)
//   set-player LEVEL STAMINA MAX GOLD RMB  the player data, made when there is none, with these counters
//   gallery heroes|monsters [ANIM]         every hero or monster figure in a grid, each playing ANIM looped
//   show-bars TYPE [KEY]                   the top bar of TYPE, the bottom bar (KEY marks its tab) and the
//                                          game-mode strip on the running scene
//   level-up N                             the experience that raises the player N levels, granted as a
//                                          reward grants it: the level-up pop-up on the running scene
//   show-hero-card HERO [SOULS]            the hero card of a new hero, or with SOULS of an owned one
//   show-gold-store                        the gold store from a sample list of ten offers (two sold, the
//                                          dearest priced above a new player's purse) on the running scene
//   open-gold-store                        the gold store from the server's current list on the running scene
//   show-result HERO...                    the result scene of a won battle of these heroes (sample rewards,
//                                          twelve goods, one revive)
//   show-bailong DRAGON                    the dragon-boss encounter of that dragon
//   show-goods-details GOOD [COUNT]        the goods details of a good, as a goods icon opens them
//   tap-nth NAME K                         a tap on the K-th node of that name, counted as the tutorial's
//                                          locks count them (rows of a list in order)
//   show-player-info                       the player-information popup on the running scene, as the home
//                                          page's head icon opens it
//   start-battle BATTLE_ID                 "userDoBattle" for a battle of "AllBattles.json" with the current
//                                          formation and no hired hero; the battle starts from the reply
//   start-activity BATTLE_ID               the same with "userDoActivity" for a battle of "ActivityLDTable.json"
namespace engine {
class ScriptRunner;
}

void registerDevScriptCommands(engine::ScriptRunner& runner);
