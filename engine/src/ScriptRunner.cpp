/*
 * Plays a text script, one command per line, against the running game, acting as the user and
 * checking what is shown. runText() trims each line, splits off the command word and calls the
 * handler stored in commands_; the first failure ends the script with a message naming source and
 * line. Input handlers inject touches or keys into the backend and then run frames through
 * stepper_, so the game can react before the next line. When the stepper reports the end, stopped_
 * is set and the script finishes without an error.
 */
#include "engine/ScriptRunner.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Carriage returns are removed too, so scripts with Windows line endings read the same. A blank
// line gives an empty string.
std::string trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// Splits off the first word; the rest keeps its inner spacing.
std::pair<std::string, std::string> firstWord(const std::string& s) {
    // Expects trimmed input, since a leading blank would give an empty first word. Handlers that
    // take a name and a text call this again on their arguments.
    size_t sp = s.find_first_of(" \t");
    if (sp == std::string::npos) return {s, {}};
    return {s.substr(0, sp), trim(std::string_view(s).substr(sp))};
}

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

std::optional<long> parseInt(const std::string& s) {
    long v = 0;
    // The whole string must be used up, so "12x" is refused, as is an empty string.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<float> parseNumber(const std::string& s) {
    // Without this check an empty string would pass as 0, because strtod stops at its start, which
    // is also its end.
    if (s.empty()) return std::nullopt;
    // strtod sets errno on a range error but does not clear it otherwise, so an old value would
    // look like a failure.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // strtod also reads "inf" and "nan"; isfinite() turns those away.
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return float(v);
}

std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

// Why no node fits: none of that name at all, or only hidden or untouchable ones.
std::string whyMissing(Node* scene, const std::string& name, bool touchable) {
    bool any = false, visible = false;
    // Walks hidden branches too, which findTopmost() leaves out; that is how the cases are told
    // apart. The scene must not be null, and the callers check that first.
    std::vector<Node*> stack{scene};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->getName() == name) {
            any = true;
            visible = visible || n->isVisibleInTree();
        }
        for (auto& c : n->getChildren())
            stack.push_back(c.get());
    }
    if (!any) return "found none";
    if (touchable && visible) return "found only nodes that take no touches";
    return "found only hidden ones";
}

} // namespace

// A frame delta that is not above zero becomes 1/60. cmdWait() adds it up until the time is
// reached and could not finish with a zero step.
ScriptRunner::ScriptRunner(Director& director, float frameDelta)
    : director_(director), dt_(frameDelta > 0 ? frameDelta : 1.0f / 60) {
    output_ = [](std::string_view line) { logLine(line); };
    // The default step runs one pass of the main loop. False means the game wants to quit, which
    // runFrames() turns into stopped_.
    stepper_ = [this](float dt) {
        director_.mainLoop(dt);
        return !director_.shouldQuit();
    };
    // Adapts a member function to the Command signature; it is called on the runner passed in, so
    // nothing has to be captured but the function.
    auto bind = [](bool (ScriptRunner::*fn)(const std::string&, std::string&)) {
        return [fn](ScriptRunner& r, const std::string& args, std::string& failure) { return (r.*fn)(args, failure); };
    };
    commands_["frames"] = bind(&ScriptRunner::cmdFrames);
    commands_["wait"] = bind(&ScriptRunner::cmdWait);
    commands_["tap"] = bind(&ScriptRunner::cmdTap);
    commands_["press"] = bind(&ScriptRunner::cmdPress);
    commands_["release"] = bind(&ScriptRunner::cmdRelease);
    commands_["drag"] = bind(&ScriptRunner::cmdDrag);
    commands_["touch"] = bind(&ScriptRunner::cmdTouch);
    commands_["type"] = bind(&ScriptRunner::cmdType);
    commands_["clear"] = bind(&ScriptRunner::cmdClear);
    commands_["key"] = bind(&ScriptRunner::cmdKey);
    commands_["expect-visible"] = bind(&ScriptRunner::cmdExpectVisible);
    commands_["expect-text"] = bind(&ScriptRunner::cmdExpectText);
    commands_["screenshot"] = bind(&ScriptRunner::cmdScreenshot);
    commands_["quit"] = [](ScriptRunner& r, const std::string&, std::string&) {
        r.quit_ = true;
        return true;
    };
    // The game registers these once its services exist.
    commands_["expect-toast"] = [](ScriptRunner&, const std::string&, std::string& failure) {
        failure = "expect-toast: no toast service in this build";
        return false;
    };
    commands_["expect-scene"] = [](ScriptRunner&, const std::string&, std::string& failure) {
        failure = "expect-scene: no scene switcher in this build";
        return false;
    };
}

