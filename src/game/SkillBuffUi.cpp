// The buffs as the player sees them: two rows of icons on the HUD, the buff list a tap on
// an icon opens over the frozen battle, and the skill names rising over the HUD.
#include <algorithm>
#include <cmath>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "base/BaseBuffer.h"
#include "base/BaseSkillPackage.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "game/BattleStageSide.h"
#include "game/Enemy.h"
#include "game/Player.h"
#include "game/SkillEffects.h"
#include "manager/ManagerBattleBuffer.h"
#include "util/NodeFunctions.h"
#include "util/TouchGuard.h"

namespace {
namespace P = g_enum_n_skill_effect_buff_icon_pos_type;
namespace K = g_enum_n_skill_continued_type;

// Icons are numbered from 1 to 13 in each row. Names past the thirteenth get no icon.
constexpr int kRowSize = 13;
constexpr int kBuffListTag = 15;
// A tip climbs this far when it starts, and the last one of a run slides the same distance back
// down before it is removed, so it leaves at the height it started from.
constexpr float kTipRise = 49;
constexpr float kTipStep = 0.2f;
// The outline copies' colours, one per step of a tip; the main label keeps its own.
constexpr engine::Color3B kTipColours[] = {
    {255, 0, 0}, {0, 255, 0}, {255, 0, 255}, {255, 150, 0}, {255, 255, 255}};

// Gives the first part of an icon's node name; flushBufferLayer appends the number, as in
// "guai_1". A side other than ENEMY_BUF gets the hero row's prefix.
const char* rowPrefix(int side) {
    return side == P::ENEMY_BUF ? "guai_" : "wujiang_";
}

engine::NodePtr findIn(const engine::NodePtr& root, const std::string& name) {
    return root ? getNodeChildByName(root, name) : nullptr;
}

// Null when the node is missing and also when it is of another type, so callers need one test for
// both and a layout lacking a node is passed over.
template <class T> std::shared_ptr<T> findAs(const engine::NodePtr& root, const std::string& name) {
    return std::dynamic_pointer_cast<T>(findIn(root, name));
}

void setText(const engine::NodePtr& root, const std::string& name, const std::string& text) {
    if (auto t = findAs<engine::ui::Text>(root, name)) t->setString(text);
}

// Recolours the four copies "Label_275_1" to "Label_275_4". The main "Label_275" is left alone,
// which is why startNextTip can call this at each step without touching the readable text.
void colourOutline(const engine::NodePtr& tip, engine::Color3B c) {
    for (int k = 1; k <= 4; ++k)
        if (auto t = findAs<engine::ui::Text>(tip, "Label_275_" + std::to_string(k)))
            t->setTextColor({c.r, c.g, c.b, 255});
}
} // namespace

// --- the icon rows ---

void SkillEffects::flushBufferLayerByBaseSkillPackage(const std::shared_ptr<BaseSkillPackage>& package) {
    record("flushBufferLayerByBaseSkillPackage", package ? package->n_buff_pos_type : 0, package ? package->n_id : 0);
    // Without a package the changed side is unknown, so both rows are redrawn;
    // SkillEffects::initWeaponNodes uses this for the first drawing. A package whose position type
    // is neither row redraws nothing.
    if (!package) {
        flushBufferLayer(P::ENEMY_BUF);
        flushBufferLayer(P::GENERALS_BUF);
        return;
    }
    if (package->n_buff_pos_type == P::ENEMY_BUF || package->n_buff_pos_type == P::GENERALS_BUF)
        flushBufferLayer(package->n_buff_pos_type);
}

// Redraws one whole row from the buff manager's current icon names rather than patching single
// icons, so it can be called after any change. It does nothing without a battle scene, and takes
// the HUD from the scene when its own weak reference has expired.
void SkillEffects::flushBufferLayer(int side) {
    engine::NodePtr hud = widget.lock();
    auto s = battle_scene.lock();
    if (!hud && s) hud = s->getHudWidget();
    if (!s || !hud) return;
    const std::vector<std::string> names = ManagerBattleBuffer::getInstance().getEffectBuffIconNameList(side);
    std::weak_ptr<SkillEffects> self = weak_from_this();
    for (int i = 1; i <= kRowSize; ++i) {
        auto icon = findAs<engine::ui::ImageView>(hud, rowPrefix(side) + std::to_string(i));
        if (!icon) continue;
        // Icons count from 1 and names from 0. With three names, icons 1 to 3 show names[0] to
        // names[2], while 4 to 13 are hidden and closed to touch, so a vanished buff leaves
        // nothing to tap.
        if (size_t(i) <= names.size()) {
            icon->setVisible(true);
            icon->setTouchEnabled(true);
            // A row is redrawn at every buff change; an icon that shows the same buff keeps its picture.
            const std::string& name = names[size_t(i - 1)];
            const engine::Json& shown = icon->getUserValue("buff_icon");
            if (!shown.is_string() || shown.get<std::string>() != name) {
                icon->loadTexture(getResPathStringSkillBuffIcon(name));
                icon->setUserValue("buff_icon", name);
            }
            // The listener carries the side, not the buff: a tap on whichever icon opens the list
            // of the whole row. It holds this object weakly, since the HUD's icons may outlive it.
            icon->addTouchEventListener([self, side](engine::ui::Widget*, engine::TouchPhase phase) {
                if (phase != engine::TouchPhase::Ended) return;
                if (auto fx = self.lock()) fx->openBufferList(side);
            });
        } else {
            icon->setVisible(false);
            icon->setTouchEnabled(false);
        }
    }
}

