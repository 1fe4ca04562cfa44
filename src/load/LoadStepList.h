#pragma once
// A list of load steps: each a function and its argument, run in order a few
// frames apart by a loading screen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"

struct LoadStep {
    std::string name; // the function's name, for the log
    std::function<void(const engine::Json& argument)> function;
    // What the function is called with; null for a step that takes nothing (it then gets JSON null).
    std::shared_ptr<const engine::Json> argument;

    void run() const;
};

using LoadStepList = std::vector<LoadStep>;