void ScriptRunner::registerCommand(const std::string& name, Command handler) {
    // A name already in use is overwritten, built-in commands included.
    commands_[name] = std::move(handler);
}

bool ScriptRunner::runFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Set here because runText(), which normally resets these fields, is not reached.
        status_ = 1;
        quit_ = false;
        lastError_ = path + ": cannot read the script";
        output_(lastError_);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return runText(ss.str(), path);
}

bool ScriptRunner::runText(const std::string& text, const std::string& sourceName) {
    // Starting afresh lets one runner play several scripts. A press still held is not reset, so a
    // later script can release it.
    status_ = 0;
    lastError_.clear();
    quit_ = false;
    stopped_ = false;
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string raw; std::getline(in, raw);) {
        // Counted before blank lines and comments are skipped, so the number in a message matches
        // the script.
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        auto [command, args] = firstWord(line);
        std::string failure;
        if (!execute(command, args, failure)) {
            status_ = 1;
            lastError_ = sourceName + ":" + std::to_string(lineNo) + ": " + failure;
            output_(lastError_);
            return false;
        }
        // Both a quit command and a stopped game end the script as a success, with status_ still
        // 0.
        if (quit_ || stopped_) break;
    }
    return true;
}

bool ScriptRunner::execute(const std::string& command, const std::string& args, std::string& failure) {
    auto it = commands_.find(command);
    if (it == commands_.end()) {
        failure = "unknown command " + quoted(command);
        return false;
    }
    // Copied: a handler may register commands.
    Command handler = it->second;
    return handler(*this, args, failure);
}

// Ends early with false once the stepper reports the end; a count of 0 runs nothing and gives
// true.
bool ScriptRunner::runFrames(int count) {
    for (int i = 0; i < count; ++i) {
        if (!stepper_(dt_)) {
            stopped_ = true;
            return false;
        }
    }
    return true;
}

// The installed accessor is asked first and may decline by returning nothing; then a Label's own
// string is used. No value means the node shows no text, which differs from an empty text.
std::optional<std::string> ScriptRunner::textOf(Node* node) const {
    if (!node) return std::nullopt;
    if (textAccessor_)
        if (auto t = textAccessor_(node)) return t;
    if (auto* label = dynamic_cast<Label*>(node)) return label->getString();
    return std::nullopt;
}

Node* ScriptRunner::findTopmost(const std::string& name, bool touchable) const {
    Node* scene = director_.getRunningScene();
    if (!scene) return nullptr;
    std::vector<Node*> order;
    // With includeClippedOut set to true, nodes outside a clip are collected as well and the point
    // is not used.
    scene->collectInDrawOrder(order, true, {}); // visible subtrees only
    // What is drawn last lies on top, so walking backwards picks the uppermost of several nodes
    // with the same name.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->getName() == name && (!touchable || (*it)->acceptsTouches())) return *it;
    return nullptr;
}

// On a null result failure is already filled in, so handlers can simply return false.
Node* ScriptRunner::needTouchable(const std::string& command, const std::string& name, std::string& failure) const {
    if (name.empty()) {
        failure = command + ": expected a node name, found nothing";
        return nullptr;
    }
    Node* n = findTopmost(name, true);
    if (!n) {
        Node* scene = director_.getRunningScene();
        failure = command + ": expected a visible touch-enabled node named " + quoted(name) + ", " +
                  (scene ? whyMissing(scene, name, true) : "found no running scene");
    }
    return n;
}

namespace {
Vec2 worldCentre(Node* n) {
    Size cs = n->getContentSize();
    return n->convertToWorldSpace({cs.width / 2, cs.height / 2});
}
InputEvent touchEvent(InputEvent::Kind kind, Vec2 p) {
    return {kind, p, 0, KeyCode::Other};
}
} // namespace

