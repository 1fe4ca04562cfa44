/*
 * Runs the newbie guide: it picks the next unfinished guide from the player's status text, then
 * works through that guide's table rows one step per call. Calls to nextGuideStep drive it, coming
 * from a scene, the battle, a tapped dialog or an elapsed pause; past the last row,
 * finishGuideStep records the result and chooses again. The doing flag, the step index, the
 * current rows and a weak reference to the last root are shared by these methods. The rows must be
 * loaded by init and the status text by initData before a guide can be chosen.
 */
#include "manager/ManagerGuide.h"

#include <algorithm>
#include <cstdlib>

#include "GameGlobal.h"
#include "JsonConfig.h"
#include "LoadingFight.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "SceneHooks.h"
#include "SceneSwitcher.h"
#include "SceneSequence.h"
#include "UserData.h"
#include "base/BaseGenerals.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/anim/Armature.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/BattleFlags.h"
#include "game/BattleGuide.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerWeapon.h"
#include "scene/BattleStart.h"
#include "scene/BattleStartData.h"
#include "util/NodeFunctions.h"
#include "util/Popup.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {
// getGuideGenerals uses these ids as indexes into a list of four slots without a bounds check, so
// the array must not grow past four entries.
constexpr const auto& kGuideHeroIds = BattleGuide::kTutorialHeroIds;
constexpr const char* kArrowName = "newbie_guide";
constexpr const char* kArrowMovement = "Animation1";
constexpr const char* kTextBoxName = "guide_text_box";
constexpr const char* kDialogName = "GUIDE_DIALOG";
constexpr int kDialogZOrder = 100003;
constexpr const char* kPortrait = "fan_003";
constexpr const char* kGuideFailed = "新手引导失败。";

// Answers for whatever guide manager g_managerguide holds at the moment it is asked.
class ManagerGuideBattleGuide : public BattleGuide {
public:
    bool isGuideDoing() const override { return g_managerguide && g_managerguide->isGuideDoing(); }
    // The battle gets the id and step index copied out, not a pointer to the record, so it holds
    // nothing that a later step or a cleared manager could leave dangling.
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

// Null for a node no shared pointer owns (never throws, unlike shared_from_this).
engine::NodePtr shared(engine::Node* node) {
    return node ? node->weak_from_this().lock() : nullptr;
}

// The position is 1-based while completion types are 0-based, hence the + 1: a completion type of
// 4 would be position 5. The two positions tested here carry start conditions; the others are
// treated as sequence guides.
bool isTriggerPosition(int position) {
    return position == g_enum_n_complete_type::generals_skill_up + 1 ||
           position == g_enum_n_complete_type::touch_fight + 1;
}

// With the default null callback the outcome of the request goes unnoticed here, so a caller that
// must report a failure has to pass its own callback.
void sendSetGuide(int completeType, HttpCallback callback = nullptr) {
    sendHttpJson(g_enum_http_api_id::SET_GUIDE, engine::Json{{"completeType", completeType}}, std::move(callback));
}

// A text box over the guided button must not take the press meant for it.
void makeUntouchable(engine::Node& node) {
    // Disabling the parent alone would leave its children able to take touches, so the whole
    // subtree is walked.
    node.setTouchEnabled(false);
    for (const auto& child : node.getChildren())
        makeUntouchable(*child);
}

std::string describe(const BaseGuide& step) {
    return "guide " + std::to_string(step.getId()) + " step " + std::to_string(step.getStepIndex());
}

// These are the step types whose branch in runStep works on the root's nodes. A new branch there
// that uses the root has to be added here too, or it would run with a null root.
bool needsRoot(int stepType) {
    using namespace g_enum_n_step_type;
    return stepType == BUTTON || stepType == BUTTON_NO_MUST || stepType == PAUSE_TIME || stepType == TIPS;
}

void registerArrow() {
    loadArmature(getResPathStringUIArmature(kArrowName));
}
} // namespace

// Static, so it outlives clear(): once giveUpOnMissingNode sets it, a newly created manager also
// returns at once from nextGuideStep.
bool ManagerGuide::b_guide_close = false;
std::unique_ptr<ManagerGuide> g_managerguide;

ManagerGuide& ManagerGuide::getInstance() {
    if (!g_managerguide) {
        g_managerguide = std::make_unique<ManagerGuide>();
        g_managerguide->init();
    }
    return *g_managerguide;
}

