#pragma once
// The heartbeat: one request a minute whose reply refreshes mail, daily tasks
// and the cash cow. It is also the way the server logs a player out (a login
// elsewhere, a restart): a refused beat goes to the error-code tip.
#include <memory>

class ManagerHeartBeat {
public:
    ManagerHeartBeat() = default;
    virtual ~ManagerHeartBeat() = default;

    // The instance in g_managerheartbeat, made on first use (not started).
    static ManagerHeartBeat& getInstance();
    // Forgets it; the global goes with it.
    static void clear();

    // Plans the first beat a minute from now.
    void init();
    // Called every frame by the global tick: sends the beat when it is due. The next one is planned
    // when a beat is sent, not when its reply comes, so a slow reply never delays it.
    virtual void update();

    // The wall-clock second of the next beat; 0 before init.
    long long getNextBeatTime() const { return n_next_beat_time; }

    static constexpr long long kBeatInterval = 60;

private:
    long long n_next_beat_time = 0;
};

// Made by the last login load step, dropped by the logout clean-up.
extern std::unique_ptr<ManagerHeartBeat> g_managerheartbeat;