// Began and ended go into separate frames, so the game sees the touch go down before it comes up.
// If the game stops in the first frame, no end event is sent.
bool ScriptRunner::touchAt(Vec2 p) {
    Backend& b = director_.getBackend();
    b.injectEvent(touchEvent(InputEvent::Kind::TouchBegan, p));
    if (!runFrames(1)) return false;
    b.injectEvent(touchEvent(InputEvent::Kind::TouchEnded, p));
    return runFrames(1);
}

bool ScriptRunner::cmdFrames(const std::string& args, std::string& failure) {
    auto n = parseInt(args);
    if (!n || *n < 0) {
        failure = "frames: expected a whole number of frames, found " + quoted(args);
        return false;
    }
    // The result is ignored on purpose: a game that stops is not a failed command, and runText()
    // ends the script through stopped_. The input commands below treat it the same way.
    runFrames(int(*n));
    return true;
}

bool ScriptRunner::cmdWait(const std::string& args, std::string& failure) {
    auto s = parseNumber(args);
    if (!s || *s < 0) {
        failure = "wait: expected seconds (a number >= 0), found " + quoted(args);
        return false;
    }
    // Summed in double so that "wait 1" at 60 fps is exactly 60 frames.
    double elapsed = 0;
    // The time is rounded up to whole frames: at 1/60 a frame, 0.03 seconds takes two, and 0 takes
    // none.
    while (elapsed + 1e-6 < double(*s)) {
        if (!runFrames(1)) break;
        elapsed += double(dt_);
    }
    return true;
}

bool ScriptRunner::cmdTap(const std::string& args, std::string& failure) {
    // The whole rest of the line is the name, so it may contain blanks here, unlike in commands
    // that take further arguments.
    Node* n = needTouchable("tap", args, failure);
    if (!n) return false;
    touchAt(worldCentre(n));
    return true;
}

bool ScriptRunner::cmdPress(const std::string& args, std::string& failure) {
    // Only one press can be held at a time, since pressedAt_ has room for one point.
    if (pressedAt_) {
        failure = "press: expected no press held, found one (release it first)";
        return false;
    }
    Node* n = needTouchable("press", args, failure);
    if (!n) return false;
    Vec2 p = worldCentre(n);
    // The point is kept and not the node, so cmdRelease() lifts at the same place even if the node
    // has moved or gone.
    pressedAt_ = p;
    director_.getBackend().injectEvent(touchEvent(InputEvent::Kind::TouchBegan, p));
    runFrames(1);
    return true;
}

bool ScriptRunner::cmdRelease(const std::string& args, std::string& failure) {
    if (!args.empty()) {
        failure = "release: expected nothing after the command, found " + quoted(args);
        return false;
    }
    if (!pressedAt_) {
        failure = "release: expected a held press, found none";
        return false;
    }
    Vec2 p = *pressedAt_;
    // Cleared before the frame runs, so the next press is accepted whatever happens in it.
    pressedAt_.reset();
    director_.getBackend().injectEvent(touchEvent(InputEvent::Kind::TouchEnded, p));
    runFrames(1);
    return true;
}

bool ScriptRunner::cmdDrag(const std::string& args, std::string& failure) {
    auto w = words(args);
    // The count is tested first because w[1] and w[2] exist only with enough words; a wrong count
    // and a bad number end in the same message.
    std::optional<float> x = w.size() == 3 ? parseNumber(w[1]) : std::nullopt;
    std::optional<float> y = w.size() == 3 ? parseNumber(w[2]) : std::nullopt;
    if (!x || !y) {
        failure = "drag: expected NAME X Y, found " + quoted(args);
        return false;
    }
    Node* n = needTouchable("drag", w[0], failure);
    if (!n) return false;
    Backend& b = director_.getBackend();
    Vec2 from = worldCentre(n), to{*x, *y};
    b.injectEvent(touchEvent(InputEvent::Kind::TouchBegan, from));
    if (!runFrames(1)) return true;
    // A few steps, one a frame, as a finger would move.
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps; ++i) {
        float f = float(i) / kSteps;
        // From x 0 to 100 the moves go to 25, 50, 75 and 100, so the finger is already at the goal
        // when the touch ends there.
        b.injectEvent(touchEvent(InputEvent::Kind::TouchMoved, from + (to - from) * f));
        if (!runFrames(1)) return true;
    }
    b.injectEvent(touchEvent(InputEvent::Kind::TouchEnded, to));
    runFrames(1);
    return true;
}

