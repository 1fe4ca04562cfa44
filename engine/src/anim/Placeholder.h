#pragma once
#include <string>

#include "engine/Renderer.h"

namespace engine::anim {

// The stand-in picture of an animation node: the outline of its box and, in
// the developer mode only, a line of text naming what it is and what it plays. A box of no size gets a
// small square around the origin so that the node still shows.
void drawPlaceholder(Renderer& r, const Affine& t, Rect box, const std::string& label, Color3B color, uint8_t opacity,
                     bool grey);

} // namespace engine::anim
