// Arbitrary "getActivityLDLimitInfo" and activity "getBattleScore" replies into
// the two activity screens (their refresh, their refill, their tiles) and into
// the activity battle list they open (its cards, its play button). Nothing may
// crash and no sanitizer may speak.
//
// Input: one byte (bit 0 the biographies, else the sand battles; bit 1 the debug
// switch; bits 2-4 the weekday the screen opens with; bit 5 opened without data;
// bit 6 the limit reply refused), then the limit reply's text, a zero byte, and
// the score reply's text. A text that is no JSON object stands in the reply's
// fields.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "GameGlobal.h"
#include "GameMain.h"
#include "SceneSequence.h"
#include "UserData.h"
#include "dialog/DialogTip.h"
#include "engine/Backend.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/Helper.h"
#include "http/HttpJson.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerUserData.h"
#include "ui/level/ActivityArea.h"
#include "ui/level/ActivityBattleListData.h"
#include "ui/level/CombatCopyLevel.h"
#include "util/ValueFunctions.h"

namespace {

std::shared_ptr<engine::FakeClock> g_clock;
std::vector<HttpPendingRequest> g_sent;
std::shared_ptr<ActivityArea> g_area;
std::shared_ptr<CombatCopyLevel> g_list;

void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) {
        g_clock->advance(dt);
        engine::Director::getInstance().mainLoop(dt);
    }
}

std::string replyText(std::string text, const char* field, bool accepted) {
    std::optional<engine::Json> parsed = engine::parseJson(text);
    if (parsed && parsed->is_object()) return text;
    const engine::Json value = parsed ? std::move(*parsed) : engine::Json(text);
    engine::Json reply = {{field, value}, {"msg", value}, {"status", accepted ? 200 : 500}};
    return reply.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

// Every request sent so far gets its answer: the fuzzed text for the two activity words, a refusal otherwise.
void answer(const std::string& limit, const std::string& score) {
    std::vector<HttpPendingRequest> sent;
    sent.swap(g_sent);
    for (const HttpPendingRequest& r : sent) {
        const std::string* body = r.word == "getActivityLDLimitInfo" ? &limit
                                  : r.word == "getBattleScore"       ? &score
                                                                     : nullptr;
        handleHttpCompletion(r, engine::HttpResponse{true, 200, body ? *body : R"({"status":500,"msg":5204})", ""});
    }
}

void touch(const engine::ui::WidgetPtr& w) {
    if (!w || !w->isVisibleInTree()) return;
    const engine::Size size = w->getContentSize();
    const engine::Vec2 at = w->convertToWorldSpace({size.width / 2, size.height / 2});
    engine::Backend& backend = engine::Director::getInstance().getBackend();
    backend.injectEvent({engine::InputEvent::Kind::TouchBegan, at, 0, engine::KeyCode::Other});
    frames(1);
    backend.injectEvent({engine::InputEvent::Kind::TouchEnded, at, 0, engine::KeyCode::Other});
    frames(1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::withoutPerInputLeakChecks(argc, argv);
    engine::setLogSink([](std::string_view) {});
    startGame();
    g_clock = std::make_shared<engine::FakeClock>(1'767'225'600.0);
    engine::installClock(g_clock);
    engine::Director::getInstance().setRenderEnabled(false);
    g_dialogtip = DialogTip::create();
    setLoginKeysSource([] { return std::optional<LoginKeys>(LoginKeys{10001, "token"}); });
    setHttpRequestInterceptor([](HttpPendingRequest request, const engine::Json&) { g_sent.push_back(request); });
    ManagerGood::getInstance();
    ManagerUserData::getInstance();
    for (int id : {g_enum_scene_id::FORBIDDEN_AREA, g_enum_scene_id::BIOGRAPHIES_SCENE})
        registerSceneFactory(id, [id](const SceneValue& v) {
            ScreenResult r = id == g_enum_scene_id::FORBIDDEN_AREA ? ForbiddenArea::makeScreen(v)
                                                                   : Biographies::makeScreen(v);
            g_area = std::static_pointer_cast<ActivityArea>(r.screen);
            return r;
        });
    registerSceneFactory(g_enum_scene_id::COMBAT_COPY_LEVEL, [](const SceneValue& v) {
        ScreenResult r = CombatCopyLevel::makeScreen(v);
        g_list = std::static_pointer_cast<CombatCopyLevel>(r.screen);
        return r;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool sand = !(data[0] & 1);
    isDebug = data[0] & 2;
    const int week = (data[0] >> 2) & 7;
    const bool bare = data[0] & 32;
    const bool limitAccepted = !(data[0] & 64);
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t cut = rest.find('\0');
    const std::string limit = replyText(rest.substr(0, cut), "time", limitAccepted);
    const std::string score =
        replyText(cut == std::string::npos ? std::string() : rest.substr(cut + 1), "BattleScore", true);
    UserData::getInstance().setUserLevel(20 + week * 5);
    UserData::getInstance().setUserStamina(week * 3);

    // The screen as the strip opens it, due for a refresh at once.
    SceneValue value;
    if (!bare) {
        auto d = std::make_shared<ActivitySceneData>();
        d->mode = sand ? 1 : 2;
        d->limitCountNum = sand ? 2 : 5;
        d->limit = ActivityLimitInfo::fromJson({{"week", week}, {"openTime", 0}}, g_clock->wallSeconds());
        value = SceneValue(d);
    }
    g_area.reset();
    GameGlobal::getInstance().setCurrentScene(sand ? g_enum_scene_id::FORBIDDEN_AREA
                                                   : g_enum_scene_id::BIOGRAPHIES_SCENE,
                                              value);
    frames(2);
    answer(limit, score);
    frames(2);
    // A second refresh (openTime 0, or after a refusal's back-off) over the refilled tiles.
    g_clock->advance(11);
    frames(2);
    answer(limit, score);
    frames(20);
    if (g_area) {
        const std::shared_ptr<ActivityArea> area = g_area;
        for (size_t i = 0; i < area->tiles().size(); ++i) {
            if (engine::Director::getInstance().getRunningScene() != area->getScene().get()) break;
            touch(area->tileWidget(i));
            answer(limit, score);
            frames(3);
        }
    }
    // Whatever list a tile opened, and the list of each activity with the fuzzed results.
    for (int activity : {101, 103, 202}) {
        auto list = std::make_shared<ActivityBattleListData>();
        list->id = activity;
        list->useNum = week % 3;
        list->useCountNum = 2;
        if (std::optional<engine::Json> parsed = engine::parseJson(score)) list->starInfo = *parsed;
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::COMBAT_COPY_LEVEL, SceneValue(list));
        frames(15);
        if (g_list && g_list->cardCount() > 0)
            touch(engine::ui::Helper::seekWidgetByName(g_list->cardWidget(0), "play_button"));
        answer(limit, score);
        frames(3);
    }
    g_area.reset();
    g_list.reset();
    g_sent.clear();
    SceneSequence::clear();
    // The toasts go, so that nothing piles up between inputs.
    frames(3, 1.1f);
    return 0;
}
