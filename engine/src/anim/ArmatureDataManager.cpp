/*
 * Keeps the registry of armature descriptions that Armature::create draws from. A file's resolved
 * path leads to the armature name found inside it, and that name leads to a shared description.
 * Registering with an image and a frame list also swaps a copy of the description in, with
 * matching attachments pointed at that image, while the description as read is kept for later
 * bindings. The three maps must change together, so that a removed or replaced name leaves nothing
 * stale behind.
 */
#include "engine/anim/ArmatureDataManager.h"

#include <algorithm>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

ArmatureDataManager& ArmatureDataManager::getInstance() {
    static ArmatureDataManager manager;
    return manager;
}

std::string ArmatureDataManager::keyOf(const std::string& configFilePath) const {
    // Spellings that resolve to the same full path share one registration. A path that cannot be
    // resolved serves as its own key.
    std::string full = FileUtils::getInstance().fullPathForFilename(configFilePath);
    return full.empty() ? configFilePath : full;
}

namespace {
// The frame names of a sprite-sheet frame list: the keys of its "frames" dictionary.
std::vector<std::string> frameNamesOf(const std::string& plist) {
    std::vector<std::string> names;
    const size_t frames = plist.find("<key>frames</key>");
    // No frames key gives an empty list, and then no attachment is rebound.
    if (frames == std::string::npos) return names;
    // The frames' dictionary ends where the "metadata" key begins (or at the end).
    const size_t end = std::min(plist.find("<key>metadata</key>", frames), plist.size());
    // 17 is the length of the "<key>frames</key>" text just found.
    size_t at = frames + 17;
    // Depth 1 is inside the frames dictionary, where keys are frame names; depth 2 and below hold
    // a frame's own properties. In "<dict><key>a.png</key><dict><key>x</key></dict></dict>" only
    // a.png is collected, and the last closing tag brings the depth back to 0 and ends the scan.
    int depth = 0;
    while (at < end) {
        const size_t open = plist.find('<', at);
        if (open == std::string::npos || open >= end) break;
        if (plist.compare(open, 6, "<dict>") == 0) {
            ++depth;
            at = open + 6;
        } else if (plist.compare(open, 7, "</dict>") == 0) {
            if (--depth <= 0) break;
            at = open + 7;
        } else if (plist.compare(open, 5, "<key>") == 0) {
            const size_t close = plist.find("</key>", open);
            if (close == std::string::npos) break;
            if (depth == 1) names.push_back(plist.substr(open + 5, close - open - 5));
            at = close + 6;
        } else {
            // Other tags are stepped over by one character, so the search moves on to the next
            // '<'.
            at = open + 1;
        }
    }
    return names;
}

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // "parts/arm.png" gives "arm.png"; a path without a slash comes back whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

bool ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFilePath) {
    // The description must be registered first, because the armature's name is known only from its
    // contents. An already registered file passes straight through, which lets a repeated call
    // bind another image.
    if (!addArmatureFileInfo(configFilePath)) return false;
    auto it = nameByFile_.find(keyOf(configFilePath));
    if (it == nameByFile_.end()) return false;
    const std::string name = it->second;
    FileUtils& files = FileUtils::getInstance();
    const std::string image = files.fullPathForFilename(imagePath);
    auto plist = files.getStringFromFile(plistPath);
    // A figure that draws its own pictures needs neither; only a placeholder figure says so.
    const bool placeholder = byName_[name] && byName_[name]->attachments.empty();
    if (image.empty() && placeholder)
        logInfo("ArmatureDataManager: image '%s' of '%s' not found", imagePath.c_str(), configFilePath.c_str());
    if (!plist && placeholder)
        logInfo("ArmatureDataManager: frame list '%s' of '%s' not found", plistPath.c_str(), configFilePath.c_str());
    // A missing image or frame list is not a failure: the description stays registered with the
    // attachment images it had.
    if (image.empty() || !plist) return true;
    const std::vector<std::string> frames = frameNamesOf(*plist);
    // Binding starts from the description as read, so a second image replaces the first.
    auto& original = unbound_[name];
    // Filled on the first binding only, while byName_ still holds the description as read.
    if (!original) original = byName_[name];
    // Edits a copy because living armatures may share the current set; they keep it, and only
    // armatures created later see the new images.
    auto bound = std::make_shared<anim::AnimationSet>(*original);
    for (auto& a : bound->attachments)
        if (std::find(frames.begin(), frames.end(), baseName(a.image)) != frames.end()) a.image = image;
    byName_[name] = std::move(bound);
    return true;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
    const std::string key = keyOf(configFilePath);
    // A known file is not read again, so changes on disk show only after removeArmatureFileInfo().
    if (nameByFile_.count(key)) return true;
    auto text = FileUtils::getInstance().getStringFromFile(configFilePath);
    if (!text) {
        logInfo("ArmatureDataManager: cannot read armature file '%s'", configFilePath.c_str());
        return false;
    }
    anim::ParseResult parsed = anim::parseArmatureDescriptor(*text, configFilePath);
    // Errors are logged even when the parser still produced data; only missing data makes the
    // registration fail.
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
    // A leftover original from the earlier description would otherwise be the base of the next
    // image binding.
    unbound_.erase(name);
    nameByFile_[key] = name;
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFilePath) {
    auto it = nameByFile_.find(keyOf(configFilePath));
    if (it == nameByFile_.end()) return;
    // The file entry goes last, since it->second supplies the name for both other erasures.
    // Armatures already created keep their data through their own shared pointer.
    byName_.erase(it->second);
    unbound_.erase(it->second);
    nameByFile_.erase(it);
}

bool ArmatureDataManager::isArmatureFileRegistered(const std::string& configFilePath) const {
    // Turns false for a file once another file registers the same armature name.
    return nameByFile_.count(keyOf(configFilePath)) > 0;
}

std::shared_ptr<const anim::AnimationSet> ArmatureDataManager::getAnimationData(const std::string& name) const {
    auto it = byName_.find(name);
    // Null for an unknown name. The caller shares ownership, so later removal or rebinding does
    // not affect a set it already holds.
    return it == byName_.end() ? nullptr : it->second;
}

} // namespace engine
