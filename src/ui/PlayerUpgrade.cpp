/*
 * Shows a rise in level as pairs of numbers, with the values before it taken from the passed data
 * and those after it from UserData. The caller must therefore have saved the old values first and
 * call only once the record holds the new ones. showPlayerUpgrade runs the whole sequence: build
 * and fill, add to the parent, open, and set up closing.
 */
#include "ui/PlayerUpgrade.h"

#include <array>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "UserData.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "util/KitSound.h"

namespace {
using engine::ui::findWidget;
using engine::ui::Text;

constexpr const char* kFile = "player_own_class_up.json";
constexpr const char* kPanel = "player_own_class_upbg";
constexpr const char* kBackdrop = "player_own_class";

// Ties two members of the data to the two labels that show them. Pointers to members let one loop
// serve every row of the table.
struct UnlockLine {
    const std::string LevelUpPopupData::*word;
    const std::string LevelUpPopupData::*content;
    const char* wordLabel;
    const char* contentLabel;
};
constexpr std::array<UnlockLine, 3> kLines = {{
    {&LevelUpPopupData::open_info_1_1, &LevelUpPopupData::open_info_1_2, "pending_word_po", "content_po"},
    {&LevelUpPopupData::open_info_2_1, &LevelUpPopupData::open_info_2_2, "pending_word_po_2", "content_po_2"},
    {&LevelUpPopupData::open_info_3_1, &LevelUpPopupData::open_info_3_2, "pending_word_po_3", "content_po_3"},
}};

void write(const engine::ui::WidgetPtr& root, const char* name, long long value) {
    findWidget<Text>(root, name, kFile)->setString(std::to_string(value));
}
} // namespace

std::shared_ptr<PlayerUpgrade> PlayerUpgrade::create() {
    return std::make_shared<PlayerUpgrade>();
}

void PlayerUpgrade::init(const LevelUpPopupData& data) {
    layer = engine::Layer::create();
    widget_info = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::PLAYEUPGRADE);
    if (!widget_info) widget_info = engine::ui::Widget::create();
    layer->addChild(widget_info);
    findWidget<engine::ui::ImageView>(widget_info, kPanel, kFile)->setScale9Enabled(true);

    const UserData& now = UserData::getInstance();
    write(widget_info, "po_class_num_be", data.level);
    write(widget_info, "po_class_num_af", now.getUserLevel());
    write(widget_info, "po_physical_num_be", data.stamina);
    write(widget_info, "po_physical_num_af", now.getUserStamina());
    write(widget_info, "physical_limit_num_be", data.max_mtamina);
    write(widget_info, "physical_limit_num_af", now.getUserStaminaMax());
    write(widget_info, "po_generals_limit_numbe", data.hero_max_level);
    write(widget_info, "po_generals_limit_numaf", now.getHeroMaxLevel());

    for (const UnlockLine& line : kLines) {
        const std::string& word = data.*line.word;
        auto wordLabel = findWidget<Text>(widget_info, line.wordLabel, kFile);
        // An empty word and "0" both mean that the line has nothing to announce. The loop goes on
        // rather than stopping, so with the words "A", "0" and "B" the first and third lines are
        // still filled.
        if (word.empty() || word == "0") {
            wordLabel->setVisible(false);
            continue;
        }
        wordLabel->setString(word);
        findWidget<Text>(widget_info, line.contentLabel, kFile)->setString(data.*line.content);
    }

    // The button belongs to this layer, so its listener holds the layer weakly; a strong pointer
    // would be a cycle. The listener needs nothing from the PlayerUpgrade object itself.
    std::weak_ptr<engine::Node> weakLayer = layer;
    findWidget<engine::ui::Button>(widget_info, "OK_down_po", kFile)
        ->addTouchEventListener([weakLayer](engine::ui::Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            playKitEffect("ui");
            setLayerRemove(weakLayer.lock());
        });
}

std::string PlayerUpgrade::getPanelName() {
    return kPanel;
}

std::string PlayerUpgrade::getClosePanelName() {
    // Before init there is no widget, and only the name is returned.
    if (widget_info) findWidget(widget_info, kPanel, kFile)->setTouchEnabled(true);
    return kBackdrop;
}

void showPlayerUpgrade(const LevelUpPopupData& data, engine::Node* parent) {
    if (!parent) parent = engine::Director::getInstance().getRunningScene();
    // With neither a parent nor a running scene, no pop-up is built at all.
    if (!parent) return;
    auto popup = PlayerUpgrade::create();
    popup->init(data);
    parent->addChild(popup->getLayer(), g_enum_n_global_order_value::LAYER);
    setLayerScaleTo(*popup);
    closeLayer(*popup, popup->getLayer());
}