bool ScriptRunner::cmdTouch(const std::string& args, std::string& failure) {
    auto w = words(args);
    std::optional<float> x = w.size() == 2 ? parseNumber(w[0]) : std::nullopt;
    std::optional<float> y = w.size() == 2 ? parseNumber(w[1]) : std::nullopt;
    if (!x || !y) {
        failure = "touch: expected X Y, found " + quoted(args);
        return false;
    }
    // The coordinates are used as given, without asking whether a node lies there.
    touchAt({*x, *y});
    return true;
}

bool ScriptRunner::cmdType(const std::string& args, std::string& failure) {
    // The text keeps its inner spacing, and with nothing after the name an empty text is passed
    // on.
    auto [name, text] = firstWord(args);
    Node* n = needTouchable("type", name, failure);
    if (!n) return false;
    if (!textInput_) {
        failure = "type: expected a text field named " + quoted(name) + ", found no text fields in this build";
        return false;
    }
    // The installed hook decides whether the node is a text field; on false the message describes
    // what was found instead.
    if (!textInput_(n, text)) {
        failure = "type: expected a text field named " + quoted(name) + ", found " + n->describe();
        return false;
    }
    runFrames(1);
    return true;
}

bool ScriptRunner::cmdClear(const std::string& args, std::string& failure) {
    Node* n = needTouchable("clear", args, failure);
    if (!n) return false;
    // The hook is tested before it is called, and the message tests it again to tell a wrong kind
    // of node from a build without text fields.
    if (!textClear_ || !textClear_(n)) {
        failure = "clear: expected a text field named " + quoted(args) + ", found " +
                  (textClear_ ? n->describe() : std::string("no text fields in this build"));
        return false;
    }
    runFrames(1);
    return true;
}

bool ScriptRunner::cmdKey(const std::string& args, std::string& failure) {
    if (args != "back") {
        failure = "key: expected 'back', found " + quoted(args);
        return false;
    }
    director_.getBackend().injectEvent({InputEvent::Kind::KeyReleased, {}, 0, KeyCode::Back});
    runFrames(1);
    return true;
}

bool ScriptRunner::cmdExpectVisible(const std::string& args, std::string& failure) {
    if (args.empty()) {
        failure = "expect-visible: expected a node name, found nothing";
        return false;
    }
    // The node need not take touches, and visible means that neither it nor an ancestor is hidden;
    // being outside a clip does not count against it.
    if (findTopmost(args, false)) return true;
    Node* scene = director_.getRunningScene();
    failure = "expect-visible: expected a visible node named " + quoted(args) + ", " +
              (scene ? whyMissing(scene, args, false) : "found no running scene");
    return false;
}

bool ScriptRunner::cmdExpectText(const std::string& args, std::string& failure) {
    // All that follows the name is the expected text, so a line with only a name expects an empty
    // one.
    auto [name, expected] = firstWord(args);
    if (name.empty()) {
        failure = "expect-text: expected NAME TEXT, found nothing";
        return false;
    }
    Node* n = findTopmost(name, false);
    if (!n) {
        Node* scene = director_.getRunningScene();
        failure = "expect-text: expected a visible node named " + quoted(name) + ", " +
                  (scene ? whyMissing(scene, name, false) : "found no running scene");
        return false;
    }
    auto text = textOf(n);
    if (!text) {
        failure = "expect-text: expected " + quoted(name) + " to show text, found " + n->describe() + " with none";
        return false;
    }
    // The comparison is exact, including case and inner spacing. The line was trimmed, so an
    // expected text cannot end in a blank.
    if (*text != expected) {
        failure = "expect-text: expected " + quoted(name) + " to show \"" + expected + "\", found \"" + *text + "\"";
        return false;
    }
    return true;
}

bool ScriptRunner::cmdScreenshot(const std::string& args, std::string& failure) {
    if (args.empty()) {
        failure = "screenshot: expected a file name, found nothing";
        return false;
    }
    std::string error;
    // The backend's own error text goes into the failure message; it is used only when the call
    // returns false.
    if (!director_.getBackend().screenshot(args, &error)) {
        failure = "screenshot: expected " + args + " written, found: " + error;
        return false;
    }
    return true;
}

} // namespace engine
