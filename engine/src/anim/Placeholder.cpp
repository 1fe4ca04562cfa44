#include "anim/Placeholder.h"

#include "engine/DeveloperMode.h"

namespace engine::anim {

void drawPlaceholder(Renderer& r, const Affine& t, Rect box, const std::string& label, Color3B color, uint8_t opacity,
                     bool grey) {
    constexpr float kMinimal = 64;
    // An empty box becomes 64 by 64, spanning -32 to 32 across and starting at 0 vertically.
    if (box.size.width <= 0 || box.size.height <= 0) box = {-kMinimal / 2, 0, kMinimal, kMinimal};
    r.drawRectOutline(t, box, {color.r, color.g, color.b, opacity});
    if (!isDeveloperMode()) return;
    TextStyle style;
    style.fontSize = 20;
    style.color = {color.r, color.g, color.b, opacity};
    style.align = TextStyle::Align::Center;
    r.drawText(t, label, style, box, box.size.width, grey);
}

} // namespace engine::anim
