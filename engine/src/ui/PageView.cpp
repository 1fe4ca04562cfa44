/*
 * Shows pages side by side in a horizontal ScrollView, each as large as the view, and settles on
 * one of them after a drag. The order lives in pages_ and the shown page in current_, which
 * inserts and removals adjust before layoutPages places everything again. Turns by call or by drag
 * go through turnTo, which alone notifies the listener; a change of current_ through inserting or
 * removing pages sends no event.
 */
#include "engine/ui/PageView.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine::ui {

PageViewPtr PageView::create() {
    return std::make_shared<PageView>();
}

PageView::PageView() {
    ScrollView::setDirection(Direction::Horizontal);
}

void PageView::addPage(const WidgetPtr& page) {
    insertPage(page, pages_.size());
}

void PageView::insertPage(const WidgetPtr& page, size_t index) {
    if (!page) return;
    if (page->getParent()) {
        logInfo("PageView::insertPage: %s already has a parent", page->describe().c_str());
        return;
    }
    index = std::min(index, pages_.size());
    pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(index), page);
    getInnerContainer()->addChild(page);
    // With page 1 shown, an insert at 1 makes it page 2, while an insert at 2 leaves it alone. The
    // size check keeps current_ at 0 for the first page.
    if (pages_.size() > 1 && index <= current_) ++current_; // the shown page stays shown
    layoutPages();
}

void PageView::removePage(const WidgetPtr& page) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it != pages_.end()) removePageAtIndex(size_t(it - pages_.begin()));
}

void PageView::removePageAtIndex(size_t index) {
    if (index >= pages_.size()) return;
    WidgetPtr page = pages_[index];
    pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(index));
    getInnerContainer()->removeChild(page.get(), true);
    if (index < current_) --current_;
    // If the shown page itself goes, the next one takes its index; if it was the last, the one
    // before is shown.
    if (current_ >= pages_.size()) current_ = pages_.empty() ? 0 : pages_.size() - 1;
    layoutPages();
}

void PageView::removeAllPages() {
    auto pages = std::move(pages_);
    pages_.clear();
    for (auto& p : pages)
        getInnerContainer()->removeChild(p.get(), true);
    current_ = 0;
    layoutPages();
}

WidgetPtr PageView::getPage(size_t index) const {
    return index < pages_.size() ? pages_[index] : nullptr;
}

void PageView::layoutPages() {
    const Size view = getContentSize();
    for (size_t i = 0; i < pages_.size(); ++i) {
        auto& page = pages_[i];
        page->setContentSize(view);
        Vec2 a = page->getAnchorPoint();
        page->setPosition(float(i) * view.width + a.x * view.width, a.y * view.height);
    }
    setInnerContainerSize({view.width * float(pages_.size()), view.height});
    // A running scroll would still head for a target worked out from the old layout.
    stopAutoScroll();
    setInnerContainerPosition({-float(current_) * view.width, getInnerContainerPosition().y});
}

void PageView::scrollToPage(size_t index) {
    turnTo(index, kTurnDuration);
}

void PageView::setCurrentPageIndex(size_t index) {
    turnTo(index, 0);
}

// Scrolls even when the index is unchanged, which lets onDragEnded slide a page back into place.
// An index past the end means the last page.
void PageView::turnTo(size_t index, float duration) {
    if (pages_.empty()) return;
    index = std::min(index, pages_.size() - 1);
    bool changed = index != current_;
    current_ = index;
    scrollInnerTo({-float(index) * getContentSize().width, getInnerContainerPosition().y}, duration);
    if (changed && listener_) {
        // The copy stays valid if the callback replaces listener_. The call comes as the turn
        // starts, with current_ already new.
        auto l = listener_;
        l(this, PageViewEvent::TurningPage);
    }
}

void PageView::onDragEnded() {
    const float w = getContentSize().width;
    if (pages_.empty() || w <= 0) return;
    float moved = getInnerContainerPosition().x + float(current_) * w; // < 0: dragged towards the next page
    // A drag turns one page at most, and only past a quarter of the width. With w 400 and page 1
    // shown, x = -520 gives moved = -120 and turns to page 2; x = -480 gives -80 and slides back.
    size_t target = current_;
    if (moved < -w / 4 && current_ + 1 < pages_.size())
        target = current_ + 1;
    else if (moved > w / 4 && current_ > 0)
        target = current_ - 1;
    turnTo(target, kTurnDuration);
}

void PageView::onSizeChanged() {
    ScrollView::onSizeChanged();
    layoutPages();
}

WidgetPtr PageView::cloneImpl() const {
    auto w = std::make_shared<PageView>();
    w->copyProperties(*this);
    return w;
}

void PageView::copyProperties(const Widget& src) {
    ScrollView::copyProperties(src);
    current_ = static_cast<const PageView&>(src).current_;
}

void PageView::cloneContentFrom(const ScrollView& src) {
    for (auto& page : static_cast<const PageView&>(src).pages_) {
        WidgetPtr copy = page->clone();
        pages_.push_back(copy);
        getInnerContainer()->addChild(copy);
    }
    // Moves to current_, so copyProperties must have run before for the clone to show the same
    // page.
    layoutPages();
}

} // namespace engine::ui
