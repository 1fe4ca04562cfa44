/*
 * Adds developer commands to a script runner, so that a script can open screens, set the player's
 * figures, tap nodes and start battles. A handler gets its arguments as one string, cuts it up
 * with words() and number() where it needs the parts, and on bad input fills `failure` and returns
 * false. Many of them put their panel on the Director's running scene, so a scene must be up
 * first, while others switch to a scene of their own. The two start commands find a battle's row
 * and leave the rest to sendBattleStart(), whose reply callback starts the battle. For commands
 * that ask the server, true means that the request was sent, not that it was accepted.
 */
#include "DevScriptCommands.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "DevGallery.h"
#include "JsonConfig.h"
#include "LoadingFight.h"
#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "SceneSequence.h"
#include "SceneSwitcher.h"
#include "UserData.h"
#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/ScriptRunner.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerLevel.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "scene/BaiLong.h"
#include "scene/BattleResultSample.h"
#include "scene/BattleStageScene.h"
#include "ResPath.h"
#include "base/BaseMonster.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "game/BattleFlags.h"
#include "game/Player.h"
#include "scene/BattleChargeBars.h"
#include "ui/mall/GoldStore.h"
#include "scene/BattleStart.h"
#include "scene/Failure.h"
#include "scene/Resurrection.h"
#include "util/ValueFunctions.h"
#include "sound/Sound.h"
#include "ui/ChangeInfo.h"
#include "ui/TopInfo.h"
#include "ui/level/TipSweep.h"
#include "ui/mall/LuckDrawGenerls.h"
#include "util/NodeFunctions.h"
#include "util/Popup.h"
#include "util/PopupHooks.h"

