#include "manager/ManagerGuide.h"

#include "ResPath.h"
#include "base/BaseGenerals.h"
#include "engine/Sprite.h"
#include "game/BattleGuide.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerWeapon.h"
#include "util/ValueFunctions.h"

namespace {
constexpr int kGuideHeroIds[] = {1051, 1006};

// Answers for whatever guide manager g_managerguide holds at the moment it is asked.
class ManagerGuideBattleGuide : public BattleGuide {
public:
    bool isGuideDoing() const override { return g_managerguide && g_managerguide->isGuideDoing(); }
    std::optional<GuideStepRef> getGuideStepCurent() const override {
        if (!g_managerguide) return std::nullopt;
        const BaseGuide* step = g_managerguide->getGuideStepCurent();
        if (!step) return std::nullopt;
        return GuideStepRef{step->getId(), step->getStepIndex()};
    }
    void nextGuideStep(engine::Node* root) override {
        if (g_managerguide) g_managerguide->nextGuideStep(root);
    }
    void removeArrow(engine::Node* root) override {
        if (g_managerguide) g_managerguide->removeArrow(root);
    }
};
} // namespace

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

std::vector<std::shared_ptr<BaseGenerals>> ManagerGuide::getGuideGenerals() {
    std::vector<std::shared_ptr<BaseGenerals>> heroes(4);
    auto& config = ManagerFightConfig::getInstance();
    for (size_t i = 0; i < std::size(kGuideHeroIds); ++i) {
        heroes[i] = ManagerWeapon::getInstance().addGeneralsInfoTempById(kGuideHeroIds[i]);
        if (heroes[i]) config.t_sprite_list[0][i] = engine::Sprite::create(getResPathStringHeroProtos(*heroes[i]));
    }
    return heroes;
}

void ManagerGuide::installBattleGuide() {
    setBattleGuide(std::make_shared<ManagerGuideBattleGuide>());
}