void ManagerGuide::clear() {
    g_managerguide.reset();
}

// The fresh record's own values are passed as the fallbacks, so the defaults for missing numeric
// columns are kept in BaseGuide and not repeated here.
std::shared_ptr<BaseGuide> ManagerGuide::makeBaseGuide(const engine::Json& row) {
    auto g = BaseGuide::create();
    g->setId(initJsonField(row, "id", g->getId()));
    g->setStepIndex(initJsonField(row, "step_index", g->getStepIndex()));
    g->setType(initJsonField(row, "type", g->getType()));
    g->setPriority(initJsonField(row, "priority", g->getPriority()));
    g->setCount(initJsonField(row, "count", g->getCount()));
    g->setStepType(initJsonField(row, "step_type", g->getStepType()));
    g->setTextInfo(initJsonField(row, "text", ""));
    // A number or a numeric text; anything else counts as 0.
    double pause = 0;
    if (const engine::Json* p = jsonMember(row, "pause_time")) {
        if (p->is_number()) {
            pause = p->get<double>();
        } else if (p->is_string()) {
            const std::string s = p->get<std::string>();
            char* end = nullptr;
            const double v = std::strtod(s.c_str(), &end);
            // strtod leaves end at the start when it could read no number. So "2.5" gives 2.5 and
            // "3s" gives 3, while "abc" keeps the 0.
            if (end != s.c_str()) pause = v;
        }
    }
    g->setPauseTime(pause);
    g->setButtonName(initJsonField(row, "button_name", ""));
    g->setButtonIndex(initJsonField(row, "button_index", g->getButtonIndex()));
    g->setArrowPositionType(initJsonField(row, "arrow_position_type", g->getArrowPositionType()));
    g->setArrowRotation(initJsonField(row, "arrow_rotation", g->getArrowRotation()));
    g->setArrowPositionX(initJsonField(row, "arrow_position_x", g->getArrowPositionX()));
    g->setArrowPositionY(initJsonField(row, "arrow_position_y", g->getArrowPositionY()));
    g->setConditionType(initJsonField(row, "condition_type", g->getConditionType()));
    g->setConditionParam1(initJsonField(row, "condition_param1", g->getConditionParam1()));
    g->setConditionParam2(initJsonField(row, "condition_param2", g->getConditionParam2()));
    g->setFaceType(initJsonField(row, "face_type", g->getFaceType()));
    g->setFacePositionX(initJsonField(row, "face_position_x", g->getFacePositionX()));
    g->setFacePositionY(initJsonField(row, "face_position_y", g->getFacePositionY()));
    g->setTextBoxPositionX(initJsonField(row, "text_box_position_x", g->getTextBoxPositionX()));
    g->setTextBoxPositionY(initJsonField(row, "text_box_position_y", g->getTextBoxPositionY()));
    g->setSceneId(initJsonField(row, "scene_id", g->getSceneId()));
    g->setCompleteType(initJsonField(row, "complete_type", g->getCompleteType()));
    return g;
}

void ManagerGuide::init() {
    initRows(getJsonArrayData(g_enum_n_json_file_name_id::GUIDE));
    registerArrow();
}

// Splits the rows into the two lists by type and drops rows of any other type. Both lists are
// emptied first, so a second call replaces the rows instead of doubling them. The stable sorts
// keep table order among rows with equal keys.
void ManagerGuide::initRows(const std::vector<engine::Json>& rows) {
    t_baseguide_sequence.clear();
    t_baseguide_trigger.clear();
    for (const auto& row : rows) {
        auto g = makeBaseGuide(row);
        if (g->getType() == g_enum_n_guide_type::SEQUENCE)
            t_baseguide_sequence.push_back(g);
        else if (g->getType() == g_enum_n_guide_type::TRIGGER)
            t_baseguide_trigger.push_back(g);
    }
    std::stable_sort(t_baseguide_sequence.begin(), t_baseguide_sequence.end(),
                     [](const auto& a, const auto& b) { return a->getId() < b->getId(); });
    std::stable_sort(t_baseguide_trigger.begin(), t_baseguide_trigger.end(),
                     [](const auto& a, const auto& b) { return a->getPriority() < b->getPriority(); });
}

