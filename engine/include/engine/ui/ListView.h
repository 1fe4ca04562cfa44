#pragma once
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

class ListView;
using ListViewPtr = std::shared_ptr<ListView>;

// A scroll view whose items are laid out in order, the item margin apart:
// a vertical list from the top down, items at the left edge; a horizontal one
// from the left, items centred vertically. Items are placed by their scaled
// content boxes, so their anchors may be anything. The layout is redone at
// every change of the items or margin, and by refreshView() after items have
// changed their own size.
class ListView : public ScrollView {
public:
    static ListViewPtr create();
    ListView();
    const char* getTypeName() const override { return "ListView"; }

    // Vertical or Horizontal (Both counts as Vertical).
    void setDirection(Direction d) override;
    void setItemsMargin(float m);
    float getItemsMargin() const { return margin_; }

    // relayout false leaves the layout to a refreshView after a batch of items (a list of hundreds laid out
    // once instead of once an item).
    void pushBackCustomItem(const WidgetPtr& item, bool relayout = true);
    // index past the end appends.
    void insertCustomItem(const WidgetPtr& item, size_t index, bool relayout = true);
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    const std::vector<WidgetPtr>& getItems() const { return items_; }
    // nullptr past the end.
    WidgetPtr getItem(size_t index) const;
    // -1 when the widget is not an item.
    long getIndex(const Widget* item) const;

    void refreshView();
    // Brings the item to the top (left) edge of the view, as far as the scroll range allows.
    void jumpToItem(size_t index);
    void scrollToItem(size_t index, float duration = 0.3f);

protected:
    WidgetPtr cloneImpl() const override;
    void copyProperties(const Widget& src) override;
    void cloneContentFrom(const ScrollView& src) override;
    void onSizeChanged() override;

private:
    Vec2 offsetForItem(size_t index) const;
    std::vector<WidgetPtr> items_;
    float margin_ = 0;
};

} // namespace engine::ui
