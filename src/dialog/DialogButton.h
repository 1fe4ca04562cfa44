#pragma once
// The confirm dialog: a text with a cancel and an OK button over the running
// scene. Every show clones the template; several dialogs may stand at once and
// the newest is the one the pop-up queries answer for.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Scene.h"
#include "engine/ui/Widget.h"
#include "util/Popup.h"

class DialogButton : public Popup {
public:
    static std::unique_ptr<DialogButton> create();
    // The instance lives for the run; nothing to drop at a logout.
    void clear();
    // Both buttons only close the dialog. size "big" puts the text in the large label.
    void setShow(const std::string& text, const std::string& size = "");
    // onCancel runs when cancel is released, before the dialog is taken down; onOk when OK is, after the
    // removal has been asked for (the dialog still stands while either runs). remaining 0 dims OK, which
    // still works: onOk is then expected to say why nothing happens.
    void setShowCallBack(const std::string& text, std::function<void()> onOk, std::function<void()> onCancel = nullptr,
                         const std::string& size = "", std::optional<long long> remaining = std::nullopt);

    // The dialog shown last (nullptr once it has gone).
    engine::ui::WidgetPtr getWidget() override;
    std::string getPanelName() override;
    // Makes the box of the dialog on screen take touches, so that a tap on it does not close the dialog.
    std::string getClosePanelName() override;

private:
    DialogButton() = default;
    void init();
    void show(const std::string& text, std::function<void()> onOk, std::function<void()> onCancel,
              const std::string& size, std::optional<long long> remaining);

    engine::ui::WidgetPtr widget_tip_box;
    std::weak_ptr<engine::ui::Widget> widget_tip;
    std::weak_ptr<engine::Scene> scene;
};

extern std::unique_ptr<DialogButton> g_dialogbutton;
