// Arbitrary replies to the hero list's summon and to the garrison's posting
// and withdrawal, with the list up, and to the details screen's star-up,
// grade-up and levelling, with the details and its popups up: the request is
// answered with the input's text, the animations, cards and result popups are
// played out and confirmed. Nothing may crash and no sanitizer may speak; a
// reply the server did not accept, or a summon, star-up or grade-up reply
// without a record of its hero, leaves the roster, the inventory and the
// garrison as they were, and a refused levelling puts its uses back.
//
// Input: one byte choosing the request (without 0x40: a summon of 102 or 105,
// the posting of 104, the withdrawal of 101; with it: the star-up, grade-up or
// levelling of 101; with 0x80: the skill upgrade, a synthesis or an equip of
// 101, or a drop-source row's battle scores, each from its popup over the
// details screen) and the status of a reply that is no object, then the
// reply's text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameGlobal.h"
#include "GameMain.h"
#include "SceneSequence.h"
#include "UserData.h"
#include "dialog/DialogTip.h"
#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/ui/Helper.h"
#include "http/HttpJson.h"
#include "load/ClearLoginData.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerLevel.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "ui/hero/GeneralsDetails.h"
#include "ui/hero/DropBattle.h"
#include "ui/hero/GeneralsList.h"
#include "ui/hero/SkillUpgrade.h"
#include "ui/hero/SynthesisLayer.h"
#include "util/ValueFunctions.h"

namespace {

std::vector<HttpPendingRequest> g_sent;

engine::Json heroRecord(int id, int level, int ap) {
    engine::Json h{{"heroid", id}, {"grade", "white"}, {"star", 1}, {"level", level}, {"exp", 0},
                   {"hp", 600},    {"ap", ap},         {"dp", 30},  {"luck", 5},      {"violence", 40}};
    for (int slot = 1; slot <= 6; ++slot)
        h["equipment_" + std::to_string(slot)] = 0;
    return h;
}

// 101 wears every piece its grade needs, so that its grade-up may be asked.
engine::Json wearingHero() {
    engine::Json h = heroRecord(101, 12, 100);
    const int pieces[4] = {20111, 20120, 20130, 20140};
    for (int slot = 1; slot <= 4; ++slot)
        h["equipment_" + std::to_string(slot)] = pieces[slot - 1];
    return h;
}

// The player of every input: three heroes, souls for two summons, 101 posted.
const engine::Json& playerReply() {
    static const engine::Json reply = {
        {"heros",
         {{"101", wearingHero()}, {"104", heroRecord(104, 8, 90)}, {"107", heroRecord(107, 8, 95)}}},
        {"props",
         {{"50102", {{"num", 30}}},
          {"50105", {{"num", 35}}},
          {"20111", {{"num", 1}}},
          {"50101", {{"num", 30}}},
          {"40211", {{"num", 3}}},
          {"20120", {{"num", 1}}},
          {"60002", {{"num", 5}}}}},
        {"heroSets", {{"1", {101, 104, nullptr}}}},
        {"employInfo", {{"heros", {{"hero_id_1", 101}, {"hero_id_2", 0}}}}}};
    return reply;
}

void loadPlayer() {
    clearLoginData();
    g_scenesequence = SceneSequence::getInstance();
    ManagerUserData::getInstance();
    UserData::getInstance().setUserLevel(10);
    UserData::getInstance().setHeroMaxLevel(15);
    ManagerGood::getInstance();
    ManagerWeapon& roster = ManagerWeapon::getInstance();
    roster.iniWeaponPlayerList(playerReply());
    g_managergood->initHoldGoods(playerReply());
    ManagerFightConfig& sets = ManagerFightConfig::getInstance();
    sets.initConfigList(playerReply());
    sets.initConfigWeaponList();
    sets.setGeneralsData(playerReply()["employInfo"]["heros"]);
}

void frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i)
        engine::Director::getInstance().mainLoop(dt);
}

// A finger's tap on a visible widget of that name, if there is one.
void tapIfShown(const std::string& name) {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return;
    auto w = engine::ui::Helper::seekWidgetByName(scene->shared_from_this(), name);
    if (!w || !w->isVisibleInTree()) return;
    const engine::Size size = w->getContentSize();
    const engine::Vec2 at = w->convertToWorldSpace({size.width / 2, size.height / 2});
    engine::Backend& backend = engine::Director::getInstance().getBackend();
    backend.injectEvent({engine::InputEvent::Kind::TouchBegan, at, 0, engine::KeyCode::Other});
    frames(1, 1 / 60.f);
    backend.injectEvent({engine::InputEvent::Kind::TouchEnded, at, 0, engine::KeyCode::Other});
    frames(1, 1 / 60.f);
}

