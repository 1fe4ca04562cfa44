/*
 * Sets the goods-icon hook to a function that builds a new GoodsDetails per call and returns it
 * with its layer.
 */
#include "ui/InventoryHooks.h"

#include "ui/GoodsDetails.h"
#include "util/PopupHooks.h"

void installInventoryHooks() {
    popupHooks().showGoodsInfo = [](const std::shared_ptr<BaseGood>& good, std::optional<long long> count) {
        auto popup = GoodsDetails::create();
        engine::NodePtr layer = popup->showGoodsInfo(good, count);
        return PopupLayer{layer, popup};
    };
}
