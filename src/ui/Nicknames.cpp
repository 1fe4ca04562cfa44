/*
 * Lets the player type a nickname or ask the server for one, then passes it to a callback. s_name
 * holds the current choice: field events and setName both write it, and the confirm button reads
 * it. The layer owns the pop-up object through a hidden child node, while the object holds its
 * layer only weakly, so removing the layer ends both.
 */
#include "ui/Nicknames.h"

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "dialog/DialogTip.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextField.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "sound/Sound.h"
#include "util/ValueFunctions.h"

namespace {

using engine::ui::findWidget;
using engine::ui::TextField;
using engine::ui::Widget;

constexpr const char* kFile = "confirm_the_nickname_1.json";
constexpr engine::Color4B kIdleText{43, 28, 28, 255};
constexpr engine::Color4B kFocusedText{255, 255, 255, 255};

void playUiEffect() {
    if (g_sound) g_sound->playEffect("ui");
}

// Keeps the pop-up's object for as long as its layer is up: the layer's removal (with cleanup) lets it go.
class PopupHolder : public engine::Node {
public:
    // The node is there only for ownership, so it stays invisible. It takes any shared object
    // because it never uses it.
    explicit PopupHolder(std::shared_ptr<void> object) : object_(std::move(object)) {
        setName("nicknames_holder");
        setVisible(false);
    }
    // Letting go here, not just in the destructor, frees the pop-up at removal even if something
    // still holds the node.
    void cleanup() override {
        engine::Node::cleanup();
        object_.reset();
    }

private:
    std::shared_ptr<void> object_;
};

} // namespace

std::shared_ptr<Nicknames> Nicknames::create() {
    return std::shared_ptr<Nicknames>(new Nicknames());
}

// Returns null if the layout does not load. Otherwise the caller must add the layer to a scene, as
// that layer is what keeps this object alive once the caller's own pointer is gone.
engine::NodePtr Nicknames::initUI(const std::string& defaultNick, std::function<void(const std::string&)> confirm) {
    confirm_ = std::move(confirm);
    widget_ = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::NICKNAMES_INFO);
    if (!widget_) return nullptr;
    auto layer = engine::Layer::create();
    layer->setName("nicknames_layer");
    layer->addChild(widget_);
    // shared_from_this needs an object already owned by a shared pointer, which create provides.
    layer->addChild(std::make_shared<PopupHolder>(shared_from_this()));
    layer_ = layer;

    auto field = findWidget<TextField>(widget_, "please_input", kFile);
    std::weak_ptr<Widget> weakShade = findWidget(widget_, "zhedang", kFile);
    weakShade.lock()->setVisible(false);
    field->setTextColor(kIdleText);
    std::weak_ptr<Nicknames> weak = weak_from_this();
    // The shade is visible only while the field has focus. s_name is copied on each event, so it
    // follows the typing and not just the end of it.
    field->addEventListener([weak, weakShade](TextField* sender, engine::ui::TextFieldEvent event) {
        auto self = weak.lock();
        if (!self) return;
        if (event == engine::ui::TextFieldEvent::AttachWithIME) {
            sender->setTextColor(kFocusedText);
            if (auto shade = weakShade.lock()) shade->setVisible(true);
        } else if (event == engine::ui::TextFieldEvent::DetachWithIME) {
            sender->setTextColor(kIdleText);
            if (auto shade = weakShade.lock()) shade->setVisible(false);
        }
        self->s_name = sender->getString();
    });
    // Sets s_name as well as the field, so confirming without any edit passes on the default
    // nickname.
    setName(defaultNick);

    findWidget(widget_, "confirm_the_nickname_random", kFile)
        ->addTouchEventListener([weak](Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            playUiEffect();
            if (auto self = weak.lock()) self->requestName();
        });
    findWidget(widget_, "confirm_the_nickname_sure", kFile)
        ->addTouchEventListener([weak](Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            auto self = weak.lock();
            if (!self) return;
            playUiEffect();
            // Removing the layer makes the holder drop the object, so the local self is what keeps
            // confirm_ and s_name valid for the next line. The pop-up is gone before the callback
            // runs, and the text is passed on unchecked, even when empty.
            removeUILayer(self->layer_.lock());
            if (self->confirm_) self->confirm_(self->s_name);
        });
    return layer;
}

void Nicknames::setName(const std::string& nick) {
    s_name = nick;
    if (widget_) findWidget<TextField>(widget_, "please_input", kFile)->setString(nick);
}

// Also turns on touches for the panel, so that a tap on it does not count as one on the backdrop.
std::string Nicknames::getClosePanelName() {
    if (widget_) findWidget(widget_, "confirm_the_nickname_bj", kFile)->setTouchEnabled(true);
    return "Panel_14";
}

// A nickname from the server replaces whatever has been typed by then. If the pop-up closes first,
// the weak pointer is empty and the reply is dropped, though a failure still shows its message.
void Nicknames::requestName() {
    std::weak_ptr<Nicknames> weak = weak_from_this();
    sendFinlaHttpJson(
        g_enum_http_api_id::GETNICK, Json::object(),
        [weak](bool ok, const Json& reply) {
            if (!ok) {
                if (g_dialogtip) g_dialogtip->setShow("生成失败。");
                return;
            }
            if (auto self = weak.lock()) self->setName(initJsonField(reply, "nick", ""));
        },
        false, false);
}
