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

    // The image and the frame list are not read (the picture is a placeholder);
    // a missing one is logged. false, logged, for a missing or unusable
    // description; a file already registered is not read again.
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
};

} // namespace engine
