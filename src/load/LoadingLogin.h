#pragma once
// The login loading screen: runs the login's load steps a few frames apart
// behind a progress bar and rotating tips, then opens the scene it was given
// (the home page) or lets the tutorial continue.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/ui/Text.h"
#include "load/LoadStepList.h"

class LoadingLogin : public std::enable_shared_from_this<LoadingLogin> {
public:
    // One object per login attempt; nothing shows before init.
    static std::shared_ptr<LoadingLogin> create();

    // Stops the music and puts the loading layout on the running scene, its bar at 0 %.
    void init(int sceneId);
    // Runs the steps, one every eleven frames, while the bar follows; hands over once the bar has passed 100 %.
    void load(LoadStepList steps);
    // Takes the layer away (a failed login); nothing before init.
    void close();

    // Shuffles the eight tips with the generator seeded from the clock's second, showing each as it is placed:
    // the label ends with the first. Two calls within one second show the same tip.
    static void setTip(engine::ui::Text* label);
    static const std::vector<std::string>& loadingTips();

    // What the screen has got to: the number of the next step to run (from 1), the percent shown,
    // the frames run, and whether it has handed over.
    std::size_t getStepIndex() const { return n_step_index; }
    int getShownPercent() const { return n_show_percent; }
    int getFrameCount() const { return n_frames; }
    bool hasHandedOver() const { return b_handed_over; }
    // A logout ended the login this screen loads: its steps stopped, and it will hand over to nothing.
    bool hasStopped() const { return b_stopped; }
    engine::NodePtr getLayer() const { return layer_.lock(); }

    // Frames between two steps, and the step of the percent shown per frame.
    static constexpr int kFramesBetweenSteps = 11;
    static constexpr float kTipInterval = 6.0f;

private:
    LoadingLogin() = default;
    void update();
    void handOver();
    // The screen belongs to the login session it was started in; once that has ended (a forced
    // logout) nothing more is built and nothing is handed over. True when it stopped.
    bool stopIfSessionEnded();

    std::weak_ptr<engine::Node> layer_;
    int n_scene_id = 0;
    LoadStepList t_steps;
    std::size_t n_step_index = 1;
    int n_frame_counter = 0;
    int n_text_counter = 0;
    int n_show_percent = 0;
    int n_frames = 0;
    std::string s_loading_text;
    bool b_handed_over = false;
    bool b_stopped = false;
    std::uint64_t n_session = 0;
};

inline constexpr const char* kLoadingText = "正在加载游戏资源，请稍后";
