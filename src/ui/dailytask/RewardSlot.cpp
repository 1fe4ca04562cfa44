/*
 * Fills one numbered reward slot of a list row, choosing the slot group by whether the item
 * carries a good, and reports whether the row had that slot.
 */
#include "ui/dailytask/RewardSlot.h"

#include "base/BaseGood.h"
#include "engine/Log.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "util/IconFunctions.h"

using engine::ui::findWidget;

bool fillRowRewardSlot(const engine::ui::WidgetPtr& row, int n, const RewardSlotItem& item,
                       const std::string& layoutFile, engine::Node* popupParent) {
    // The size word goes into the names looked up below: a good in slot 2 uses reward_big_2,
    // reward_big_number_2 and reward_big_picture_2.
    const std::string size = item.good ? "big" : "small";
    const std::string group = "reward_" + size + "_" + std::to_string(n);
    engine::ui::WidgetPtr slot = engine::ui::Helper::seekWidgetByName(row, group);
    if (!slot) {
        engine::debugLog("%s: no reward slot %d; the reward is not shown", layoutFile.c_str(), n);
        return false;
    }
    slot->setVisible(true);
    findWidget<engine::ui::Text>(slot, "reward_" + size + "_number_" + std::to_string(n), layoutFile)
        ->setString(std::to_string(item.amount));
    const std::string picture = "reward_" + size + "_picture_" + std::to_string(n);
    if (item.good) {
        auto holder = findWidget(slot, picture, layoutFile);
        // A slot filled before still holds its old icon as a child; without this the new one would
        // be added beside it.
        holder->removeAllChildren();
        GoodsIconHandle(item.good, holder.get(), std::nullopt, popupParent);
    } else {
        findWidget<engine::ui::ImageView>(slot, picture, layoutFile)->loadTexture(item.picture);
    }
    return true;
}
