#pragma once
// How the battle writes its figures into the HUD: whole numbers into whichever
// kind of label the layout made (plain text or a digit atlas).
#include <cmath>
#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"

namespace battleloop {

inline std::string wholeText(double v) {
    if (!std::isfinite(v)) return "0";
    return std::to_string(static_cast<long long>(std::llround(v)));
}

inline void setWidgetText(const engine::ui::WidgetPtr& w, const std::string& text) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(w.get()))
        t->setString(text);
    else if (auto* a = dynamic_cast<engine::ui::TextAtlas*>(w.get()))
        a->setString(text);
}

} // namespace battleloop
