#pragma once
// The battle loading screen: covers a new battle scene with a door opening, a
// looping loading animation, a heading and one of eight tips, and runs the
// battle's set-up steps, one a frame. From init until the last step has run it
// holds g_load_update_pause, so the global tick and every battle update wait;
// the flag is lowered whenever the loading layer leaves its scene, finished or
// not, so a scene replaced during its set-up never stops the tick for good.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"

// One set-up step: the operation with its arguments bound.
struct FightLoadStep {
    std::string name; // for the log
    std::function<void()> operation;
};
using FightLoadSteps = std::vector<FightLoadStep>;

class LoadingFight : public std::enable_shared_from_this<LoadingFight> {
public:
    static constexpr int kLoadingTag = 1;
    static constexpr int kDoorTag = 2;
    static constexpr int kLayerZOrder = 1000000000;
    static constexpr int kTextZOrder = 1000;
    static constexpr const char* kHeading = "温馨提示：";
    static constexpr const char* kTipName = "content";
    static constexpr const char* kLayerName = "loading_fight_layer";

    // A new screen with no layer; the flag is unchanged.
    static std::shared_ptr<LoadingFight> create();

    // Raises the flag, stops the music and covers the scene (door opening, loading animation).
    void init(engine::Scene* scene);
    // Shows the heading and a tip and runs the steps, one a frame from the second frame.
    void load(FightLoadSteps steps);
    // Takes the layer away on the next frame; nothing before init.
    void close();
    // Ends the set-up now, as after the last step: no step runs any more and the flag is lowered.
    // A step that finds it cannot run (its manager gone, the start refused) calls it.
    void finishNow();

    // Picks a tip (a shuffle seeded by the clock's second) and writes it into the label.
    static void setTip(engine::ui::Text* label);
    static const std::vector<std::string>& loadingTips();

    engine::NodePtr getLayer() const { return layer_.lock(); }
    // The number of the next step (from 1), and whether the screen has finished.
    std::size_t getStepIndex() const { return n_step_index; }
    bool isFinished() const { return b_finished; }
    // The label's text, "" before load.
    std::string getTip() const;

private:
    LoadingFight() = default;
    void update();
    void finish();
    void raisePause();
    void lowerPause();

    std::weak_ptr<engine::Node> layer_;
    std::weak_ptr<engine::ui::Text> tipLabel_;
    FightLoadSteps t_steps;
    std::size_t n_step_index = 1;
    int n_frame_counter = 0;
    bool b_finished = false;
    // Which raise of the flag this screen made; only that one may lower it.
    std::uint64_t n_pause_owner = 0;
};
