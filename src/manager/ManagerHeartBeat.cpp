/*
 * Polls the server on a wall-clock timer and passes an accepted reply to the mail, task and cash
 * cow managers. init plans the first beat; update compares the planned second with the clock and
 * sends once it is reached. Until init has run, the planned second is 0 and update does nothing.
 */
#include "manager/ManagerHeartBeat.h"

#include "engine/Clock.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerMail.h"
#include "manager/ManagerMidasTouch.h"
#include "manager/ManagerTask.h"
#include "util/ValueFunctions.h"

std::unique_ptr<ManagerHeartBeat> g_managerheartbeat;

ManagerHeartBeat& ManagerHeartBeat::getInstance() {
    if (!g_managerheartbeat) g_managerheartbeat = std::make_unique<ManagerHeartBeat>();
    return *g_managerheartbeat;
}

void ManagerHeartBeat::clear() {
    g_managerheartbeat.reset();
}

void ManagerHeartBeat::init() {
    n_next_beat_time = engine::clock().wallSeconds() + kBeatInterval;
}

void ManagerHeartBeat::update() {
    const long long now = engine::clock().wallSeconds();
    if (n_next_beat_time == 0 || now < n_next_beat_time) return;
    // Counted from now, not from the missed due time, so a long stall gives one beat and no burst:
    // due at 100 but reached at 250, the next is 310.
    n_next_beat_time = now + kBeatInterval;
    // The reply reaches the managers through their globals: whatever a logout dropped is not there.
    sendHttpJson(g_enum_http_api_id::HEAR_BAAT, nullptr, [](bool ok, const Json& reply) {
        if (!ok) {
            setHttpTip(jsonMember(reply, "msg"));
            return;
        }
        if (g_managermail) g_managermail->initData(reply);
        if (g_managertask) g_managertask->initData(reply);
        if (g_managermidastouch) g_managermidastouch->initData(reply);
    });
}
