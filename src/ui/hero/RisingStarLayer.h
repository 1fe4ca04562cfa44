#pragma once
// The star-up's result popup: the head before and after, the three growth
// values before and after and what they add at the hero's level, and the panel
// of the star risen from. The reply is applied when it arrives; the popup shows
// the values taken before and after it.
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/ui/Widget.h"
#include "util/Popup.h"

class BaseGenerals;
class GeneralsDetails;

struct RisingStarValues {
    int oldStar = 1;
    double oldAp = 0, oldDp = 0, oldHp = 0;
    double newAp = 0, newDp = 0, newHp = 0;
    int level = 1; // after the reply
    std::string oldFrame, newFrame;
};

class RisingStarLayer : public Popup {
public:
    static constexpr const char* kFile = "star_up.json";
    static std::shared_ptr<RisingStarLayer> create();
    // Builds the popup and refreshes the details screen; returns the layer.
    engine::NodePtr showRisingStarInfo(const std::shared_ptr<GeneralsDetails>& details,
                                       const std::shared_ptr<BaseGenerals>& hero, const RisingStarValues& values);

    engine::ui::WidgetPtr getWidget() override { return widget_info; }
    std::string getPanelName() override { return "upgrade_bg_star"; }
    std::string getClosePanelName() override;

    engine::ui::WidgetPtr widget_info;
    std::weak_ptr<GeneralsDetails> generalsdetails;
    std::shared_ptr<BaseGenerals> basegenerals;

private:
    engine::NodePtr initUI(const RisingStarValues& values);
};

// The title zoom both result popups share: scale 2, then 1.4, 0.8 and 1, 0.3 s each; then the light loops
// in the holder.
void playResultTitle(const engine::ui::WidgetPtr& title, const engine::ui::WidgetPtr& lightHolder);
