#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/anim/AnimationData.h"

namespace engine {

// The registered armature export files, by armature name. An armature's name
// is its descriptor's "name", else the file's stem; a later file of the same
// name takes the name over.
class ArmatureDataManager {
public:
    static ArmatureDataManager& getInstance();

    // The description is read once; the frame list binds the image to the
    // frames it names: every display of the armature that shows one of those
    // frames draws the image. A later call with another image binds that one
    // instead (armatures already made keep what they draw). A missing image or
    // frame list is logged (for a figure without pictures) and changes no binding.
    // false, logged, for a missing or unusable description.
    bool addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                             const std::string& configFilePath);
    bool addArmatureFileInfo(const std::string& configFilePath);
    // Armatures already made keep their data.
    void removeArmatureFileInfo(const std::string& configFilePath);
    bool isArmatureFileRegistered(const std::string& configFilePath) const;
    // nullptr when no registered file has that name.
    std::shared_ptr<const anim::AnimationSet> getAnimationData(const std::string& armatureName) const;

private:
    ArmatureDataManager() = default;
    std::string keyOf(const std::string& configFilePath) const;

    std::unordered_map<std::string, std::shared_ptr<const anim::AnimationSet>> byName_;
    std::unordered_map<std::string, std::string> nameByFile_;
    // The description as read, by armature name, for the armatures whose frames were bound to an image.
    std::unordered_map<std::string, std::shared_ptr<const anim::AnimationSet>> unbound_;
};

} // namespace engine
