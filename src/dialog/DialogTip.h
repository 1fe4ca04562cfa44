#pragma once
// The toast: a short text in a box over the running scene that goes by itself.
// Every show clones the template; toasts shown in a row stand at one place, the
// later on top, each leaving after its own time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/ui/Widget.h"

class DialogTip {
public:
    static std::unique_ptr<DialogTip> create();
    // The instance lives for the run; nothing to drop at a logout.
    void clear();
    // Shows the text for 1 s. touchFlag false lets touches through to the screen beneath.
    void setShow(const std::string& text, bool touchFlag = true);
    // Shows the text for 2 s, then calls fn.
    void setShowCallBack(const std::string& text, std::function<void()> fn);

    // The texts of the toasts standing on the running scene, oldest first.
    static std::vector<std::string> shownTexts();

private:
    DialogTip() = default;
    void init();
    engine::ui::WidgetPtr makeToast(const std::string& text);

    engine::ui::WidgetPtr widget_tip_box;
    std::weak_ptr<engine::Scene> scene;
};

extern std::unique_ptr<DialogTip> g_dialogtip;
