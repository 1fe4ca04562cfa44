/*
 * Passes greying and bone lookups to the engine, remembers which mask belongs to which JPEG path,
 * and reads the process's memory size from Linux's /proc.
 */
#include "platform/NativeUtil.h"

#include <fstream>
#include <unistd.h>

#include "engine/MaskedSprite.h"
#include "engine/anim/SkeletonAnimation.h"

std::unique_ptr<NativeUtil> g_nativeutil;

std::unique_ptr<NativeUtil> NativeUtil::create() {
    return std::unique_ptr<NativeUtil>(new NativeUtil());
}

void NativeUtil::setNodeGray(engine::Node* sprite) {
    if (sprite) sprite->setGrey(true);
}

engine::Vec2 NativeUtil::getOsselBonePos(const std::string& boneName, const engine::SkeletonAnimation* skeleton) const {
    if (!skeleton) return {};
    return skeleton->getBonePosition(boneName);
}

void NativeUtil::setJpgTransparent(const std::string& jpgPath, const std::string& maskPath) {
    // A second call for the same path replaces its mask; only later createSprite calls see the
    // change.
    masks_[jpgPath] = maskPath;
}

std::string NativeUtil::getJpgMask(const std::string& jpgPath) const {
    auto it = masks_.find(jpgPath);
    return it == masks_.end() ? std::string() : it->second;
}

engine::SpritePtr NativeUtil::createSprite(const std::string& file) const {
    std::string mask = getJpgMask(file);
    // An empty mask path counts as no mask.
    if (mask.empty()) return engine::Sprite::create(file);
    return engine::MaskedSprite::create(file, mask);
}

long long NativeUtil::getMemory() const {
    // statm: total and resident size, in pages.
    std::ifstream statm("/proc/self/statm");
    long long total = 0, resident = 0;
    if (!(statm >> total >> resident)) return 0;
    long page = sysconf(_SC_PAGESIZE);
    // Pages become bytes: 500 resident pages of 4096 bytes give 2048000. sysconf returns -1 on
    // failure, which yields 0 here.
    return page > 0 ? resident * page : 0;
}
