#pragma once
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/anim/AnimationData.h"

namespace engine::anim {

// The full path of each attachment's image: beside the descriptor first, then
// through the search paths; "" (logged once per descriptor load) when neither has it.
std::vector<std::string> resolveAttachmentImages(const AnimationSet& set, const std::string& descriptorFullPath);

// A bone's transform into the figure's space: its parents' poses, then its own.
Affine boneToNode(const AnimationSet& set, const std::vector<BonePose>& poses, size_t bone);

// Draws the attachments in their order, each on its bone: the node's colour and
// opacity multiplied by the bone chain's colours and opacities. A missing image
// draws the back end's missing-picture quad in its place.
void drawAttachments(Renderer& r, const Affine& figureToDesign, const AnimationSet& set,
                     const std::vector<BonePose>& poses, const std::vector<std::string>& paths, Color3B nodeColor,
                     uint8_t opacity, bool grey);

} // namespace engine::anim
