#pragma once
// The grade-up's result popup, plain or presenting the skill the new grade
// opens: the head, the grade frames, HP and power before and after, element
// and weapon kind. Its close (OK or the backdrop) resets the slots for the
// new grade and refreshes the details screen.
#include <functional>
#include <memory>
#include <string>

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/ui/Widget.h"
#include "util/Popup.h"

class BaseGenerals;
class GeneralsDetails;

struct AdvancedValues {
    std::string oldFrame;
    double oldHp = 0, newHp = 0;
    long long oldPower = 0, newPower = 0;
};

class AdvancedUpgrade : public Popup {
public:
    static constexpr const char* kPlainFile = "beibao_class_up_2.json";
    static constexpr const char* kNewSkillFile = "beibao_class_up_1.json";
    struct Shown {
        engine::NodePtr layer;
        std::function<void()> onClose;
    };
    static std::shared_ptr<AdvancedUpgrade> create(const engine::Json& reply, const AdvancedValues& values);
    Shown showDefaultInfo(const std::shared_ptr<GeneralsDetails>& details, const std::shared_ptr<BaseGenerals>& hero);
    Shown showNewSkillInfo(const std::shared_ptr<GeneralsDetails>& details, const std::shared_ptr<BaseGenerals>& hero);
    Shown updateDefaultInfo(const engine::ui::WidgetPtr& widget, const std::shared_ptr<GeneralsDetails>& details,
                            const std::shared_ptr<BaseGenerals>& hero);
    void updateNewSkillInfo(const BaseGenerals& hero);

    engine::ui::WidgetPtr getWidget() override { return widget_info; }
    std::string getPanelName() override { return "upgrade_bg_rank"; }
    std::string getClosePanelName() override;

    engine::Json data;
    AdvancedValues values;
    engine::ui::WidgetPtr widget_info;
    std::string s_file;
};
