#include "manager/ManagerGuide.h"

#include "util/ValueFunctions.h"

bool ManagerGuide::b_guide_close = false;
std::unique_ptr<ManagerGuide> g_managerguide;

ManagerGuide& ManagerGuide::getInstance() {
    if (!g_managerguide) g_managerguide = std::make_unique<ManagerGuide>();
    return *g_managerguide;
}

void ManagerGuide::clear() {
    g_managerguide.reset();
}

void ManagerGuide::initData(const engine::Json& reply) {
    s_complete_value = initJsonField(reply, "guide", "");
}

void ManagerGuide::nextGuideStep(engine::Node*, const SceneValue&) {}

void ManagerGuide::removeArrow(engine::Node*) {}

bool ManagerGuide::isGuideDoing() const {
    return false;
}

const BaseGuide* ManagerGuide::getGuideStepCurent() const {
    return nullptr;
}

void ManagerGuide::updateGuide() {}
