#pragma once
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

class PageView;
using PageViewPtr = std::shared_ptr<PageView>;

enum class PageViewEvent { TurningPage };

// Pages side by side, each the size of the view, one shown at a time. A drag
// past a quarter of the page width turns to the next or previous page on
// release; a shorter one springs back. The TurningPage event fires once each
// time the current page index changes by turning (a drag or scrollToPage);
// removing pages clamps the index without an event.
class PageView : public ScrollView {
public:
    using EventListener = std::function<void(PageView* sender, PageViewEvent event)>;
    static constexpr float kTurnDuration = 0.3f;

    static PageViewPtr create();
    PageView();
    const char* getTypeName() const override { return "PageView"; }

    void addPage(const WidgetPtr& page);
    void insertPage(const WidgetPtr& page, size_t index);
    void removePage(const WidgetPtr& page);
    void removePageAtIndex(size_t index);
    void removeAllPages();
    const std::vector<WidgetPtr>& getPages() const { return pages_; }
    WidgetPtr getPage(size_t index) const;

    // -1 when there are no pages.
    long getCurrentPageIndex() const { return pages_.empty() ? -1 : long(current_); }
    // Turns to the page (clamped), sliding over kTurnDuration.
    void scrollToPage(size_t index);
    // Turns to the page at once.
    void setCurrentPageIndex(size_t index);

    void addEventListener(EventListener l) { listener_ = std::move(l); }

protected:
    WidgetPtr cloneImpl() const override;
    void copyProperties(const Widget& src) override;
    void cloneContentFrom(const ScrollView& src) override;
    void onSizeChanged() override;
    void onDragEnded() override;

private:
    void layoutPages();
    void turnTo(size_t index, float duration);
    std::vector<WidgetPtr> pages_;
    size_t current_ = 0;
    EventListener listener_;
};

} // namespace engine::ui