// Takes over the server's status text, one character per guide, and stops a running guide. With
// the doing flag off, the next nextGuideStep chooses from the new text.
void ManagerGuide::initData(const engine::Json& reply) {
    s_complete_value = initJsonField(reply, "guide", "");
    b_guide_doing = false;
    n_guide_step_index = 0;
    n_pause_time_begin = 0;
}

bool ManagerGuide::isGuideDoing() const {
    return b_guide_doing;
}

const BaseGuide* ManagerGuide::getGuideStepCurent() const {
    return baseguide_step_cur.get();
}

// Collects the rows of one guide in step order. The running index counts places in this result,
// not step_index values, so rows numbered 10, 20 and 30 run as steps 1, 2 and 3.
GuideRows ManagerGuide::getBaseGuideById(int guideId, const GuideRows& rows) const {
    GuideRows out;
    for (const auto& r : rows)
        if (r->getId() == guideId) out.push_back(r);
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a->getStepIndex() < b->getStepIndex(); });
    return out;
}

// Only selects the rows and raises the flag. The step index has to be 0 at this point, because
// nextGuideStep raises it right afterwards to reach the first row.
void ManagerGuide::executeGuideStep(int guideId, const GuideRows& rows) {
    t_baseguide_cur = getBaseGuideById(guideId, rows);
    b_guide_doing = true;
}

// Walks the status text from the front and starts the first guide that is still to be done and may
// start now. If none qualifies, the doing flag stays off and nextGuideStep returns without doing
// anything.
void ManagerGuide::chooseGuide() {
    const auto& ids = g_enum_n_complete_type::guideIds;
    for (size_t i = 0; i < s_complete_value.size(); ++i) {
        if (s_complete_value[i] != enum_n_guide_status::doing) continue;
        const int position = int(i) + 1;
        // Past the ninth position no guide exists: a "0" there ends the walk as a rowless sequence guide would.
        if (i >= ids.size()) return;
        const int guideId = ids[i];
        if (!isTriggerPosition(position)) {
            // An unfinished sequence guide ends the walk here, so the guides behind it wait until
            // it is done. An unfinished trigger guide whose condition fails is passed over
            // instead.
            const bool any = std::any_of(t_baseguide_sequence.begin(), t_baseguide_sequence.end(),
                                         [guideId](const auto& r) { return r->getId() == guideId; });
            if (any) executeGuideStep(guideId, t_baseguide_sequence);
            return;
        }
        // The trigger list is sorted by priority, so this finds the guide's row with the lowest
        // priority value. That row's condition and completion type are the ones used below, even
        // if it is not the first step.
        auto row = std::find_if(t_baseguide_trigger.begin(), t_baseguide_trigger.end(),
                                [guideId](const auto& r) { return r->getId() == guideId; });
        if (row == t_baseguide_trigger.end()) continue;
        const BaseGuide& first = **row;
        // Stays false for a condition type handled by neither branch, so such a guide does not
        // start.
        bool qualifies = false;
        if (first.getConditionType() == g_enum_n_condition_type::GENERALS_LEVEL) {
            // The level range includes both ends: with parameters 5 and 10, levels 5 and 10
            // qualify and 11 does not. This condition also needs the home page to be the newest
            // scene; the player level condition below does not.
            const int level = holdGeneralsMaxLevel();
            qualifies = first.getConditionParam1() <= level && level <= first.getConditionParam2() &&
                        newestSceneId() == g_enum_scene_id::HOME_PAGE_SCENE;
        } else if (first.getConditionType() == g_enum_n_condition_type::PLAYER_LEVEL) {
            const int level = userLevel();
            qualifies = first.getConditionParam1() <= level && level <= first.getConditionParam2();
        }
        if (!qualifies) continue;
        if (holdGeneralsMaxSkillLevel() > 1) {
            // A player who has raised a skill already knows the guide: the server is told, the walk goes on.
            sendSetGuide(first.getCompleteType());
            continue;
        }
        executeGuideStep(guideId, t_baseguide_trigger);
        return;
    }
}

int ManagerGuide::holdGeneralsMaxLevel() const {
    return ManagerWeapon::getInstance().getHoldGeneralsMaxLevel();
}

int ManagerGuide::holdGeneralsMaxSkillLevel() const {
    return ManagerWeapon::getInstance().getHoldGeneralsMaxSkillLevel();
}

int ManagerGuide::userLevel() const {
    return UserData::getInstance().getUserLevel();
}