namespace {

// Splits at whitespace, with runs of blanks counted as one, so empty or blank text gives an empty
// vector. There is no quoting: a single argument can't hold a space.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// The whole text must be one decimal number. from_chars() takes a leading minus but no plus sign
// and no blanks, and it reports empty text or a value too big for long long through `ec`.
std::optional<long long> number(const std::string& text) {
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end test refuses trailing characters: "12x" parses as 12 but stops at the x, so it gives
    // nullopt.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// A number is returned as it is, with no range check, so the caller has to test whether the id has
// a screen. Other text must equal a scene name exactly, case included; the names of ids 1 to
// kCount are tried in order.
std::optional<int> sceneId(const std::string& text) {
    if (auto n = number(text)) return int(*n);
    for (int i = 1; i <= g_enum_scene_id::kCount; ++i)
        if (getSceneIdName(i) == text) return i;
    return std::nullopt;
}

// The activity's row of "ActivityBase.json" (its camp rule); null when none.
engine::Json activityOf(long long activityId) {
    // `base` is a local copy that `list` points into, so it has to live until the loop ends. The
    // row found is returned by value and doesn't depend on it.
    engine::Json base = getJsonData(g_enum_n_json_file_name_id::BASE_ACTIVITIES);
    if (const Json* list = jsonMember(base, "Activity"); list && list->is_array())
        for (const Json& row : *list)
            if (initJsonField(row, "id", 0LL) == activityId) return row;
    return nullptr;
}

// Sends the start request of a battle with the current formation and no hired hero, and
// starts the battle from the accepted reply, as the team confirmation does.
void sendBattleStart(bool activity, const engine::Json& row) {
    // Read once and used for both the request and the completion, so the battle starts with the
    // formation the server was told of, even if the player's choice changes before the reply.
    const int curSet = ManagerFightConfig::getInstance().getCurrentFightIndex();
    const long long battleId = initJsonField(row, "id", 0LL);
    engine::Json body = {{"battleId", battleId}};
    // Only the ordinary battle request carries this field, 1 during a tutorial battle and 0
    // otherwise; an activity request goes without it.
    if (!activity) body["xinshou"] = isTutorialBattleRunning() ? 1 : 0;
    body["curSet"] = curSet;
    // Made before the request, as the team confirmation makes it with its screen.
    auto loading = LoadingFight::create();
    // The callback holds its own copies of the row and the loading handle, because the caller's
    // row is a local of the command handler and may be gone when the reply comes.
    sendHttpJson(activity ? g_enum_http_api_id::DO_USER_ACTIVITIES : g_enum_http_api_id::USER_DO_BATTLE, body,
                 [activity, row, curSet, loading](bool ok, const engine::Json& reply) {
                     // A refusal has to close the loading screen here, since no battle follows
                     // that would take it over; the tip then shows the reply's "msg".
                     if (!ok) {
                         loading->close();
                         setHttpTip(jsonMember(reply, "msg"));
                         return;
                     }
                     BattleStartCompletion with;
                     with.battle = row;
                     with.curSet = curSet;
                     with.activity = activity;
                     if (activity) {
                         // For an activity battle the stage is the activity's id, which is also
                         // the key for finding the activity's own row below.
                         with.stageId = initJsonField(row, "activity_id", 0LL);
                         with.defaultBattle = false;
                         engine::Json base = activityOf(with.stageId);
                         // The camp rule is set only when above 0. Otherwise `with.countries`
                         // keeps the value BattleStartCompletion gives it.
                         if (auto c = initJsonField(base, "countries", 0); c > 0) with.countries = c;
                     } else {
                         with.stageId = initJsonField(row, "stage", 0LL);
                         // Any nonzero "is_extra" marks the battle as elite. The activity branch
                         // doesn't set this field.
                         with.elite = initJsonField(row, "is_extra", 0) != 0;
                         with.defaultBattle = true;
                     }
                     // The completion joins the server's reply with what only the client knows
                     // (row, formation, stage), and the loading screen passes to startBattle(), so
                     // it isn't closed here.
                     startBattle(completeBattleStart(reply, with), loading);
                 });
}

} // namespace

// Only registers the handlers; nothing is shown or sent until a script runs a command. Apart from
// the start pair, which copies its flag and word, the handlers capture nothing and reach the game
// through its singletons, so the runner may keep them after this function returns.
void registerDevScriptCommands(engine::ScriptRunner& runner) {
    runner.registerCommand("gallery", [](engine::ScriptRunner&, const std::string& args, std::string& failure) {
        std::vector<std::string> w = words(args);
        // The count is tested before w[0] is read, so an empty argument string ends in the failure
        // message.
        if (w.empty() || w.size() > 2 || (w[0] != "heroes" && w[0] != "monsters")) {
            failure = "gallery: expected heroes or monsters and an optional animation, found '" + args + "'";
            return false;
        }
        const bool heroes = w[0] == "heroes";
        // Heroes and monsters have different default animations, so the default follows the kind
        // when no second word is given.
        const std::string animation = w.size() == 2 ? w[1] : (heroes ? "standby" : "loading_01");
        engine::Director::getInstance().replaceScene(
            createGalleryScene(heroes ? GalleryKind::Heroes : GalleryKind::Monsters, animation));
        return true;
    });
    runner.registerCommand("open-scene", [](engine::ScriptRunner&, const std::string& args, std::string& failure) {
        // The argument goes in whole, not split, so a stray blank makes both the number and the
        // name fail to match.
        std::optional<int> id = sceneId(args);
        // sceneId() lets any number through, so this second test is what turns away an id without
        // a screen.
        if (!id || !sceneIdHasScreen(*id)) {
            failure = "open-scene: expected the id of a scene with a screen, found '" + args + "'";
            return false;
        }
        GameGlobal::getInstance().setCurrentScene(*id);
        return true;
    });
    runner.registerCommand("show-player-info", [](engine::ScriptRunner&, const std::string& args, std::string& failure) {
        if (!args.empty()) {
            failure = "show-player-info: takes no arguments, found '" + args + "'";
            return false;
        }
        showChangeInfo();
        return true;
    });
    runner.registerCommand("set-player", [](engine::ScriptRunner&, const std::string& args, std::string& failure) {
        // Words that aren't numbers stay in the list as nullopt instead of being dropped. "5 10 20
        // x 3" therefore has the right count of five but is still refused by the search for
        // nullopt, and no value slides into its neighbour's place.
        std::vector<std::optional<long long>> n;
        for (const std::string& w : words(args))
            n.push_back(number(w));
        if (n.size() != 5 || std::find(n.begin(), n.end(), std::nullopt) != n.end()) {
            failure = "set-player: expected LEVEL STAMINA MAX GOLD RMB (whole numbers), found '" + args + "'";
            return false;
        }
        // Called for its effect alone, ahead of the player data; the result isn't used.
        ManagerLevel::getInstance();
        ManagerUserData& data = ManagerUserData::getInstance();
        // Nothing comes due by itself while a developer looks.
        data.setStaminaAddStartTime(g_n_user_stamina_add_need_time);
        data.setLuckDrawStartTime(g_n_user_luck_draw_need_time);
        UserData& user = data.getUserData();
        user.setUserLevel(int(*n[0]));
        // The level is set even when the level table has no row for it; the hero level limit and
        // the experience maximum then stay as they were.
        if (const PlayerLevelRow* row = data.getJsonUserDataByLevel(int(*n[0]))) {
            user.setHeroMaxLevel(row->hero_level_limit);
            user.setUserExpMax(row->exp);
        }
        // The places follow the command's order: 0 level, 1 stamina, 2 stamina maximum, 3 gold, 4
        // RMB.
        user.setUserStamina(*n[1]);
        user.setUserStaminaMax(*n[2]);
        user.setUserGold(*n[3]);
        user.setUserRmb(*n[4]);
        return true;
    });
    runner.registerCommand("level-up", [](engine::ScriptRunner&, const std::string& args, std::string& failure) {
        std::optional<long long> levels = number(args);
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        ManagerUserData& data = ManagerUserData::getInstance();
        const int from = data.getUserData().getUserLevel();
        // The table must hold both the present level, whose row starts the sum below, and the
        // level to be reached. The tests on `levels` come first because the last one dereferences
        // it.
        if (!levels || *levels < 1 || !scene || !data.getJsonUserDataByLevel(from) ||
            !data.getJsonUserDataByLevel(from + int(*levels))) {
            failure =
                "level-up: expected a number of levels the level table holds above the player's, found '" + args + "'";
            return false;
        }
        // The experience that lands exactly on the new level, granted as a reward grants it.
        long long exp = -data.getUserData().getUserExp();
        // A row's exp is what it takes to leave that level, so the sum stops before the target
        // level's own row. From level 3 with 30 gathered, rows of 100 and 150 and N = 2, it is -30
        // + 100 + 150 = 220, which ends on level 5 with nothing left over.
        for (int level = from; level < from + int(*levels); ++level)
            exp += data.getJsonUserDataByLevel(level)->exp;
        // The running scene goes along because the level-up pop-up is shown on it.
        data.addExp(exp, scene);
        return true;
    });
    runner.registerCommand("show-hero-card", [](engine::ScriptRunner&, const std::string& args, std::string& failure) {
        std::vector<std::optional<long long>> n;
        for (const std::string& w : words(args))
            n.push_back(number(w));
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        // The hero is looked up only when the first word is a number; otherwise `hero` is null,
        // and the test below refuses both cases with one message.
        auto hero = n.empty() || !n[0] ? nullptr : ManagerWeapon::getInstance().createBaseGeneralsById(int(*n[0]));
        if (!hero || n.size() > 2 || (n.size() == 2 && !n[1]) || !scene) {
            failure =
                "show-hero-card: expected a hero id of the hero table and, for an owned hero, its souls, found '" +
                args + "'";
            return false;
        }
        // The presence of the second word decides, not its value: "ID 0" shows an owned hero with
        // no souls, while "ID" alone shows a new one.
        const bool owned = n.size() == 2;
        engine::NodePtr card = LuckDrawGenerls::create()->showGenerlsInfo(hero, owned, owned ? *n[1] : 0, nullptr);
        scene->addChild(card, g_enum_n_global_order_value::LAYER);
        // The sound object may not exist, and the card is shown without its effect then.
        if (g_sound) g_sound->playEffect("good_wujiang");
        return true;
    });
    // The gold store over the running scene from a sample list of ten offers (the fourth and eighth sold, the
    // dearest priced above what a new player holds), for its looks without a server.
    runner.registerCommand("show-gold-store", [](engine::ScriptRunner&, const std::string& args, std::string& failure) {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        // Tests the words instead of the raw string, so trailing blanks don't count as arguments.
        if (!words(args).empty() || !scene) {
            failure = "show-gold-store: takes no arguments and needs a running scene, found '" + args + "'";
            return false;
        }
        ManagerGood::getInstance();
        ManagerUserData::getInstance();
        const int ids[] = {20111, 40212, 60001, 20120, 30211, 50101, 40211, 60003, 20130, 60004};
        const long long prices[] = {8000, 40, 2000, 9000, 120000, 100, 6000, 50, 60, 9999};
        engine::Json offers = engine::Json::array();
        // Makes ten different offers from the index: the amounts run 1 to 5 twice, and the money
        // type alternates from 2. For k = 4 that is good 30211, amount 5, price 120000 and money
        // type 2, the dearest of the list.
        for (int k = 0; k < 10; ++k) {
            engine::Json o{{"prop_id", ids[k]}, {"nums", 1 + k % 5}, {"price", prices[k]}, {"money_type", k % 2 ? 1 : 2}};
            // k counts from 0, so 3 and 7 are the fourth and eighth offers. Unsold offers have no
            // "isBuy" field at all.
            if (k == 3 || k == 7) o["isBuy"] = 1;
            offers.push_back(o);
        }
        // Built in the form of a server reply, because initUI() is given the server's reply
        // directly in open-gold-store; both commands thus go through the same panel code.
        const engine::Json reply{
            {"props",
             {{"refreshNums", 2},
              {"updateTime", {{"leftTime", 86400}, {"arrivalTime", "21:00"}, {"isToday", 1}}},
              {"GoldProp", offers}}}};
        engine::NodePtr layer = GoldStore::create()->initUI(reply);
        // The name matters: open-gold-store looks for "goldshop" and adds no second panel when it
        // finds one.
        scene->addChild(layer, 100, "goldshop");
        return true;
    });
    // The gold store as the mall opens it: the current list asked of the server, the panel over the running
    // scene on success, the refusal's tip otherwise.
    runner.registerCommand("open-gold-store", [](engine::ScriptRunner&, const std::string& args, std::string& failure) {
        if (!words(args).empty() || !engine::Director::getInstance().getRunningScene()) {
            failure = "open-gold-store: takes no arguments and needs a running scene, found '" + args + "'";
            return false;
        }
        sendHttpJson(g_enum_http_api_id::GOLDSTORE, nullptr, [](bool ok, const engine::Json& reply) {
            // The scene is fetched again in the callback, since the one tested when the command
            // ran may have been replaced before the reply.
            engine::Scene* scene = engine::Director::getInstance().getRunningScene();
            if (!ok) {
                setHttpTip(jsonMember(reply, "msg"));
                return;
            }
            // A success changes nothing when no scene is running or when a panel named "goldshop"
            // is already up.
            if (scene && !scene->getChildByName("goldshop"))
                scene->addChild(GoldStore::create()->initUI(reply), 100, "goldshop");
        });
        return true;
    });
    runner.registerCommand("show-result", [](engine::ScriptRunner&, const std::string& args, std::string& failure) {
        // Unlike in the other commands, words that aren't numbers are skipped: "ID1 x ID2" shows
        // the two heroes.
        std::vector<int> ids;
        for (const std::string& w : words(args))
            if (auto n = number(w)) ids.push_back(int(*n));
        // The 12 is the number of sample goods in the result.
        auto data = ids.empty() ? nullptr : sampleBattleResult(ids, 12);
        // Only the first hero is required here; a null in its place means the sample has no one to
        // show.
        if (!data || !data->generals[0]) {
            failure = "show-result: expected the ids of up to four heroes of the hero table, found '" + args + "'";
            return false;
        }
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::GAME_BATTLE_RESULT_SCENE, data);
        return true;
    });
    // The revive offer and the defeat panel over the running scene, for their looks: the offer prices the
    // given revive number against the given vouchers and ingots; "dragon" shows the panel of a dragon battle.
    runner.registerCommand("show-revive", [](engine::ScriptRunner&, const std::string& args, std::string& failure) {
        std::vector<std::optional<long long>> n;
        for (const std::string& w : words(args))
            n.push_back(number(w));
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        if (n.size() != 5 || std::find(n.begin(), n.end(), std::nullopt) != n.end() || !scene) {
            failure = "show-revive: expected GOLD CHESTS REVIVE_NUMBER VOUCHERS INGOTS, found '" + args + "'";
            return false;
        }
        // Without a login the price table has not been read.
        if (UserData::getInstance().getHeroReviveData().empty())
            UserData::getInstance().setHeroReviveData(readHeroReviveTable());
        // Statics, so that the offer and its host outlive this handler, which returns while the
        // panel is still on screen. The next show-revive replaces both.
        static std::shared_ptr<Resurrection> offer;
        static std::shared_ptr<ReviveHost> none;
        auto& goods = ManagerGood::getInstance();
        // The voucher count is brought to exactly the wanted number by taking away all that are
        // held and adding the new ones: with 5 held and 2 wanted, 5 go and 2 come. For 0 only the
        // removal happens. The player data in memory really changes, as do the ingots below.
        const int held = goods.getHoldBaseGoogNumById(Resurrection::REVIVE_PROT_ID);
        if (held > 0) goods.reduceHoldBaseGoogNumById(Resurrection::REVIVE_PROT_ID, held);
        if (*n[3] > 0) goods.addbaseGoodById(Resurrection::REVIVE_PROT_ID, int(*n[3]));
        UserData::getInstance().setUserRmb(*n[4]);
        // Stands in for a battle, since the offer needs a host to ask and to tell. It remembers
        // only the revive count; the actions do nothing, and heroSlots() is empty, so there is no
        // hero slot to work through.
        struct Counter : ReviveHost {
            int times = 1;
            int heroReviveTimes() const override { return times; }
            void setHeroReviveTimes(int t) override { times = t; }
            void setSceneReviveTimes(int) override {}
            void restartMonsterActions() override {}
            void giveActorReviveParam(const ResurrectionParameter&, int) override {}
            void moveMonsterOnForRevive(int) override {}
            void clearEnemyStartDead() override {}
            void clearFallMarks() override {}
            void startReviveState(double) override {}
            std::vector<int> heroSlots() const override { return {}; }
            void reviveSlot(int) override {}
            int fieldedSlot() const override { return 1; }
            void setFieldedSlot(int) override {}
            void putFieldedHeroOnStage() override {}
            void resumeMusic() override {}
            void showFieldedHp() override {}
            void removeReviveClearedBuffs() override {}
            void resetSkillPackages() override {}
            void setEnemyAi(bool) override {}
        };
        auto host = std::make_shared<Counter>();
        // The offer's price depends on this count, which is why the script can set it.
        host->times = int(*n[2]);
        none = host;
        offer = Resurrection::create();
        scene->addChild(offer->showInfo(nullptr, *n[0], *n[1], nullptr, ResurrectionParameter{}, none), 100);
        return true;
    });
    runner.registerCommand("show-defeat", [](engine::ScriptRunner&, const std::string& args, std::string& failure) {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        if ((args != "" && args != "dragon") || !scene) {
            failure = "show-defeat: expected nothing or 'dragon', found '" + args + "'";
            return false;
        }
        // Static for the same reason as in show-revive: the panel object must last after the
        // handler returns, until the next show-defeat.
        static std::shared_ptr<Failure> panel;
        auto data = std::make_shared<BattleStartData>();
        data->battleid = 10101;
        // A dragon record in the data is what makes this a dragon battle for the panel; without
        // the argument it stays unset.
        if (args == "dragon") data->bailong = BattleStartRecord{8001};
        // The sample data brings its own way out, back to the scene before the fight, as there is
        // no real battle behind the panel.
        data->fun = [] { SceneSequence::getInstance()->showLastSceneFromFinght(); };
        panel = Failure::create();
        scene->addChild(panel->showInfo(data), 100);
        return true;
    });
    runner.registerCommand("show-bailong", [](engine::ScriptRunner&, const std::string& args, std::string& failure) {
        std::optional<long long> id = number(args);
        // Only the form of the number is checked here, not whether the dragon table holds that id.
        if (!id) {
            failure = "show-bailong: expected a dragon id of AllBLMonsters.json, found '" + args + "'";
            return false;
        }
        auto encounter = std::make_shared<BaiLongEncounter>();
        // A minimal encounter with just the dragon's id and a record id, nested as the encounter
        // scene receives them through its parameter.
        encounter->bailong = {{"monster", {{"id", *id}}}, {"record", {{"id", 1}}}};
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::NBBOSS_ENTER_SCENE, encounter);
        return true;
    });
    // The sweeps' VIP notice, which the client's fixed VIP level never shows in play.
    runner.registerCommand("show-sweep-vip", [](engine::ScriptRunner&, const std::string& args, std::string& failure) {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        // The argument is the notice's text and is used whole, so it may contain spaces.
        if (args.empty() || !scene) {
            failure = "show-sweep-vip: expected the notice's text on a running scene, found '" + args + "'";
            return false;
        }
        auto tip = TipSweep::create();
        engine::NodePtr layer = tip->showVipInfo(args, nullptr);
        scene->addChild(layer, 100);
        closeLayer(*tip, layer);
        return true;
    });
    runner.registerCommand("show-goods-details", [](engine::ScriptRunner&, const std::string& args,
                                                      std::string& failure) {
        std::vector<std::optional<long long>> n;
        for (const std::string& w : words(args))
            n.push_back(number(w));
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        auto good = n.empty() || !n[0] ? nullptr : ManagerGood::getInstance().getGoodById(int(*n[0]));
        // The hook is tested along with the arguments because the details can be shown only once a
        // function has been set there.
        if (!good || n.size() > 2 || (n.size() == 2 && !n[1]) || !scene || !popupHooks().showGoodsInfo) {
            failure = "show-goods-details: expected a good id of the goods tables and an optional count, found '" +
                      args + "'";
            return false;
        }
        // As a goods icon opens it: on the scene at z-order 100 with tag 1, popped in, closed by its backdrop.
        PopupLayer shown = popupHooks().showGoodsInfo(good, n.size() == 2 ? n[1] : std::nullopt);
        scene->addChild(shown.layer, g_enum_n_global_order_value::LAYER, 1);
        // The hook may return a layer without a popup object; the layer is then shown with neither
        // the pop-in nor the closing.
        if (shown.popup) {
            setLayerScaleTo(*shown.popup);
            closeLayer(*shown.popup, shown.layer);
        }
        return true;
    });
    runner.registerCommand("tap-nth", [](engine::ScriptRunner& r, const std::string& args, std::string& failure) {
        std::vector<std::string> w = words(args);
        // 0 (no count) when the count is missing or no number.
        const long long k = w.size() == 2 ? number(w[1]).value_or(0) : 0;
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        // A k of 1 or more also proves that there were exactly two words, so w[0] and w[1] can be
        // read below.
        if (k < 1 || !scene) {
            failure = "tap-nth: expected NAME and a count from 1 on a running scene, found '" + args + "'";
            return false;
        }
        // Counted as the tutorial's locks count: each node after its descendants.
        engine::NodePtr node = getNodeByNameAndIndex(scene->shared_from_this(), w[0], int(k));
        // The node must be visible and take touches before any event is sent. The message tells
        // the two cases apart: "fewer" when no K-th node exists, otherwise one that takes no
        // touch.
        if (!node || !node->isVisibleInTree() || !node->acceptsTouches()) {
            failure = "tap-nth: expected a visible touch-enabled node " + w[0] + " number " + w[1] + ", found " +
                      (node ? "one that takes no touch" : "fewer");
            return false;
        }
        const engine::Size size = node->getContentSize();
        // The tap goes to the middle of the node. For a size of 80 by 40 the local point is (40,
        // 20), which is then converted because input events carry world positions.
        const engine::Vec2 at = node->convertToWorldSpace({size.width / 2, size.height / 2});
        engine::Backend& backend = r.director().getBackend();
        // Press and release are injected with a frame run after each, so the game sees them in
        // separate frames, and the release has had its frame before the next command starts.
        backend.injectEvent({engine::InputEvent::Kind::TouchBegan, at, 0, engine::KeyCode::Other});
        r.runFrames(1);
        backend.injectEvent({engine::InputEvent::Kind::TouchEnded, at, 0, engine::KeyCode::Other});
        r.runFrames(1);
        return true;
    });
    // A pop-up that shows only on some runs (a level-up after a won battle) is closed when it is there.
    runner.registerCommand("tap-if-shown", [](engine::ScriptRunner& r, const std::string& args, std::string& failure) {
        // The name is used as it is, so an empty argument or one with a space is refused instead
        // of being searched for in vain.
        if (args.empty() || args.find(' ') != std::string::npos) {
            failure = "tap-if-shown: expected one node name, found '" + args + "'";
            return false;
        }
        engine::Node* node = r.findTopmost(args, true);
        // A missing node counts as success, unlike in tap-nth: the script goes on whether or not
        // the pop-up came. Only a malformed argument fails.
        if (!node) return true;
        const engine::Size size = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace({size.width / 2, size.height / 2});
        engine::Backend& backend = r.director().getBackend();
        // The same tap as in tap-nth: at the node's middle, with one frame for the press and one
        // for the release.
        backend.injectEvent({engine::InputEvent::Kind::TouchBegan, at, 0, engine::KeyCode::Other});
        r.runFrames(1);
        backend.injectEvent({engine::InputEvent::Kind::TouchEnded, at, 0, engine::KeyCode::Other});
        r.runFrames(1);
        return true;
    });
    runner.registerCommand("show-bars", [](engine::ScriptRunner&, const std::string& args, std::string& failure) {
        std::vector<std::string> w = words(args);
        // 0 (no bar type) when the first word is missing or no number.
        const long long type = w.empty() ? 0 : number(w[0]).value_or(0);
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        // The 0 that stands for a missing or unreadable type falls below the range, so one range
        // test covers these cases too.
        if (w.size() > 2 || type < 1 || type > g_enum_n_top_info_type::kCount || !scene) {
            failure = "show-bars: expected a top bar type 1..16 and an optional tab key on a running scene, found '" +
                      args + "'";
            return false;
        }
        LoadgameUI& ui = LoadgameUI::getInstance();
        // Puts the game-mode strip on the scene; the two bars follow as separate calls on the same
        // scene.
        ui.GameCopy(scene);
        ui.addTopInfo(scene, int(type));
        ui.addBottomMenu(scene, w.size() == 2 ? w[1] : "");
        return true;
    });
    // A look at the HUD as it stands mid-fight, for screenshots: the second of three monsters on
    // its panel, slot 2 fallen, a combo with its boost, both charge glows, clock, gold and chests,
    // controls and pause on. "riposte" offers the riposte over the parry mask as well.
    runner.registerCommand("hud-sample", [](engine::ScriptRunner&, const std::string& args, std::string& failure) {
        auto battle = BattleStageScene::ofScene(engine::Director::getInstance().getRunningScene());
        if (!battle || !battle->layer || (!args.empty() && args != "riposte")) {
            failure = "hud-sample: expected a set-up battle on screen and nothing or 'riposte', found '" + args + "'";
            return false;
        }
        // Sets the text of either kind of label. The casts give null for a missing widget or one
        // of another kind, so such a widget is passed over.
        auto text = [](const engine::ui::WidgetPtr& w, const std::string& s) {
            if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(w)) t->setString(s);
            if (auto a = std::dynamic_pointer_cast<engine::ui::TextAtlas>(w)) a->setString(s);
        };
        if (battle->t_monster_array.size() > 1 && battle->t_monster_array[1]) {
            const auto& monster = *battle->t_monster_array[1];
            text(battle->monsterName, monster.getName());
            if (auto icon = std::dynamic_pointer_cast<engine::ui::ImageView>(battle->monsterTypeIcon))
                icon->loadTexture(getResPathStringMonsterNatureTypeString(monster));
        }
        text(battle->roundNum, "2/3");
        // Maximum and current value are set before the damage, so the bar falls from full: 820 -
        // 300 = 520, the figure written beside it. The texts are set by hand and must be kept in
        // step with these numbers.
        battle->enemyHpObject.setMaxHp(820);
        battle->enemyHpObject.setHp(820);
        battle->enemyHpObject.playDamage(300);
        text(battle->monsterHpLeft, "520");
        text(battle->monsterHpTotal, "/820");
        text(battle->hourglassAtlas, "01:23");
        text(battle->coinAtlas, "70");
        text(battle->treasureAtlas, "1");
        // Index 1 is slot 2. The fallen hero shows in three places that have to agree: the alive
        // flag, the stored hit points and the small bar.
        if (battle->t_hero_array.size() > 1 && battle->t_hero_array[1]) {
            battle->t_hero_array[1]->setIsAlive(false);
            battle->small_blood_value[1] = 0;
            if (auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(battle->smallHpBar[1])) bar->setPercent(0);
        }
        // The first hero keeps 60 percent of the stored hit points while the large bar loses 40
        // percent of its maximum, so the two agree for a hero at full health: 1000 becomes 600.
        // The factor applies to the current value, so a second run gives 360.
        battle->small_blood_value[0] *= 0.6;
        battle->playerHpBarObject.playDamage(battle->playerHpBarObject.maxHp * 0.4);
        text(battle->heroHpLeft, std::to_string(static_cast<long long>(battle->small_blood_value[0])));
        g_battleFlags.attackCombo = 7;
        g_battleFlags.playerCurrentState = PlayerState::ATTACK;
        battle->setOperationPanel(true);
        battle->setPauseButtonState(true);
        // The percentages, the full flags and the glows are separate state, so all three are set
        // for the charges to look full.
        g_battleChargeBars.attackChargePercent = 100;
        g_battleChargeBars.defenseChargePercent = 100;
        g_battleFlags.isAttackEnergyFull = true;
        g_battleFlags.isDefenseEnergyFull = true;
        if (battle->attackButtonGlow) battle->attackButtonGlow->setVisible(true);
        if (battle->defenseButtonGlow) battle->defenseButtonGlow->setVisible(true);
        if (args == "riposte" && battle->player) {
            // The parry state and the flag are set before the button is asked for, so that they
            // already hold when showRiposteButton() runs.
            battle->player->setIsParry(true);
            g_battleFlags.isPlayBigAttackAni = true;
            battle->showRiposteButton();
        }
        return true;
    });
    // One handler body serves both commands; the flag chooses the table, the request and the file
    // named in the message. Flag and word are captured by value, since both end with their turn of
    // the loop.
    for (bool activity : {false, true}) {
        const std::string word = activity ? "start-activity" : "start-battle";
        runner.registerCommand(word, [activity, word](engine::ScriptRunner&, const std::string& args,
                                                      std::string& failure) {
            std::optional<long long> id = number(args);
            engine::Json row;
            // The tables are keyed by the id as text, made afresh from the parsed number, so "007"
            // finds the row "7". The row is copied out because `r` points into the table.
            if (id && activity) {
                auto table = getJsonTable(g_enum_n_json_file_name_id::DETAILED_ACTIVITIES);
                if (const Json* r = jsonMember(*table, std::to_string(*id))) row = *r;
            } else if (id) {
                if (auto r = ManagerLevel::getInstance().getBattlesByKey(std::to_string(*id))) row = *r;
            }
            // The row is still null when the argument is no number or the table lacks the id, so
            // this one test covers both.
            if (!row.is_object()) {
                failure = word + ": expected the id of a battle of " +
                          (activity ? "ActivityLDTable.json" : "AllBattles.json") + ", found '" + args + "'";
                return false;
            }
            // Tests the global pointer instead of calling getInstance(), so that the check itself
            // doesn't create player data.
            if (!g_manageruserdata) {
                failure = word + ": no player is logged in";
                return false;
            }
            sendBattleStart(activity, row);
            return true;
        });
    }
}
