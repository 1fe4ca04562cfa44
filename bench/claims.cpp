// Building the claim screens, as the switch frame builds them: the mailbox over
// 100 mails (a third with goods, a third with currency, a third plain, half of
// them unread: icons, hopping letters and the counter included), and the daily
// task screen over 20 rows (meals, finished and unfinished tasks, one to five
// rewards each). Each iteration builds the whole screen with its bars and lets
// it go. Target: each under 4 ms, a quarter of the 16.7 ms frame.
#include <benchmark/benchmark.h>

#include "GameGlobal.h"
#include "GameMain.h"
#include "UserData.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerMail.h"
#include "manager/ManagerTask.h"
#include "manager/ManagerUserData.h"
#include "support/TestGame.h"
#include "ui/dailytask/DailyTask.h"
#include "ui/email/Email.h"

namespace {

using engine::Json;
using velmora::test::TestGame;
using velmora::test::TestGameOptions;

Json hundredMails() {
    Json mails = Json::array();
    for (int id = 1; id <= 100; ++id) {
        Json m{{"id", id},
               {"status", id % 2},
               {"sendtime", "2026-" + std::to_string(1 + id % 12) + "-" + std::to_string(1 + id % 28) + " 10:" +
                                std::to_string(id % 60) + ":00"},
               {"title", "邮件标题"},
               {"sender", "运营团队"},
               {"icon", "mail"},
               {"content", "正文"},
               {"gold", id % 3 == 1 ? 100 : 0},
               {"money", id % 3 == 1 ? 10 : 0}};
        if (id % 3 == 0) m["prop"] = {{{"id", 60001}, {"num", 2}}, {{"id", 60002}, {"num", 1}}};
        mails.push_back(m);
    }
    return {{"emailInfo", mails}};
}

Json twentyTasks() {
    Json section{{"uptime", 86000}};
    for (int id = 1; id <= 20; ++id) {
        const int kind = id <= 4 ? 1 : 2 + id % 8;
        Json reward{{"gold", 100}};
        if (id % 2) reward["exp"] = 20;
        if (id % 3) reward["money"] = 5;
        if (id % 4) reward["prop"] = {{{"id", 60001}, {"num", 2}}};
        if (id % 5 == 0) reward["stamina"] = 10;
        Json t{{"id", id},        {"type", kind},          {"conditions", {{"min_level", 1}}},
               {"title", "任务"}, {"desc", "说明"},        {"icon", "task_battle"},
               {"sum", 5},        {"processing", id % 6},  {"reward", reward}};
        if (id % 3 == 0) t["status"] = 1;
        if (kind == 1) t["time"] = {{"startTime", id % 2 ? 0 : 3600}, {"effectiveTime", 100000}};
        section["task_" + std::to_string(id)] = t;
    }
    return {{"taskInfo", section}};
}

struct Screens {
    Screens() : game(TestGameOptions{.startServer = false}) {
        ManagerGood::getInstance();
        ManagerUserData::getInstance();
        ManagerMail::getInstance().initData(hundredMails());
        ManagerTask::getInstance().initData(twentyTasks());
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE);
        game.frames(1);
    }
    ~Screens() {
        ManagerMail::clear();
        ManagerTask::clear();
        ManagerGood::clear();
        ManagerUserData::clear();
    }
    TestGame game;
};

void BM_MailboxOf100(benchmark::State& state) {
    Screens screens;
    for (auto _ : state) {
        auto mailbox = Email::create();
        benchmark::DoNotOptimize(mailbox->getScene());
    }
    state.counters["mails"] = double(g_managermail->getMailList().size());
}
BENCHMARK(BM_MailboxOf100)->Unit(benchmark::kMillisecond);

void BM_DailyTasksOf20(benchmark::State& state) {
    Screens screens;
    for (auto _ : state) {
        auto tasks = DailyTask::create();
        benchmark::DoNotOptimize(tasks->getScene());
    }
    state.counters["rows"] = double(g_managertask->getDisplyBasetask().size());
}
BENCHMARK(BM_DailyTasksOf20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