int ManagerGuide::newestSceneId() const {
    return SceneSequence::getInstance()->getEndSceneId().first;
}

// Advances by one step. With no guide running it first chooses one; with the last row already done
// it finishes the guide, which calls back into this method for the next one.
void ManagerGuide::nextGuideStep(engine::Node* root, const SceneValue& data) {
    if (b_guide_close) return;
    // Finishing a guide calls this method again, so a chain of guides could recurse without end.
    // The test comes before the increment, so a refused call leaves the counter as it was.
    if (n_nesting >= kMaxNesting) {
        engine::reportError("guide calls nested " + std::to_string(n_nesting) +
                            " deep; the chain stops (" + (baseguide_step_cur ? describe(*baseguide_step_cur) : "") +
                            ")");
        return;
    }
    ++n_nesting;
    // The destructor lowers the counter on each way out, including the early returns below; a
    // missed decrement would use up the nesting limit for good.
    struct Unnest {
        int& n;
        ~Unnest() { --n; }
    } unnest{n_nesting};

    if (!b_guide_doing) chooseGuide();
    if (!b_guide_doing) return;
    // The index is 1-based and 0 means not started. With three rows, the first three calls run
    // rows 1 to 3 and the fourth raises it to 4, which is past the end and finishes the guide.
    ++n_guide_step_index;
    if (n_guide_step_index > int(t_baseguide_cur.size())) {
        finishGuideStep(root);
        return;
    }
    baseguide_step_cur = t_baseguide_cur[size_t(n_guide_step_index - 1)];
    // Remembered for updateGuide and resume, which get no root passed in. A call without a root,
    // or with a node no shared pointer owns, clears it.
    scene = root ? shared(root) : nullptr;
    // The record stays alive through the step even if a nested call replaces the current one.
    auto step = baseguide_step_cur;
    runStep(*step, root, data);
}

// Carries out one step and returns. Apart from a missing button, nothing here moves the guide on;
// the next step comes with the next call of nextGuideStep.
void ManagerGuide::runStep(const BaseGuide& step, engine::Node* root, const SceneValue& data) {
    using namespace g_enum_n_step_type;
    const int kind = step.getStepType();
    if (needsRoot(kind) && !root) {
        engine::logInfo("%s needs a screen and was reached without one; it waits for the next call",
                        describe(step).c_str());
        return;
    }
    engine::NodePtr rootPtr = shared(root);
    switch (kind) {
    case PAUSE_TIME:
        // A start time other than 0 is what tells updateGuide that a pause is running.
        n_pause_time_begin = engine::clock().wallSeconds();
        setNodeTouchOnlyByName(rootPtr, "", 0);
        break;
    case BUTTON: {
        removeArrow(root);
        engine::NodePtr node = getNodeByNameAndIndex(rootPtr, step.getButtonName(), step.getButtonIndex());
        if (!node || !node->isVisibleInTree()) {
            giveUpOnMissingNode(step);
            return;
        }
        // Reached only once the button is known to be visible. Restricting touch to a button that
        // is not there would leave the player with nothing to press.
        setNodeTouchOnlyByName(rootPtr, step.getButtonName(), step.getButtonIndex());
        showArrow(root, node.get(), step);
        break;
    }
    case TIPS:
        removeArrow(root);
        showFullScreenText(root, step);
        if (auto arrow = getNodeChildByName(rootPtr, kArrowName)) arrow->removeFromParent();
        break;
    case SCENE:
        GameGlobal::getInstance().setCurrentScene(step.getSceneId(), data);
        break;
    // Like BUTTON, but the touch restriction is left out, so the player may ignore the arrow and
    // use the rest of the screen.
    case BUTTON_NO_MUST: {
        removeArrow(root);
        engine::NodePtr node = getNodeByNameAndIndex(rootPtr, step.getButtonName(), step.getButtonIndex());
        if (!node || !node->isVisibleInTree()) {
            giveUpOnMissingNode(step);
            return;
        }
        showArrow(root, node.get(), step);
        break;
    }
    case BATTLE_SCENE:
        startTutorialBattle();
        break;
    // Does nothing by itself; it takes up one call, and the following call goes on to the next
    // row.
    case JUMP_STEP:
        break;
    default:
        engine::logInfo("%s has the unknown step type %d; it waits for the next call", describe(step).c_str(), kind);
        break;
    }
}

