/*
 * Makes a buff by copying the package into a new shared object and moving the target list in; the
 * age and the list number keep their initial values.
 */
#include "base/BaseBuffer.h"

#include "base/BaseSkillPackage.h"

std::shared_ptr<BaseBuffer> BaseBuffer::create(const BaseSkillPackage& package, SkillTargets targets) {
    auto b = std::make_shared<BaseBuffer>();
    b->baseSkillPackage = std::make_shared<BaseSkillPackage>(package);
    b->t_target_info = std::move(targets);
    return b;
}