struct Snapshot {
    int heroes = 0;
    bool owns102 = false, owns105 = false;
    int souls102 = 0, souls105 = 0;
    std::vector<int> posted;
    // Hero 101 and what its growth uses.
    int star = 0, grade = 0, level = 0;
    long long exp = 0;
    int souls101 = 0, items = 0;
    std::vector<int> slots;
    std::vector<int> wornBy107; // the slot states an equip changes
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot() {
    Snapshot s;
    if (!g_managerweapon || !g_managergood || !g_managerfinghtconfig) return s;
    s.heroes = g_managerweapon->getHoldGeneralsNum();
    s.owns102 = g_managerweapon->isHoldHeroById(102);
    s.owns105 = g_managerweapon->isHoldHeroById(105);
    s.souls102 = g_managergood->getHoldBaseGoogNumById(50102);
    s.souls105 = g_managergood->getHoldBaseGoogNumById(50105);
    s.posted = g_managerfinghtconfig->getGeneralsData();
    if (auto h = g_managerweapon->getObjectWeaponWidthId(101)) {
        s.star = h->getStarCurrent();
        s.grade = h->getRankType();
        s.level = h->getLevelCurrent();
        s.exp = h->getExperienceCurrent();
        for (int slot = 1; slot <= 6; ++slot)
            s.slots.push_back(h->getEquipmentState(slot));
    }
    if (auto h = g_managerweapon->getObjectWeaponWidthId(107))
        for (int slot = 1; slot <= 6; ++slot)
            s.wornBy107.push_back(h->getEquipmentState(slot));
    s.souls101 = g_managergood->getHoldBaseGoogNumById(50101);
    s.items = g_managergood->getHoldBaseGoogNumById(60002);
    return s;
}

} // namespace

// The star-up (0), grade-up (1) or levelling (2, 3) of 101 from its details screen, answered with the body.
static int growth(int op, const std::string& body) {
    auto details = GeneralsDetails::create(g_managerweapon->getObjectWeaponWidthId(101));
    engine::Director::getInstance().replaceScene(details->getScene());
    frames(2);
    const Snapshot before = snapshot();
    g_sent.clear();
    if (op == 0) {
        details->onStarUp(engine::ui::Helper::seekWidgetByName(details->widget_info, "star_up_buttonWP").get());
    } else if (op == 1) {
        details->onGradeUp(engine::ui::Helper::seekWidgetByName(details->widget_info, "hero_upgrade_Weaponry").get());
    } else {
        tapIfShown("grade_progress_bgwp");
        frames(3);
        tapIfShown("Button_eat_eatbook");
        tapIfShown("Button_eat_eatbook");
        tapIfShown("no_button_eatbook");
    }
    if (g_sent.size() != 1) std::abort(); // each asks the server once
    handleHttpCompletion(g_sent.front(), engine::HttpResponse{true, 200, body, ""});
    // The show, its result popup and its confirmation.
    frames(40);
    tapIfShown("OK_down");
    tapIfShown("OK_down_rank");
    frames(3);

    std::optional<engine::Json> reply = engine::parseJson(body);
    const bool object = reply && reply->is_object();
    const engine::Json* status = object ? jsonMember(*reply, "status") : nullptr;
    const bool accepted = object && (!status || (status->is_number() && status->get<double>() == 200.0));
    const engine::Json* hero = accepted ? jsonMember(*reply, "hero") : nullptr;
    const bool usable = hero && hero->is_object() && initJsonField<int>(*hero, "heroid", -1) == 101;
    const bool unchanged = op <= 1 ? !usable : !accepted;
    if (unchanged && g_managerweapon && !(snapshot() == before)) std::abort();

    details.reset();
    g_sent.clear();
    frames(3, 1.1f);
    return 0;
}