void ManagerGuide::giveUpOnMissingNode(const BaseGuide& step) {
    engine::reportError(describe(step) + ": the guided node \"" + step.getButtonName() + "\" #" +
                        std::to_string(step.getButtonIndex()) +
                        " is not on the screen; the tutorial closes for this run");
    // The guide is closed before the scene changes below, because a scene can call nextGuideStep
    // through the installed hook and must then find the guide closed.
    b_guide_close = true;
    b_guide_doing = false;
    n_guide_step_index = 0;
    n_pause_time_begin = 0;
    if (engine::Director::getInstance().getRunningScene())
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE);
}

// Opens the battle described by the guide's data file. With no battle screen or no usable data it
// logs and returns, with the step index left where it is.
void ManagerGuide::startTutorialBattle() {
    if (!sceneIdHasScreen(g_enum_scene_id::GAME_BATTLE_SCENE)) {
        engine::logInfo("the tutorial battle has no battle screen to open");
        return;
    }
    const engine::Json json = getJsonData(g_enum_n_json_file_name_id::BATTLE_GUIDE);
    if (!json.is_object()) {
        engine::logInfo("\"battleGuide.json\" holds no battle; the tutorial battle does not start");
        return;
    }
    // startBattle checks the data and refuses (logged) what cannot make a battle.
    startBattle(BattleStartData::fromJson(json), LoadingFight::create());
}

void ManagerGuide::finishGuideStep(engine::Node* root) {
    // The last row decides how the guide is recorded: its completion type, count and condition are
    // used here, whatever the earlier rows say.
    std::shared_ptr<BaseGuide> last = t_baseguide_cur.empty() ? baseguide_step_cur : t_baseguide_cur.back();
    // The flag and the index must be reset before the call at the end, or nextGuideStep would go
    // on with the finished guide instead of choosing another.
    b_guide_doing = false;
    n_guide_step_index = 0;
    n_pause_time_begin = 0;
    if (last) {
        const int completeType = last->getCompleteType();
        // A count of -1 leaves the local status unchanged, so chooseGuide can pick this guide
        // again. The server is told only once the highest hero level has passed the upper bound:
        // with a bound of 10, at level 11.
        if (last->getCount() == -1) {
            if (last->getConditionType() == g_enum_n_condition_type::GENERALS_LEVEL &&
                holdGeneralsMaxLevel() > last->getConditionParam2()) {
                sendSetGuide(completeType, [](bool ok, const engine::Json&) {
                    if (!ok) httpLogicGameError(kGuideFailed);
                });
            }
        } else if (completeType < 0 || completeType > g_enum_n_complete_type::touch_fight) {
            engine::logInfo("%s finished with the completion type %d, which names no guide; nothing is marked",
                            describe(*last).c_str(), completeType);
        } else {
            // The reply is not read: the server's copy wins at the next login anyway.
            sendSetGuide(completeType);
            const size_t at = size_t(completeType);
            // Lengthens a short text so that the index exists, filling the gap with unfinished
            // marks. A one-character text and completion type 3 give four characters, of which the
            // last is then marked complete.
            if (s_complete_value.size() <= at) s_complete_value.resize(at + 1, enum_n_guide_status::doing);
            s_complete_value[at] = enum_n_guide_status::complete;
        }
    }
    // Runs after the status is written, since chooseGuide reads that text and would otherwise
    // start the same guide again.
    nextGuideStep(root);
}

// Rewinds the guide without ending it: the doing flag and the rows stay, so the next nextGuideStep
// runs the first row again.
void ManagerGuide::resetGuideStep() {
    n_guide_step_index = 0;
    n_pause_time_begin = 0;
}

// Ends a timed pause and has to be called repeatedly while one runs. The elapsed time must exceed
// the pause: a pause of 2 begun at second 100 still waits at 102 and ends at 103.
void ManagerGuide::updateGuide() {
    if (!b_guide_doing || !baseguide_step_cur || n_pause_time_begin == 0) return;
    if (baseguide_step_cur->getStepType() != g_enum_n_step_type::PAUSE_TIME) return;
    if (double(engine::clock().wallSeconds() - n_pause_time_begin) <= baseguide_step_cur->getPauseTime()) return;
    // Cleared before advancing, because the next step may be a pause too and sets its own start
    // time, which clearing afterwards would wipe out.
    n_pause_time_begin = 0;
    // A root that has gone ends the pause as a call without one would.
    engine::NodePtr root = scene.lock();
    nextGuideStep(root.get());
}

