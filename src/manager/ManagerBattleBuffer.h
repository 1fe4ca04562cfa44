#pragma once
// The battle buff engine. The login load makes it; each battle initialises it
// at its start. Only its making stands here so far; the buffs come with the
// battle's skill system.
#include <memory>

class ManagerBattleBuffer {
public:
    ManagerBattleBuffer() = default;
    virtual ~ManagerBattleBuffer() = default;

    // The instance in g_managerbattlebuffer, made on first use without initialising it.
    static ManagerBattleBuffer& getInstance();
};

// A logout keeps it.
extern std::unique_ptr<ManagerBattleBuffer> g_managerbattlebuffer;
