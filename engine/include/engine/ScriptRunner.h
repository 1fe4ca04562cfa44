#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Types.h"

namespace engine {

class Director;
class Node;

// Plays a plain-text script against the running client, one command a line,
// between frames: frames, wait, tap, press/release, drag, touch, type, clear,
// key back, expect-visible, expect-text, expect-toast, expect-scene, screenshot,
// quit; the game registers more.
// Touches go in through the back end's input path, so they are hit-tested like
// a finger: a node covering the one named takes the tap.
//
// The first failed command prints "<source>:<line>: <what was expected>, <what was found>"
// and ends the run with status 1.
class ScriptRunner {
public:
    // The text a node shows, or nullopt when this accessor does not know the node's kind.
    using TextAccessor = std::function<std::optional<std::string>(Node*)>;
    // Puts text into a node as if typed; false when the node does not take text.
    using TextInput = std::function<bool(Node*, const std::string&)>;
    // Empties a node's text as if erased key by key; false when the node does not take text.
    using TextClear = std::function<bool(Node*)>;
    // A command: args is the rest of the line. On failure, return false and set failure
    // to "<what was expected>, <what was found>"; the runner adds the place.
    using Command = std::function<bool(ScriptRunner& runner, const std::string& args, std::string& failure)>;
    // Runs one frame; false stops the run (the window closed, a frame limit was reached).
    using FrameStepper = std::function<bool(float dt)>;

    ScriptRunner(Director& director, float frameDelta);

    bool runFile(const std::string& path);
    // A press held at the end of a run stays held for the next one.
    bool runText(const std::string& text, const std::string& sourceName = "script");
    // 0 after a run that passed, quit, or was stopped by the stepper; 1 after a failure.
    int exitStatus() const { return status_; }
    const std::string& lastError() const { return lastError_; }
    // Whether the last run ended at a quit command.
    bool quitRequested() const { return quit_; }

    // Asked first; the built-in reader of engine::Label answers when this gives nullopt.
    void setTextAccessor(TextAccessor accessor) { textAccessor_ = std::move(accessor); }
    void setTextInput(TextInput input) { textInput_ = std::move(input); }
    void setTextClear(TextClear clear) { textClear_ = std::move(clear); }
    // Adds a command, or replaces one of the same name (built-ins included).
    void registerCommand(const std::string& name, Command handler);
    // Where failure lines go (engine::logLine by default).
    void setOutput(std::function<void(std::string_view)> out) { output_ = std::move(out); }
    // Replaces the default stepper (Director::mainLoop, stopping when the director should quit).
    void setFrameStepper(FrameStepper stepper) { stepper_ = std::move(stepper); }

    // For commands: run frames; false once the stepper has stopped the run.
    bool runFrames(int count);
    Director& director() { return director_; }
    float frameDelta() const { return dt_; }
    // The text of a node through the accessors; nullopt when it has none.
    std::optional<std::string> textOf(Node* node) const;
    // The topmost (last drawn) node of the running scene with this name that is visible
    // in the tree, and accepts touches when touchable is set.
    Node* findTopmost(const std::string& name, bool touchable) const;

private:
    bool execute(const std::string& command, const std::string& args, std::string& failure);
    bool touchAt(Vec2 p);
    bool cmdFrames(const std::string& args, std::string& failure);
    bool cmdWait(const std::string& args, std::string& failure);
    bool cmdTap(const std::string& args, std::string& failure);
    bool cmdPress(const std::string& args, std::string& failure);
    bool cmdRelease(const std::string& args, std::string& failure);
    bool cmdDrag(const std::string& args, std::string& failure);
    bool cmdTouch(const std::string& args, std::string& failure);
    bool cmdType(const std::string& args, std::string& failure);
    bool cmdClear(const std::string& args, std::string& failure);
    bool cmdKey(const std::string& args, std::string& failure);
    bool cmdExpectVisible(const std::string& args, std::string& failure);
    bool cmdExpectText(const std::string& args, std::string& failure);
    bool cmdScreenshot(const std::string& args, std::string& failure);
    Node* needTouchable(const std::string& command, const std::string& name, std::string& failure) const;

    Director& director_;
    float dt_;
    int status_ = 0;
    std::string lastError_;
    bool quit_ = false;
    bool stopped_ = false;
    std::optional<Vec2> pressedAt_;
    TextAccessor textAccessor_;
    TextInput textInput_;
    TextClear textClear_;
    std::map<std::string, Command, std::less<>> commands_;
    std::function<void(std::string_view)> output_;
    FrameStepper stepper_;
};

} // namespace engine
