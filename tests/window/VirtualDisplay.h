#pragma once
#include <string>
#include <sys/types.h>

// An X display for the window tests: the one in DISPLAY when set, else an Xvfb
// started on a free display number and stopped again by stop().
class VirtualDisplay {
public:
    enum class Result { Ready, NoXvfb, Failed };
    Result start(std::string* why);
    void stop();
    ~VirtualDisplay() { stop(); }

private:
    pid_t pid_ = -1;
};
