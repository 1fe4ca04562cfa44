/*
 * Lays out widgets one after another, in a column or a row, inside the inner container of a
 * ScrollView. The order lives in items_, while the container holds the same widgets as children,
 * so both must change together. Changes to the items, margin, direction or size end in
 * refreshView, which sizes the container and places the items; an insert with relayout off leaves
 * that to a later call. Jumping and scrolling work from the placed positions through
 * offsetForItem, so they need an up-to-date layout.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine::ui {

namespace {
// The room an item takes in the list: its content box as scaled.
Size extent(const Widget& w) {
    Size cs = w.getContentSize();
    // A mirrored item still takes positive room: width 50 at scale -2 counts as 100.
    return {cs.width * std::abs(w.getScaleX()), cs.height * std::abs(w.getScaleY())};
}
} // namespace

ListViewPtr ListView::create() {
    return std::make_shared<ListView>();
}

ListView::ListView() {
    ScrollView::setDirection(Direction::Vertical);
}

void ListView::setDirection(Direction d) {
    ScrollView::setDirection(d == Direction::Horizontal ? d : Direction::Vertical);
    refreshView();
}

void ListView::setItemsMargin(float m) {
    margin_ = m;
    refreshView();
}

void ListView::pushBackCustomItem(const WidgetPtr& item, bool relayout) {
    insertCustomItem(item, items_.size(), relayout);
}

void ListView::insertCustomItem(const WidgetPtr& item, size_t index, bool relayout) {
    if (!item) return;
    if (item->getParent()) {
        logInfo("ListView::insertCustomItem: %s already has a parent", item->describe().c_str());
        return;
    }
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
    getInnerContainer()->addChild(item);
    if (relayout) refreshView();
}

void ListView::removeItem(size_t index) {
    if (index >= items_.size()) return;
    // Holds a reference so that the widget outlives the erase and is still valid for removeChild.
    WidgetPtr item = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    getInnerContainer()->removeChild(item.get(), true);
    refreshView();
}

void ListView::removeLastItem() {
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    auto items = std::move(items_);
    items_.clear();
    for (auto& item : items)
        getInnerContainer()->removeChild(item.get(), true);
    refreshView();
}

WidgetPtr ListView::getItem(size_t index) const {
    return index < items_.size() ? items_[index] : nullptr;
}

long ListView::getIndex(const Widget* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return long(i);
    return -1;
}

void ListView::refreshView() {
    const bool vertical = getDirection() != Direction::Horizontal;
    const Size view = getContentSize();
    float total = 0;
    for (auto& item : items_)
        total += vertical ? extent(*item).height : extent(*item).width;
    // Gaps lie only between items; the check also keeps size() - 1 from wrapping round on an empty
    // list.
    if (!items_.empty()) total += margin_ * float(items_.size() - 1);
    setInnerContainerSize(vertical ? Size{view.width, total} : Size{total, view.height});
    // Read back so that items are placed against the size the container really has, not against
    // total.
    const Size in = getInnerContainerSize();

    float cursor = vertical ? in.height : 0; // top edge going down, or left edge going right
    // With heights 30 and 50, margin 10, centred anchors and a container 90 high, the items land
    // at y 75 and 25, the second one's bottom edge at 0.
    for (auto& item : items_) {
        Size e = extent(*item);
        Vec2 a = item->getAnchorPoint();
        if (vertical) {
            item->setPosition(a.x * e.width, cursor - (1 - a.y) * e.height);
            cursor -= e.height + margin_;
        } else {
            item->setPosition(cursor + a.x * e.width, in.height / 2 + (a.y - 0.5f) * e.height);
            cursor += e.width + margin_;
        }
    }
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    refreshView();
}

// Finds the container position that brings the item's top or left edge to the same edge of the
// view, as far as clampOffset allows. With a view 40 high and an item top at 50, y is 40 - 50 =
// -10 before clamping. An index out of range gives the present position.
Vec2 ListView::offsetForItem(size_t index) const {
    Vec2 now = getInnerContainerPosition();
    if (index >= items_.size()) return now;
    const WidgetPtr& item = items_[index];
    Size e = extent(*item);
    Vec2 a = item->getAnchorPoint();
    if (getDirection() == Direction::Horizontal) return clampOffset({-(item->getPositionX() - a.x * e.width), now.y});
    float top = item->getPositionY() + (1 - a.y) * e.height;
    return clampOffset({now.x, getContentSize().height - top});
}

void ListView::jumpToItem(size_t index) {
    setInnerContainerPosition(offsetForItem(index));
}

void ListView::scrollToItem(size_t index, float duration) {
    scrollInnerTo(offsetForItem(index), duration);
}

WidgetPtr ListView::cloneImpl() const {
    auto w = std::make_shared<ListView>();
    w->copyProperties(*this);
    return w;
}

void ListView::copyProperties(const Widget& src) {
    ScrollView::copyProperties(src);
    margin_ = static_cast<const ListView&>(src).margin_;
}

void ListView::cloneContentFrom(const ScrollView& src) {
    // Clones go straight into items_, so a single refreshView serves them all.
    for (auto& item : static_cast<const ListView&>(src).items_) {
        WidgetPtr copy = item->clone();
        items_.push_back(copy);
        getInnerContainer()->addChild(copy);
    }
    refreshView();
}

} // namespace engine::ui
