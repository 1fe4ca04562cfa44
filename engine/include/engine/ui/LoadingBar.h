#pragma once
#include "engine/ui/ImageSource.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class LoadingBar;
using LoadingBarPtr = std::shared_ptr<LoadingBar>;

// A bar image of which the first percent is shown, from the left edge
// (Direction::Left) or from the right edge. Sized to the image unless given a size.
class LoadingBar : public Widget {
public:
    enum class Direction { Left, Right };
    static LoadingBarPtr create(const std::string& file = "", float percent = 0);
    LoadingBar();
    const char* getTypeName() const override { return "LoadingBar"; }

    void loadTexture(const std::string& file);
    const std::string& getImage() const { return image_.file; }
    // Clamped to 0..100.
    void setPercent(float p);
    float getPercent() const { return percent_; }
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }

    void draw(Renderer& r, const Affine& t, uint8_t opacity, bool grey) override;

protected:
    WidgetPtr cloneImpl() const override;
    void copyProperties(const Widget& src) override;

private:
    ImageSource image_;
    float percent_ = 0;
    Direction direction_ = Direction::Left;
};

} // namespace engine::ui