// The skill upgrade (0), a scroll's synthesis (1), the equip of 107's second slot from its drop sources (2) or
// a drop row's battle scores (3), answered with the body.
static int equipment(int op, const std::string& body) {
    const int heroId = op == 2 ? 107 : 101;
    ManagerLevel::getInstance(); // the campaign tables and the drop index the rows read, as the loading makes them
    auto details = GeneralsDetails::create(g_managerweapon->getObjectWeaponWidthId(heroId));
    engine::Director::getInstance().replaceScene(details->getScene());
    frames(2);
    UserData::getInstance().setUserGold(5000);
    UserData::getInstance().setUserSkillPoint(5);
    UserData::getInstance().setTopBattleId(10301);
    UserData::getInstance().setTopExtraId(10106); // the first row of 20111 is this elite battle
    const Snapshot before = snapshot();
    const int fragments = g_managergood->getHoldBaseGoogNumById(40211);
    g_sent.clear();
    std::shared_ptr<Popup> popup;
    engine::NodePtr layer;
    if (op == 0) {
        auto skill = SkillUpgrade::create();
        layer = skill->showInfo(details, details->basegenerals, 1);
        popup = skill;
    } else if (op == 1) {
        auto synthesis = SynthesisLayer::createSynthesisLayer();
        layer = synthesis->showSubSynthesisInfo(details->getScene().get(), details, 30211, nullptr);
        popup = synthesis;
    } else {
        auto drop = DropBattle::create();
        layer = op == 2 ? drop->showDropBattleInfo(details->getScene().get(), details, 2,
                                                   g_enum_n_dropbattle_show_type::MAIN_EQUITMENT)
                        : drop->showDropBattleInfoSub(details->getScene().get(), details, 20111,
                                                      g_enum_n_dropbattle_show_type::SUB_TYPE);
        popup = drop;
    }
    details->pushFunctionLayer(layer);
    closeLayer(*popup, layer);
    frames(2);
    tapIfShown(op == 0 ? "skill_up_Button"
                       : op == 1 ? "Button_synthesis_es" : op == 2 ? "equipment_Buttones" : "get_way_frame01es");
    if (g_sent.size() != 1) std::abort(); // each asks the server once
    handleHttpCompletion(g_sent.front(), engine::HttpResponse{true, 200, body, ""});
    frames(10);

    // A refused synthesis, equip or score changes nothing held; a refused upgrade logs out.
    std::optional<engine::Json> reply = engine::parseJson(body);
    const bool object = reply && reply->is_object();
    const engine::Json* status = object ? jsonMember(*reply, "status") : nullptr;
    const bool accepted = object && (!status || (status->is_number() && status->get<double>() == 200.0));
    if (!accepted && g_managerweapon && g_managergood &&
        (!(snapshot() == before) || g_managergood->getHoldBaseGoogNumById(40211) != fragments))
        std::abort();

    layer->removeFromParent();
    popup.reset();
    details.reset();
    g_sent.clear();
    frames(3, 1.1f);
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](std::string_view) {});
    startGame();
    g_dialogtip = DialogTip::create();
    setIpAndPort("127.0.0.1", 1);
    setLoginKeysSource([] { return std::optional<LoginKeys>(LoginKeys{10001, "token"}); });
    setHttpRequestInterceptor([](HttpPendingRequest request, const engine::Json&) { g_sent.push_back(request); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int op = data[0] % 4;
    // An object is the reply; any other value (or text that is not JSON) stands in its fields, under a status
    // of 200 or not as the first byte says. A reply that is no object only logs out, which other targets cover.
    std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    if (std::optional<engine::Json> parsed = engine::parseJson(body); !parsed || !parsed->is_object()) {
        const engine::Json value = parsed ? std::move(*parsed) : engine::Json(body);
        engine::Json reply = {{"hero", value}, {"msg", value}};
        if (data[0] & 4) reply["status"] = data[0] & 8 ? 200 : 500;
        body = reply.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    }

    // The managers are made again only when an input changed what they hold (a summon taken, a logout):
    // reading the tables is most of the cost of an input.
    static const Snapshot kBaseline = [] {
        loadPlayer();
        return snapshot();
    }();
    if (g_managerweapon && g_managergood && g_managerfinghtconfig) {
        g_managergood->initHoldGoods(playerReply());
        g_managerfinghtconfig->setGeneralsData(playerReply()["employInfo"]["heros"]);
    }
    if (!g_managerweapon || !(snapshot() == kBaseline)) loadPlayer();
    if (!(snapshot() == kBaseline)) std::abort(); // the player every input starts from
    if (data[0] & 0x80) return equipment(data[0] & 3, body);
    if (data[0] & 0x40) return growth(data[0] & 3, body);
    auto list = GeneralsList::create();
    engine::Director::getInstance().replaceScene(list->getScene());
    frames(2);
    if (op == 2 || op == 3) list->GuardInfo();

    const Snapshot before = snapshot();
    const int summoned = op == 0 ? 102 : 105;
    g_sent.clear();
    switch (op) {
    case 0:
    case 1:
        for (const auto& hero : *g_managerweapon->getAllPlayerNoHeroList(0))
            if (hero->getId() == summoned) list->summonLayer(hero, nullptr, 0);
        break;
    case 2:
        g_managerfinghtconfig->sendGeneralsData(104, true, [list] { list->GuardInfo(); });
        break;
    default:
        g_managerfinghtconfig->sendGeneralsData(101, false, [list] { list->GuardInfo(); });
        break;
    }
    if (g_sent.size() != 1) std::abort(); // each asks the server once

    handleHttpCompletion(g_sent.front(), engine::HttpResponse{true, 200, body, ""});
    // The light, the burst, the card, its confirmation and the rebuilt tab.
    frames(15);
    tapIfShown("sure");
    frames(3);

    // What the reply should have left alone: anything the server did not accept, and a summon without its record.
    std::optional<engine::Json> reply = engine::parseJson(body);
    const bool object = reply && reply->is_object();
    const engine::Json* status = object ? jsonMember(*reply, "status") : nullptr;
    const bool accepted = object && (!status || (status->is_number() && status->get<double>() == 200.0));
    const engine::Json* hero = accepted ? jsonMember(*reply, "hero") : nullptr;
    const bool usable = hero && hero->is_object() && initJsonField<int>(*hero, "heroid", -1) == summoned;
    const bool unchanged = op <= 1 ? !usable : !accepted;
    // A reply that is no object, or the codes of a login elsewhere, log out: the managers are gone then.
    if (unchanged && g_managerweapon && !(snapshot() == before)) std::abort();

    list.reset();
    g_sent.clear();
    // The toasts go and a forced logout's title comes, so that nothing piles up between inputs.
    frames(3, 1.1f);
    return 0;
}
