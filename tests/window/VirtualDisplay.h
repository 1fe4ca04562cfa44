#pragma once
#include <string>
#include <sys/types.h>

// An X display for the window tests: the one in DISPLAY when set, else an Xvfb
// of this process. Xvfb picks a free display number itself and reports it once
// it takes connections (-displayfd), so parallel suites never race for a number
// and a slow start on a loaded machine is waited out rather than guessed at.
//
// One display serves the whole test process: shared() starts it on first use
// and stops it when the process ends.
class VirtualDisplay {
public:
    enum class Result { Ready, NoXvfb, Failed };

    // The process's display, started on the first call; later calls give the first call's result.
    static VirtualDisplay& shared();

    Result start(std::string* why);
    Result result() const { return result_; }
    const std::string& why() const { return why_; }
    void stop();
    ~VirtualDisplay() { stop(); }

    // How long Xvfb may take to report ready: a hang guard, far above any start seen.
    static constexpr int kReadySeconds = 90;

private:
    pid_t pid_ = -1;
    bool started_ = false;
    Result result_ = Result::Failed;
    std::string why_;
};