void ManagerGuide::removeArrow(engine::Node* root) {
    if (!root) return;
    engine::NodePtr r = shared(root);
    if (auto arrow = getNodeChildByName(r, kArrowName)) arrow->removeFromParent();
    if (auto box = getNodeChildByName(r, kTextBoxName)) box->removeFromParent();
}

// Uses the root of the last step. If that node has been destroyed, the lock gives null and the
// call does nothing.
void ManagerGuide::resume() {
    engine::NodePtr root = scene.lock();
    resume(root.get());
}

void ManagerGuide::resume(engine::Node* root) {
    if (!root) return;
    if (auto dialog = getNodeChildByName(shared(root), kDialogName)) setNodeResume(dialog);
}

// Places the arrow for a button step and, if the step has a text, a text box beside it. Each early
// return after the arrow is added leaves the arrow standing without a box.
void ManagerGuide::showArrow(engine::Node* root, engine::Node* node, const BaseGuide& step) {
    if (!b_guide_doing || !node || !root) return;
    registerArrow();
    engine::ArmaturePtr arrow = engine::Armature::create(kArrowName);
    arrow->setName(kArrowName);
    arrow->getAnimation().play(kArrowMovement);
    arrow->setRotation(float(step.getArrowRotation()));
    arrow->setPosition(float(step.getArrowPositionX()), float(step.getArrowPositionY()));
    setNodeArmatureType(arrow);
    // The arrow and box offsets in the row are relative to this parent: to the button itself for
    // the NODE type, otherwise to the whole screen.
    engine::Node* parent = step.getArrowPositionType() == g_enum_n_arrow_position_type::NODE ? node : root;
    const bool optional = step.getStepType() == g_enum_n_step_type::BUTTON_NO_MUST;
    parent->addChild(arrow, optional ? g_enum_n_global_order_value::SCENE : g_enum_n_global_order_value::TOP_MAX);

    const std::string& text = step.getTextInfo();
    // A row may carry the literal word "null" as its text; it counts as no text and is not shown
    // to the player.
    if (text.empty() || text == "null") return;
    // The layout is loaded once, kept as a template and cloned for each box. A failed load leaves
    // the pointer null, so the next arrow tries again.
    if (!text_box_template) text_box_template = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::GUIDE_TEXT);
    auto tmpl = std::dynamic_pointer_cast<engine::ui::Widget>(text_box_template);
    if (!tmpl) return;
    engine::ui::WidgetPtr box = tmpl->clone();
    if (!box) return;
    auto panel = box->findChildByNameRecursive("Panel_14");
    auto image = std::dynamic_pointer_cast<engine::ui::ImageView>(box->findChildByNameRecursive("Image_1"));
    auto label = std::dynamic_pointer_cast<engine::ui::Text>(box->findChildByNameRecursive("Label_2"));
    if (panel) panel->setPosition(float(step.getTextBoxPositionX()), float(step.getTextBoxPositionY()));
    if (label) {
        label->setString(text);
        label->setAnchorPoint({0.f, 1.f});
    }
    if (image) {
        const engine::Size textSize = label ? label->getTextSize() : engine::Size{};
        image->setScale9Enabled(true);
        // The box hangs down from the panel's origin.
        image->setAnchorPoint({0.5f, 1.f});
        image->setPositionY(0);
        // The padding is 50 wide and 40 high. A text of 200 by 30 gives an image of 250 by 70 and
        // puts the label at (25, 50); from its top left anchor the text then spans x 25 to 225 and
        // y 20 to 50.
        image->setContentSize({textSize.width + 50, textSize.height + 40});
        if (label) label->setPosition(25, textSize.height + 20);
    }
    box->setName(kTextBoxName);
    makeUntouchable(*box);
    parent->addChild(box, g_enum_n_global_order_value::TOP_MAX + 1);
}

