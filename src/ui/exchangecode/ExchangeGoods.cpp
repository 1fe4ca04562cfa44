/*
 * Turns the reply of an accepted redeem code into a list of cells and pays them out, with or
 * without a popup. cellsOf reads the JSON and grant pays one cell; receiveAward and initUI both
 * run that pair, so the award is the same on either path. Because initUI grants while it draws, a
 * reply must go to one of the two, once: a second call pays again.
 */
#include "ui/exchangecode/ExchangeGoods.h"

#include <climits>
#include <cmath>
#include <vector>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "base/BaseGood.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerUserData.h"
#include "util/IconFunctions.h"
#include "util/KitSound.h"
#include "util/ValueFunctions.h"

namespace {
using engine::Json;
using engine::ui::findWidget;
namespace cellType = g_enum_exchange_goods_type;

constexpr const char* kFile = "jihuoma_1.json";
constexpr const char* kCellFile = "jihuoma_2.json";
constexpr const char* kPanel = "for_success_bj";
constexpr const char* kBackdrop = "Panel_14";

// One square of the grid and one payment. goodId stays 0 for gold and premium currency, which are
// told apart by kind alone.
struct Cell {
    int kind;
    int goodId = 0;
    long long amount = 0;
};

// The cells of an award in their order: each known good, then gold, then premium currency.
std::vector<Cell> cellsOf(const Json& reply) {
    const Json* award = jsonMember(reply, "award");
    std::vector<Cell> cells;
    if (!award) return cells;
    // A missing or non-array `props` skips only the goods; gold and money below are still read.
    if (const Json* props = jsonMember(*award, "props"); props && props->is_array())
        for (const Json& prop : *props) {
            const int id = initJsonField<int>(prop, "id", 0);
            const long long num = initJsonField<long long>(prop, "num", 0);
            // The check comes before the push, so an unknown id reaches neither the grid nor the
            // grant. With no goods manager each prop is dropped this way.
            if (!g_managergood || !g_managergood->getGoodById(id)) {
                engine::logInfo("redeem award: good %d is in no goods table; left out", id);
                continue;
            }
            cells.push_back({cellType::BASEGOOD, id, num});
        }
    // Currencies need a positive amount to get a cell, while a known good gets one even with `num`
    // missing or 0.
    if (const long long gold = initJsonField<long long>(*award, "gold", 0); gold > 0)
        cells.push_back({cellType::GOLD, 0, gold});
    if (const long long money = initJsonField<long long>(*award, "money", 0); money > 0)
        cells.push_back({cellType::MONEY, 0, money});
    return cells;
}

// Grants one cell; returns the held record of a good.
std::shared_ptr<BaseGood> grant(const Cell& cell) {
    switch (cell.kind) {
    case cellType::BASEGOOD:
        // Nothing is added for a zero or negative amount, but the record already held is still
        // looked up so that initUI can draw its icon.
        if (!g_managergood || cell.amount <= 0) return g_managergood ? g_managergood->getHoldBaseGoogById(cell.goodId) : nullptr;
        // Clamped before narrowing to int: 3000000000 becomes 2147483647 instead of wrapping.
        return g_managergood->addbaseGoodById(cell.goodId, int(std::min<long long>(cell.amount, INT_MAX)));
    case cellType::GOLD:
        if (g_manageruserdata) g_manageruserdata->addUserGold(cell.amount);
        break;
    case cellType::MONEY:
        if (g_manageruserdata) g_manageruserdata->addUserRmb(cell.amount);
        break;
    }
    return nullptr;
}
} // namespace

std::shared_ptr<ExchangeGoods> ExchangeGoods::create() {
    return std::make_shared<ExchangeGoods>();
}

void ExchangeGoods::receiveAward(const Json& reply) {
    for (const Cell& cell : cellsOf(reply))
        grant(cell);
}

engine::NodePtr ExchangeGoods::initUI(const Json& reply) {
    layer = engine::Layer::create();
    widget_info = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::EXCHANGECODE_INFO);
    if (!widget_info) widget_info = engine::ui::Widget::create();
    layer->addChild(widget_info);

    engine::ui::WidgetPtr cells = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::EXCHANGECODE_GOOD);
    engine::ui::WidgetPtr cellTemplate = cells ? findWidget(cells, "Panel_4", kCellFile) : engine::ui::Widget::create();
    auto area = findWidget<engine::ui::ScrollView>(widget_info, "huadongceng", kFile);

    const std::vector<Cell> award = cellsOf(reply);
    // The cast keeps the half row: 5 cells give ceil(2.5) = 3 rows and a height of 270, where
    // integer division would give 2.
    const float height = std::ceil(float(award.size()) / 2) * kRowHeight;
    area->setInnerContainerSize({kGridWidth, height});
    int p = 0;
    for (const Cell& cell : award) {
        ++p;
        engine::ui::WidgetPtr item = cellTemplate->clone();
        item->setVisible(true);
        // p counts from 1 and y grows upwards. With 5 cells, p = 1 lands at (20, 200), p = 2 at
        // (240, 200), p = 3 at (20, 110) and p = 5 at (20, 20).
        item->setPosition({kMargin + float((p - 1) % 2) * kColumnStep,
                           kMargin + height - std::ceil(float(p) / 2) * kRowHeight});
        area->getInnerContainer()->addChild(item);
        findWidget<engine::ui::Text>(item, "shuliangceng", kCellFile)->setString(std::to_string(cell.amount));
        // Granted before the icon is drawn, because the icon is made from the held record that the
        // grant returns.
        std::shared_ptr<BaseGood> held = grant(cell);
        if (cell.kind == cellType::BASEGOOD) {
            if (held) GoodsIconHandle(held, findWidget(item, "touxiangceng", kCellFile).get());
            continue;
        }
        auto picture = engine::Sprite::create(cell.kind == cellType::MONEY ? "REWARD_TYPE_5.png" : "REWARD_TYPE_2.png");
        picture->setAnchorPoint({0, 0});
        findWidget(item, "jinbiceng", kCellFile)->addChild(picture, 1);
    }

    // The layer owns the button and the button owns this listener, so a strong capture would be a
    // cycle that keeps the layer alive.
    std::weak_ptr<engine::Node> weakLayer = layer;
    findWidget<engine::ui::Button>(widget_info, "confirm_the_nickname_sure", kFile)
        ->addTouchEventListener([weakLayer](engine::ui::Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            playKitEffect("ui");
            removeUILayer(weakLayer.lock());
        });
    return layer;
}

std::string ExchangeGoods::getPanelName() {
    return kPanel;
}

std::string ExchangeGoods::getClosePanelName() {
    if (widget_info) findWidget(widget_info, kPanel, kFile)->setTouchEnabled(true);
    return kBackdrop;
}
