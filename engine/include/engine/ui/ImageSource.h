#pragma once
#include <string>

#include "engine/Types.h"

namespace engine {
class Renderer;
}

namespace engine::ui {

// An image file of a widget, resolved once through the search paths. A missing
// file has the placeholder's size and is drawn as the placeholder quad.
struct ImageSource {
    std::string file;     // as given; empty: no image
    std::string fullPath; // empty when missing
    Size pixelSize;       // the image's size, or the placeholder's when missing

    void load(const std::string& fileName);
    bool empty() const { return file.empty(); }
};

// Draws the image into dst (node space). With scale9, the image is cut by the
// cap insets (a rect in image pixels, origin top-left, marking the stretched
// centre; empty = thirds) into nine parts: corners keep their size (shrunk
// together when dst is too small), edges stretch along, the centre both ways.
void drawImageBox(Renderer& r, const Affine& t, const ImageSource& img, const Rect& dst, bool scale9,
                  const Rect& capInsets, Color4B tint, bool grey);

} // namespace engine::ui
