#include "engine/anim/ArmatureDataManager.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

ArmatureDataManager& ArmatureDataManager::getInstance() {
    static ArmatureDataManager manager;
    return manager;
}

std::string ArmatureDataManager::keyOf(const std::string& configFilePath) const {
    std::string full = FileUtils::getInstance().fullPathForFilename(configFilePath);
    return full.empty() ? configFilePath : full;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFilePath) {
    if (!addArmatureFileInfo(configFilePath)) return false;
    // The pictures are the descriptor's displays; the sheet is only looked for where there are none.
    auto it = nameByFile_.find(keyOf(configFilePath));
    auto data = it == nameByFile_.end() ? nullptr : getAnimationData(it->second);
    if (data && !data->attachments.empty()) return true;
    FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(imagePath))
        logInfo("ArmatureDataManager: image '%s' of '%s' not found; drawn as a placeholder", imagePath.c_str(),
                configFilePath.c_str());
    if (!files.isFileExist(plistPath))
        logInfo("ArmatureDataManager: frame list '%s' of '%s' not found; drawn as a placeholder", plistPath.c_str(),
                configFilePath.c_str());
    return true;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
    const std::string key = keyOf(configFilePath);
    if (nameByFile_.count(key)) return true;
    auto text = FileUtils::getInstance().getStringFromFile(configFilePath);
    if (!text) {
        logInfo("ArmatureDataManager: cannot read armature file '%s'", configFilePath.c_str());
        return false;
    }
    anim::ParseResult parsed = anim::parseArmatureDescriptor(*text, configFilePath);
    for (const auto& e : parsed.errors)
        logInfo("ArmatureDataManager: %s", e.c_str());
    if (!parsed.data) {
        logInfo("ArmatureDataManager: armature file '%s' is unusable; not registered", configFilePath.c_str());
        return false;
    }
    const std::string& name = parsed.data->name;
    // The file that held the name before no longer answers for it.
    std::erase_if(nameByFile_, [&](const auto& kv) { return kv.second == name; });
    byName_[name] = parsed.data;
    nameByFile_[key] = name;
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFilePath) {
    auto it = nameByFile_.find(keyOf(configFilePath));
    if (it == nameByFile_.end()) return;
    byName_.erase(it->second);
    nameByFile_.erase(it);
}

bool ArmatureDataManager::isArmatureFileRegistered(const std::string& configFilePath) const {
    return nameByFile_.count(keyOf(configFilePath)) > 0;
}

std::shared_ptr<const anim::AnimationSet> ArmatureDataManager::getAnimationData(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

} // namespace engine