// --- the buff list ---

engine::ui::WidgetPtr SkillEffects::showBufferUI(int side) {
    auto& ui = LoadgameUI::getInstance();
    auto root = ui.loadWidgetByID(g_enum_n_ui_file_name_id::BATTLE_BUF_LIST);
    auto line = ui.loadWidgetByID(g_enum_n_ui_file_name_id::BATTLE_BUF_ITEM);
    if (!root) return nullptr;
    if (auto bg = findAs<engine::ui::ImageView>(root, "buff_zhandou_bj")) bg->setScale9Enabled(true);
    setText(root, "dangqian_name", side == P::GENERALS_BUF ? "当前武将状态" : "怪物状态");
    auto list = findAs<engine::ui::ListView>(root, "ListView_6");
    for (const auto& buff : ManagerBattleBuffer::getInstance().getBaseBuffListCur(side)) {
        const auto& pkg = buff ? buff->baseSkillPackage : nullptr;
        if (!pkg || pkg->s_buff_icon.empty() || !line || !list) continue;
        auto item = line->clone();
        item->setVisible(true);
        setText(item, "jineng_name", "名称：" + pkg->s_buff_name);
        setText(item, "jinengz_shuoming", "介绍：" + pkg->getTips());
        // Only a CONTINUE buff has time to show, rounded down: a duration of 10 with n_start_time
        // at 3.4 leaves 6.6 and shows 6, while n_start_time at 12 gives -2 and shows 0. Other
        // kinds hide the number and the two nodes beside it.
        if (pkg->n_continue_type == K::CONTINUE) {
            // What is left when the list opens; a buff past its time shows 0, never less.
            const double left = std::max(0.0, std::floor(pkg->getContinueTime() - buff->n_start_time));
            setText(item, "number", std::to_string(static_cast<long long>(left)));
        } else {
            for (const char* n : {"number", "shengyu", "miao"})
                if (auto w = findIn(item, n)) w->setVisible(false);
        }
        if (auto icon = findAs<engine::ui::ImageView>(item, "buff_icon"))
            icon->loadTexture(getResPathStringSkillBuffIcon(pkg->s_buff_icon));
        list->pushBackCustomItem(item);
    }
    if (list) {
        list->setItemsMargin(6);
        list->setInertiaScrollEnabled(true);
        list->setBounceEnabled(true);
    }
    if (auto button = findAs<engine::ui::Widget>(root, "buff_jixugame")) {
        std::weak_ptr<SkillEffects> self = weak_from_this();
        button->addTouchEventListener([self](engine::ui::Widget* sender, engine::TouchPhase phase) {
            if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::DEFAULT)) return;
            if (phase != engine::TouchPhase::Ended) return;
            setButtonTouchTime(sender);
            if (auto fx = self.lock()) fx->closeBufferList();
        });
    }
    return root;
}

// Opens at most one list, and none while a cut-in or switch runs: they freeze the same scene tree,
// and closing the list resumes that whole tree, which would break into their frozen chain. It also
// refuses when the monster's HP is 0 or the hero is dead.
void SkillEffects::openBufferList(int side) {
    if (b_skill_animation_doing || buff_list_ui) return;
    auto e = enemy.lock();
    auto p = player.lock();
    auto s = battle_scene.lock();
    auto root = sceneRoot();
    if (!s || !root) return;
    if (s->getMonsterHp() == 0 || (e && e->comeOnOver == true)) return;
    if (p && (p->heroIsDead() || p->getHeroIsDead())) return;
    auto list = showBufferUI(side);
    if (!list) return;
    list->setVisible(true);
    s->playClickSound();
    pauseSkillTime();
    s->pauseBattleMusic();
    engine::Director::getInstance().setTimeScale(0);
    // The list is not yet a child of the root, so pausing the root's tree cannot catch it. Adding
    // it before this line would make its own resume below the one thing keeping its button alive.
    setNodePause(root);
    setNodeResume(list);
    list->setTag(kBuffListTag);
    root->addChild(list, s->getPauseLayerZOrder());
    buff_list_ui = list;
    notify("freeze");
    notify(std::string("buff list ") + (side == P::ENEMY_BUF ? "monster" : "hero") + " open");
}

