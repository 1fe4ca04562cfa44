#include "ui/mall/LuckDrawGenerls.h"

#include <string>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "base/BaseGenerals.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerWeapon.h"
#include "util/KitSound.h"
#include "util/Popup.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {
using engine::ui::findWidget;

constexpr const char* kFile = "luck_draw_generals_arise_1.json";
constexpr int kStarWidgets = 5;

// The node the tutorial looks in next: the card's parent as a scene, or the scene it stands in.
engine::Scene* guideSceneOf(engine::Node* parent) {
    if (!parent) return nullptr;
    if (auto* scene = dynamic_cast<engine::Scene*>(parent)) return scene;
    return dynamic_cast<engine::Scene*>(parent->getScene());
}
} // namespace

int getGeneralsInitialStar(int heroId) {
    if (!g_managerweapon) return 0;
    const engine::Json* row = g_managerweapon->getBaseWeaponById(heroId);
    return row ? initJsonField<int>(*row, "star", 0) : 0;
}

std::shared_ptr<LuckDrawGenerls> LuckDrawGenerls::create() {
    return std::make_shared<LuckDrawGenerls>();
}

engine::NodePtr LuckDrawGenerls::showGenerlsInfo(const std::shared_ptr<BaseGenerals>& general, bool alreadyOwned,
                                                 long long soulNum, std::function<void()> onSure, bool keep) {
    basegenerals = general;
    bexist = alreadyOwned;
    soulnum = soulNum;
    callback = onSure;
    isrefresh = keep;

    engine::LayerPtr layer = engine::Layer::create();
    widget_info = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::LUCKDRAW_GENERALS);
    if (!widget_info) widget_info = engine::ui::Widget::create();

    const int star = general ? getGeneralsInitialStar(general->getId()) : 0;
    findWidget<engine::ui::Text>(widget_info, "name", kFile)->setString(general ? general->getName() : "");
    auto painting = findWidget<engine::ui::ImageView>(widget_info, "the_original_painting", kFile);
    if (general) painting->loadTexture(getResPathStringHeroProtos(*general));
    setLayerScaleTobig(painting);

    // One widget per star count; a star the card has no widget for shows none.
    for (int k = 1; k <= kStarWidgets; ++k)
        findWidget(widget_info, "luck_draw_star_" + std::to_string(k), kFile)->setVisible(k == star);

    auto explain = findWidget<engine::ui::Text>(widget_info, "text_explain", kFile);
    if (alreadyOwned)
        explain->setString("已拥有此武将，" + std::to_string(star) + "星武将转换为" + std::to_string(soulNum) +
                           "个将魂 ,可用于武将进化");
    else
        explain->setVisible(false);

    layer->addChild(widget_info, 0);

    // The handler holds the layer weakly: the layer owns the button, which owns the handler.
    std::weak_ptr<engine::Node> weakLayer = layer;
    findWidget<engine::ui::Button>(widget_info, "sure", kFile)
        ->addTouchEventListener([weakLayer, onSure, keep](engine::ui::Widget* sender, engine::TouchPhase phase) {
            if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::DEFAULT)) return;
            if (phase != engine::TouchPhase::Ended) return;
            playKitEffect("ui");
            setButtonTouchTime(sender);
            auto card = weakLayer.lock();
            // Held, so that a callback that takes the card's host down leaves the tutorial a node to look in.
            engine::NodePtr parent = card && card->getParent() ? card->getParent()->shared_from_this() : nullptr;
            if (onSure) onSure();
            if (!keep) removeUILayer(card);
            if (g_managerguide) g_managerguide->nextGuideStep(guideSceneOf(parent.get()));
        });
    return layer;
}