// Shows the step's text in a full-screen dialog and makes a tap on it advance the guide. If the
// layout does not load, nothing is shown and no handler is installed.
void ManagerGuide::showFullScreenText(engine::Node* root, const BaseGuide& step) {
    if (!root) return;
    engine::ui::WidgetPtr dialog = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::GUIDE_DIALOG);
    if (!dialog) return;
    dialog->setName(kDialogName);
    for (const char* name : {"zi", "zi_0"})
        if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(dialog->findChildByNameRecursive(name)))
            t->setString(step.getTextInfo());
    if (auto player = std::dynamic_pointer_cast<engine::ui::ImageView>(dialog->findChildByNameRecursive("player")))
        player->loadTexture(getResPathStringHeroProtosByName(kPortrait));
    auto show = [&](const char* name, bool on) {
        if (auto n = dialog->findChildByNameRecursive(name)) n->setVisible(on);
    };
    show("laugh", false);
    switch (step.getFaceType()) {
    case g_enum_n_face::LAUGH: show("laugh", true); break;
    case g_enum_n_face::SMILE: show("smile", true); break;
    case g_enum_n_face::SURPRISED: show("experience", true); break;
    case g_enum_n_face::BRANCH: show("angry", true); break;
    default: break;
    }
    auto backdrop = std::dynamic_pointer_cast<engine::ui::Widget>(
        dialog->findChildByNameRecursive("newbie_guide_dialog_box_bj"));
    auto next = std::dynamic_pointer_cast<engine::ui::Widget>(dialog->findChildByNameRecursive("newbie_guide_next"));
    // The handler is stored in widgets that belong to the dialog, so shared pointers in its
    // capture would form a cycle and keep the dialog alive. Weak ones also let the screen go while
    // the dialog waits.
    std::weak_ptr<engine::Node> weakRoot = shared(root);
    std::weak_ptr<engine::ui::Widget> weakDialog = dialog, weakBackdrop = backdrop, weakNext = next;
    auto handler = [weakRoot, weakDialog, weakBackdrop, weakNext](engine::ui::Widget*, engine::TouchPhase phase) {
        auto b = weakBackdrop.lock();
        auto n = weakNext.lock();
        using g_enum_n_node_touch_enable_type::DEFAULT;
        // Either one stamped refuses both: one dialog advances the guide once.
        if ((b && !isButtonTouch(b.get(), DEFAULT)) || (n && !isButtonTouch(n.get(), DEFAULT))) return;
        if (phase != engine::TouchPhase::Ended) return;
        if (b) setButtonTouchTime(b.get());
        if (n) setButtonTouchTime(n.get());
        // The old dialog goes before the guide advances, since the next step may add a new dialog
        // under the same name to the same root.
        if (auto d = weakDialog.lock()) removeUILayer(d);
        auto r = weakRoot.lock();
        if (g_managerguide) g_managerguide->nextGuideStep(r.get());
        g_battleFlags.updateGuide = true;
    };
    for (const auto& w : {backdrop, next}) {
        if (!w) continue;
        w->setTouchEnabled(true);
        w->addTouchEventListener(handler);
    }
    root->addChild(dialog, kDialogZOrder);
}

// Builds the tutorial's heroes and, as a side effect, puts their sprites into the first row of the
// fight configuration's list. The result has four slots, and a slot without a hero is null, so
// callers must test each one.
std::vector<std::shared_ptr<BaseGenerals>> ManagerGuide::getGuideGenerals() {
    std::vector<std::shared_ptr<BaseGenerals>> heroes(4);
    auto& config = ManagerFightConfig::getInstance();
    for (size_t i = 0; i < std::size(kGuideHeroIds); ++i) {
        heroes[i] = ManagerWeapon::getInstance().addGeneralsInfoTempById(kGuideHeroIds[i]);
        if (heroes[i])
            config.t_sprite_list[0][i] = engine::Sprite::create(getResPathStringHeroProtos(*heroes[i]));
        else
            engine::logInfo("the tutorial hero %d is not in the hero tables; its slot stays empty", kGuideHeroIds[i]);
    }
    return heroes;
}

// Connects the battle and the scene manager to the guide. Neither connection holds a manager, so
// this may run before one exists and stays valid after clear().
void ManagerGuide::installBattleGuide() {
    setBattleGuide(std::make_shared<ManagerGuideBattleGuide>());
    // Asks the global at each call, so that a scene built after the manager has gone tells no one.
    sceneManagerHooks().nextGuideStep = [](engine::Scene* scene) {
        if (g_managerguide) g_managerguide->nextGuideStep(scene);
    };
}