// Undoes openBufferList: music, time scale, scene tree and skill time. Without an open list it
// returns first, so a stray call cannot set the time scale back to 1 during another freeze.
void SkillEffects::closeBufferList() {
    auto list = buff_list_ui;
    if (!list) return;
    // Cleared before the rest, which lets a new list open; the local pointer keeps the widget
    // alive until it is removed from its parent.
    buff_list_ui.reset();
    if (auto s = battle_scene.lock()) s->resumeBattleMusic();
    engine::Director::getInstance().setTimeScale(1);
    if (auto root = sceneRoot()) setNodeResume(root);
    resetSkillTime();
    list->removeFromParent();
    notify("buff list closed");
    notify("resume");
}

// --- name tips ---

void SkillEffects::updateShowBuffUITips(float) {
    if (n_buff_tips_state != 0 || t_skill_show_icon_name.empty()) return;
    startNextTip();
}

// Takes the oldest waiting name. The name leaves the queue before the template is looked up, so
// without a usable template it is reported and dropped, the state stays 0, and the next update
// goes on with the following name.
void SkillEffects::startNextTip() {
    const std::string name = t_skill_show_icon_name.front();
    t_skill_show_icon_name.erase(t_skill_show_icon_name.begin());
    auto tmpl = node_buff_ui.lock();
    if (!tmpl) {
        if (auto s = battle_scene.lock()) tmpl = s->getBuffTipTemplate();
        node_buff_ui = tmpl;
    }
    notify("tip " + name);
    if (!tmpl || !tmpl->getParent()) return;
    n_buff_tips_state = 1;
    auto tip = tmpl->clone();
    tip->setVisible(true);
    setText(tip, "Label_275", name);
    for (int k = 1; k <= 4; ++k) setText(tip, "Label_275_" + std::to_string(k), name);
    tmpl->getParent()->addChild(tip, tmpl->getLocalZOrder());
    t_skill_show_ui.push_back(tip);
    std::weak_ptr<SkillEffects> self = weak_from_this();
    std::weak_ptr<engine::ui::Widget> weakTip = tip;
    auto colour = [weakTip](int i) {
        return engine::CallFunc::create([weakTip, i] {
            if (auto t = weakTip.lock()) colourOutline(t, kTipColours[i]);
        });
    };
    // Ends a tip in one of two ways. While names still wait, this tip stays on screen and state 0
    // lets the next one start. When none wait, the run is over: with tips A, B and C, A and B
    // vanish together and C slides away.
    auto end = engine::CallFunc::create([self, weakTip] {
        auto fx = self.lock();
        if (!fx) return;
        if (auto t = weakTip.lock()) colourOutline(t, kTipColours[4]);
        if (!fx->t_skill_show_icon_name.empty()) {
            // The next tip starts on top of this one, which stays.
            fx->n_buff_tips_state = 0;
            return;
        }
        auto tips = std::move(fx->t_skill_show_ui);
        fx->t_skill_show_ui.clear();
        // Written as i + 1 < size because size is unsigned: with an empty list, size - 1 would
        // wrap round to a huge count.
        for (size_t i = 0; i + 1 < tips.size(); ++i)
            if (tips[i]) tips[i]->removeFromParent();
        if (!tips.empty() && tips.back()) {
            tips.back()->runAction(engine::Sequence::create(engine::MoveBy::create(kTipStep, {0, -kTipRise}),
                                                            engine::RemoveSelf::create()));
        }
        fx->n_buff_tips_state = 0;
    });
    // The rise takes 0.2 s, then colours 0 to 3 come at 0.2, 0.4, 0.6 and 0.8 s, and the end step
    // sets colour 4 at 1.0 s. Until that step the state is 1, so updateShowBuffUITips starts no
    // other tip.
    tip->runAction(engine::Sequence::create(
        engine::MoveBy::create(kTipStep, {0, kTipRise}), colour(0), engine::DelayTime::create(kTipStep), colour(1),
        engine::DelayTime::create(kTipStep), colour(2), engine::DelayTime::create(kTipStep), colour(3),
        engine::DelayTime::create(kTipStep), end));
}
