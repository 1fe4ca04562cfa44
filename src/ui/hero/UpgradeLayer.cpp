/*
 * Applies experience items to a hero locally and settles with the server when the popup closes. A
 * use passes capTest and addExperience, changes the hero and the held count at once, is counted in
 * t_used and restarts the bar; sendUpHeroLevel later sends the counts together and undoes them if
 * refused. t_items and t_cells run in parallel, and the selection indexes both from 1, with 0 for
 * none. The bar keeps its own level, percent and experience, so it can trail the hero and catch up
 * frame by frame. showUpgradeInfo has to come first, since it sets the hero, the widgets and the
 * opening values.
 */
#include "ui/hero/UpgradeLayer.h"

#include <algorithm>
#include <cmath>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "UserData.h"
#include "base/BaseGenerals.h"
#include "base/BaseGood.h"
#include "dialog/DialogTip.h"
#include "engine/Action.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/anim/Armature.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerWeapon.h"
#include "sound/Sound.h"
#include "ui/hero/GeneralsDetails.h"
#include "util/IconFunctions.h"
#include "util/KitSound.h"
#include "util/NodeFunctions.h"
#include "util/ValueFunctions.h"

namespace {

using engine::ui::findWidget;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::Widget;
using engine::ui::WidgetPtr;

constexpr const char* kGoodsFile = "beibao_frame_1.json";
constexpr const char* kNoItem = "没有物品可供武将升级";
constexpr const char* kCapped = "达到等级限制，无法升级。";
// The repeat is scheduled on the layer and the bar's step on the loading bar, under separate keys,
// so that stopping a held button leaves the running bar alone.
constexpr const char* kRepeatKey = "repeat_use";
constexpr const char* kBarKey = "bar_step";
constexpr int kWaitTag = 7105;
constexpr int kCountLabels = 5;
constexpr float kCellStepX = 120, kCellStepY = 116, kCellLeft = 10;

// Without the weapon manager the need is 0, which capTest takes for a cap and startBar for a full
// bar.
long long needOf(int level) {
    return g_managerweapon ? g_managerweapon->getLevelMaxExp(level) : 0;
}

// Read afresh at each use, so a player cap raised while the popup is open counts from the next
// item on.
UpgradeLayer::Caps capsOf(const BaseGenerals& hero) {
    return {UserData::getInstance().getHeroMaxLevel(), hero.getLevelMax()};
}

// The cell carries its count in five labels, num_icon_1 to num_icon_5; all of them are written
// together, or old digits would remain in some.
void setCount(const WidgetPtr& cell, int count) {
    for (int i = 1; i <= kCountLabels; ++i)
        findWidget<Text>(cell, "num_icon_" + std::to_string(i), kGoodsFile)->setString(std::to_string(count));
}

// Gives the reply's record if it is an object for this very hero, else null; a missing heroid
// reads as -1 and so does not match. The pointer leads into the reply and is good no longer than
// the reply itself.
const engine::Json* recordOf(const engine::Json& reply, int heroId) {
    const engine::Json* hero = jsonMember(reply, "hero");
    if (!hero || !hero->is_object() || initJsonField<int>(*hero, "heroid", -1) != heroId) return nullptr;
    return hero;
}

} // namespace

// FREE lets a level be passed, ROOM lets experience grow within the level, BLOCKED refuses both.
// With a need of 500 at the cap level, 499 gives ROOM and 500 gives BLOCKED; below both caps the
// answer is FREE whatever the experience.
UpgradeLayer::Room UpgradeLayer::capTest(long long exp, int level, const Caps& caps, const NeedFn& need) {
    if (level > caps.heroCap || level > caps.levelMax) return Room::BLOCKED;
    const long long n = need ? need(level) : 0;
    // A level the table cannot take further holds like a cap, so the levelling loop always ends.
    if (level == caps.heroCap || level == caps.levelMax || n <= 0) return exp < n ? Room::ROOM : Room::BLOCKED;
    return Room::FREE;
}

// With needs of 100 at level 1 and 150 at level 2, 80 experience at level 1 plus an item of 200
// makes 280: level 1 takes 100, level 2 takes 150, and the result is level 3 with 30. Were level 2
// the cap, the result would be level 2 with 150 and the other 30 lost. The value's fraction is cut
// off before the sum, and need must be callable here, unlike in capTest.
UpgradeLayer::Progress UpgradeLayer::addExperience(Progress from, double value, const Caps& caps, const NeedFn& need) {
    long long e = from.exp + static_cast<long long>(value);
    int l = from.level;
    while (need(l) <= e) {
        if (capTest(e, l, caps, need) == Room::FREE) {
            e -= need(l);
            ++l;
        } else {
            e = std::max<long long>(need(l), 0);
            break;
        }
    }
    return {l, e};
}

// Below the target level a frame adds 5 percent: from 0 the bar reaches 100 in 20 frames, and the
// 21st passes the level and starts again at 0. On the target level a frame adds 1 until the target
// is reached, so a target of 40.5 is left at 41 when counting from 0.
bool UpgradeLayer::barFrame(Bar& bar, int targetLevel, double targetPercent) {
    if (bar.level != targetLevel) {
        bar.percent += 5;
        if (bar.percent > 100) {
            ++bar.level;
            bar.percent = 0;
            return true;
        }
        return false;
    }
    if (bar.percent < targetPercent) bar.percent += 1;
    return false;
}

std::shared_ptr<UpgradeLayer> UpgradeLayer::create() {
    return std::make_shared<UpgradeLayer>();
}

// Asking for the name has a side effect: it also turns on touch for the popup's own panel, the one
// getPanelName names.
std::string UpgradeLayer::getClosePanelName() {
    if (auto w = widget_info.lock()) findWidget(w, "lv_up_eatbook", kFile)->setTouchEnabled(true);
    return "eatbook_canvas";
}

UpgradeLayer::Shown UpgradeLayer::showUpgradeInfo(const std::shared_ptr<GeneralsDetails>& details,
                                                  const std::shared_ptr<BaseGenerals>& hero) {
    generalsdetails = details;
    basegenerals = hero;
    auto popupLayer = engine::Layer::create();
    layer_ = popupLayer;
    WidgetPtr root = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::UPGRADE);
    if (!root) root = Widget::create();
    widget_info = root;
    findWidget<ImageView>(root, "lv_up_eatbook", kFile)->setScale9Enabled(true);
    auto grid = findWidget<engine::ui::ScrollView>(root, "scrollView", kFile);
    grid->setBounceEnabled(false);
    popupLayer->addChild(root);

    if (hero) {
        // sendUpHeroLevel writes these three back to the hero if the server refuses the uses, so
        // they are taken before the first use can change them.
        n_open_level = hero->getLevelCurrent();
        n_open_exp = hero->getExperienceCurrent();
        n_open_exp_max = hero->getExperiencelMax();
        findWidget<ImageView>(root, "frame_eatbook", kFile)->loadTexture(getResPathStringGeneralsGradeIconBack(*hero));
        const std::string head = getResPathStringHeroHead(hero->getIconName());
        if (engine::FileUtils::getInstance().isFileExist(head))
            findWidget<ImageView>(root, "portrait_eatbook", kFile)->loadTexture(head);
        findWidget<ImageView>(root, "Attribute_eatbook", kFile)->loadTexture(getResPathStringHeroNatureType(*hero));
        findWidget<ImageView>(root, "category_sword_eatbook", kFile)
            ->loadTexture(getResPathStringHeroWeaponIconType(*hero));
        // The bar begins at the hero's present state instead of running up from level 1. Both
        // values must be set before startBar, which works out the starting percent from them.
        t_bar.level = hero->getLevelCurrent();
        n_shown_exp = hero->getExperienceCurrent();
    }
    startBar();
    buildCells();

    // The handlers keep the popup; it holds its layer and widgets weakly, so it goes with its layer.
    auto self = shared_from_this();
    // A press uses one item at once and starts the wait; if the button is still held when the wait
    // ends, useItem is scheduled at the repeat interval. Release and cancel both go through
    // stopRepeat, so a finger sliding off ends the run too.
    findWidget(root, "Button_eat_eatbook", kFile)->addTouchEventListener([self](Widget*, engine::TouchPhase phase) {
        switch (phase) {
        case engine::TouchPhase::Began: {
            playKitEffect("ui");
            self->useItem();
            engine::NodePtr l = self->layer();
            if (!l) return;
            std::weak_ptr<UpgradeLayer> weak = self;
            auto wait = engine::Sequence::create(engine::DelayTime::create(kHoldDelay), engine::CallFunc::create([weak] {
                auto popup = weak.lock();
                engine::NodePtr target = popup ? popup->layer() : nullptr;
                if (!target) return;
                popup->isContinuousUse = true;
                target->schedule(
                    [weak](float) {
                        if (auto p = weak.lock()) p->useItem();
                    },
                    kRepeatInterval, kRepeatKey);
            }));
            // The tag lets stopRepeat cancel a wait that has not run out, which is what keeps a
            // short tap to a single use.
            wait->setTag(kWaitTag);
            l->runAction(wait);
            break;
        }
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled:
            self->stopRepeat();
            break;
        default:
            break;
        }
    });
    for (const char* name : {"Button_return_eatbook", "no_button_eatbook"}) {
        findWidget(root, name, kFile)->addTouchEventListener([self](Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            playKitEffect("ui");
            engine::NodePtr l = self->layer();
            if (g_managerguide) g_managerguide->nextGuideStep(l ? l->getParent() : nullptr);
            if (l) setLayerRemove(l);
            self->sendUpHeroLevel();
        });
    }
    std::weak_ptr<UpgradeLayer> weak = self;
    // Lets the caller send the uses when the popup is closed by something other than its buttons.
    // It does nothing once the popup is gone, and b_sent turns a second call into a no-op.
    return {popupLayer, [weak] {
                if (auto p = weak.lock()) p->sendUpHeroLevel();
            }};
}

void UpgradeLayer::buildCells() {
    WidgetPtr root = widget_info.lock();
    auto grid = findWidget<engine::ui::ScrollView>(root, "scrollView", kFile);
    WidgetPtr goods = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::GOODS_INFO);
    if (!goods) goods = Widget::create();
    WidgetPtr cellTemplate = findWidget(goods, "canvas_icon", kGoodsFile);

    t_items = g_managergood ? g_managergood->getHoldBaseGoogBySupplyType(g_enum_s_supply_type::EXP) : GoodList{};
    const int n = int(t_items.size());
    float height = grid->getContentSize().height;
    // Up to eight items, two rows of four, fit the grid as it is. Beyond that each further row
    // adds 120: nine items make (9 + 3) / 4 = 3 rows and a height of 355, thirteen make four rows
    // and 475.
    if (n > 8) {
        height = 235.0f + float((n + 3) / 4 - 2) * 120.0f;
        grid->setInnerContainerSize({grid->getContentSize().width, height});
        grid->setBounceEnabled(true);
    }
    // The cells sit inside the popup's own widgets and hold it weakly; a tap after the popup has
    // gone is ignored.
    std::weak_ptr<UpgradeLayer> weak = weak_from_this();
    for (int i = 1; i <= n; ++i) {
        const std::shared_ptr<BaseGood>& item = t_items[std::size_t(i - 1)];
        WidgetPtr cell = cellTemplate->clone();
        cell->setVisible(true);
        findWidget<ImageView>(cell, "frame_icon", kGoodsFile)
            ->loadTexture(getResPathStringGoodsIconType(item->getStringGrade() + "_2"));
        findWidget(cell, "equip_icon", kGoodsFile)->setVisible(false);
        findWidget(cell, "fragment_icon", kGoodsFile)->setVisible(false);
        engine::SpritePtr cut =
            getSpriteByMaskSprite(engine::Sprite::create(getResPathStringGoodsIconType(item->getRes())),
                                  engine::Sprite::create(getResPathStringGoodsIconType("black_2")));
        if (cut) {
            cut->setAnchorPoint({0, 0});
            findWidget(cell, "icon_panel", kGoodsFile)->addChild(cut);
        }
        setCount(cell, item->getHoldNumber());
        // The tag is the item's place counted from 1, the same number select and useItem work
        // with, so a tap can hand it on as it is.
        cell->setTag(i);
        cell->setAnchorPoint({0, 0});
        // Cells are placed by their lower left corner, counting rows down from the top. The sixth
        // has (6 - 1) % 4 = 1 and (6 + 3) / 4 = 2, so it stands at x = 130 and 232 below the top.
        cell->setPosition(kCellLeft + float((i - 1) % 4) * kCellStepX, height - float((i + 3) / 4) * kCellStepY);
        cell->setTouchEnabled(true);
        cell->addTouchEventListener([weak](Widget* sender, engine::TouchPhase phase) {
            if (phase == engine::TouchPhase::Began) playKitEffect("ui");
            if (phase != engine::TouchPhase::Ended) return;
            if (auto self = weak.lock()) self->select(sender->getTag());
        });
        grid->getInnerContainer()->addChild(cell);
        t_cells.push_back(cell);
    }
    select(n > 0 ? 1 : 0);
}

// Takes the child with tag 1 off the old cell before the new one gets its effect, so choosing the
// same cell twice does not pile effects up. An index of 0, or one past the cells, leaves nothing
// marked.
void UpgradeLayer::select(int index) {
    if (n_selection >= 1 && std::size_t(n_selection) <= t_cells.size())
        if (auto old = t_cells[std::size_t(n_selection - 1)].lock()) old->removeChildByTag(1);
    n_selection = index;
    if (index >= 1 && std::size_t(index) <= t_cells.size())
        if (auto cell = t_cells[std::size_t(index - 1)].lock()) setSelectEffect(cell.get());
}

// Covers both stages of a held press, the pending wait and the running repeat, and may be called
// when neither is there. Besides the button, useItem calls it when it has nothing to use or the
// hero is capped, and sendUpHeroLevel before it counts the uses.
void UpgradeLayer::stopRepeat() {
    if (engine::NodePtr l = layer()) {
        l->stopActionByTag(kWaitTag);
        l->unschedule(kRepeatKey);
    }
    isContinuousUse = false;
}

void UpgradeLayer::refreshDetails() {
    if (auto details = generalsdetails.lock()) details->updateInfo();
}

void UpgradeLayer::useItem() {
    std::shared_ptr<BaseGood> item = n_selection >= 1 && std::size_t(n_selection) <= t_items.size()
                                         ? t_items[std::size_t(n_selection - 1)]
                                         : nullptr;
    if (!item || !basegenerals) {
        if (g_dialogtip) g_dialogtip->setShow(kNoItem);
        stopRepeat();
        return;
    }
    BaseGenerals& hero = *basegenerals;
    const Caps caps = capsOf(hero);
    // Tested before anything is spent, so a capped hero costs the player no item; stopping the
    // repeat keeps a held button from showing the tip again and again.
    if (capTest(hero.getExperienceCurrent(), hero.getLevelCurrent(), caps, needOf) == Room::BLOCKED) {
        if (g_dialogtip) g_dialogtip->setShow(kCapped);
        stopRepeat();
        return;
    }
    // capTest can still answer ROOM at the table's last level while experience is short of the
    // need. Such a use ends here without a tip, as does one of an item with none left.
    if (item->getHoldNumber() <= 0 || hero.getLevelCurrent() >= hero.getLevelMax()) return;

    // Level and experience are worked out together from the hero's old values, before the setters
    // below change either.
    const Progress to =
        addExperience({hero.getLevelCurrent(), hero.getExperienceCurrent()}, item->getSupplyValue(), caps, needOf);
    hero.setLevelCurrent(to.level);
    hero.setExperiencelMax(needOf(to.level));
    item->setHoldNumber(item->getHoldNumber() - 1);
    const std::size_t index = std::size_t(n_selection - 1);
    WidgetPtr cell = t_cells[index].lock();
    if (cell) setCount(cell, item->getHoldNumber());
    // A used-up cell is hidden but stays in t_cells, and its item in t_items, so the tags of the
    // other cells still point at their own items.
    if (item->getHoldNumber() <= 0) {
        if (cell) {
            cell->setVisible(false);
            cell->setTouchEnabled(false);
        }
        // The later cells close the gap, each taking the place of the one before it.
        for (std::size_t k = t_cells.size(); k-- > index + 1;) {
            auto later = t_cells[k].lock();
            auto before = t_cells[k - 1].lock();
            if (later && before) later->setPosition(before->getPosition());
        }
        // With nothing selected, the next repeat of a held button finds no item, shows the tip and
        // stops, rather than going on to eat another kind of item unasked.
        select(0);
    }
    if (g_managergood) g_managergood->removeHoldGoodByNumberZero(item);
    hero.setExperienceCurrent(to.exp);
    refreshDetails();
    // Follows the hero's setters, because the target level and percent are read from the hero when
    // the bar is restarted.
    startBar();
    // Counted by id, so ten uses of one item become one entry with num 10 in the request. The item
    // is still held by t_items, whatever the inventory did with it above.
    t_used.add(item->getId());
    engine::NodePtr l = layer();
    if (g_managerguide) g_managerguide->nextGuideStep(l ? l->getParent() : nullptr);
}

void UpgradeLayer::startBar() {
    WidgetPtr root = widget_info.lock();
    if (!root || !basegenerals) return;
    const BaseGenerals& hero = *basegenerals;
    auto fraction = findWidget<Text>(root, "Fraction_num_eatbook", kFile);
    auto base = findWidget<Text>(root, "Base_num_eatbook", kFile);
    auto levelText = findWidget<Text>(root, "LV_num_eatbook", kFile);
    auto bar = findWidget<engine::ui::LoadingBar>(root, "ProgressBar_eatbook", kFile);
    auto point = findWidget(root, "Point_1", kFile);
    fraction->setString(std::to_string(hero.getExperienceCurrent()));
    base->setString(std::to_string(hero.getExperiencelMax()));

    const int level = hero.getLevelCurrent();
    const long long need = needOf(level);
    long long target = hero.getExperienceCurrent();
    if (g_managerweapon) {
        // The experience is turned into a total and split again. When the split gives a level
        // above the hero's, as it may for a hero held at a cap with the need met, the bar aims at
        // the full need, 100 percent, and not at the start of a level the hero has not reached.
        const auto [exp, splitLevel] =
            g_managerweapon->getTotalExpConvertToCurExp(g_managerweapon->getCurExpConvertToTotalExp(hero));
        target = splitLevel > level ? need : exp;
    }
    const double targetPercent = need > 0 ? double(target) * 100.0 / double(need) : 100.0;
    const long long shownNeed = needOf(t_bar.level);
    // Starts from what the bar last showed, not from the hero: 40 shown out of 200 begins at 20
    // percent. A need of 0 counts as full, which also avoids a division by zero.
    t_bar.percent = shownNeed > 0 ? double(n_shown_exp) * 100.0 / double(shownNeed) : 100.0;

    std::weak_ptr<UpgradeLayer> weak = weak_from_this();
    std::weak_ptr<Text> weakFraction = fraction, weakBase = base, weakLevel = levelText;
    std::weak_ptr<engine::ui::LoadingBar> weakBar = bar;
    std::weak_ptr<Widget> weakPoint = point;
    // A use can come while the last animation is still running; without this, the old step with
    // its old target would go on beside the new one.
    bar->unschedule(kBarKey);
    bar->schedule(
        [weak, weakFraction, weakBase, weakLevel, weakBar, weakPoint, level, targetPercent](float) {
            auto self = weak.lock();
            auto f = weakFraction.lock();
            auto b = weakBase.lock();
            auto lv = weakLevel.lock();
            auto progress = weakBar.lock();
            if (!self || !self->basegenerals || !f || !b || !lv || !progress) return;
            // Read before barFrame can raise the level, so the frame that passes the last level
            // still counts as catching up.
            const bool catchingUp = self->t_bar.level != level;
            if (barFrame(self->t_bar, level, targetPercent)) {
                if (auto holder = weakPoint.lock()) {
                    setNodeArmatureType(holder);
                    loadArmatureJson("res/Animation/dengjitisheng/dengjitisheng");
                    engine::ArmaturePtr effect = engine::Armature::create("dengjitisheng");
                    if (effect && !effect->isEmpty()) {
                        setNodeArmatureType(effect);
                        effect->setAnchorPoint({0.5f, 0.5f});
                        effect->getAnimation().playWithIndex(0, -1, 0);
                        holder->addChild(effect);
                    }
                }
                if (g_sound) g_sound->playEffect("level_up");
            }
            const std::string shownNeed = std::to_string(needOf(self->t_bar.level));
            if (catchingUp) {
                // The hero's experience belongs to the target level and would be wrong against a
                // level still being passed, so both labels show that level's need until the bar
                // arrives.
                f->setString(shownNeed);
                b->setString(shownNeed);
            } else {
                f->setString(std::to_string(self->n_shown_exp));
                b->setString(shownNeed);
            }
            lv->setString(std::to_string(self->t_bar.level));
            // Steps of 1 can overshoot, as 99.4 on the way to 100 becomes 100.4, hence the limit.
            progress->setPercent(float(std::min(self->t_bar.percent, 100.0)));
            // Set after the texts are written, so the new experience appears from the next frame
            // on.
            self->n_shown_exp = self->basegenerals->getExperienceCurrent();
        },
        0, kBarKey);
}

void UpgradeLayer::sendUpHeroLevel() {
    // Once an opening: a close button and the backdrop can both act while the popup shrinks.
    if (b_sent) return;
    b_sent = true;
    stopRepeat();
    // An opening without uses sends nothing, yet it still counts as sent.
    if (t_used.getLength() == 0 || !basegenerals) return;
    engine::Json supplys = engine::Json::array();
    for (const auto& [id, num] : t_used.get())
        supplys.push_back(engine::Json{{"propid", id}, {"num", num}});
    const int heroId = basegenerals->getId();
    // The reply can arrive after the popup has gone, so the callback carries its own copies of the
    // uses and opening values and keeps the hero alive, but holds the details screen weakly.
    std::weak_ptr<GeneralsDetails> details = generalsdetails;
    std::shared_ptr<BaseGenerals> hero = basegenerals;
    const std::map<std::string, int> used = t_used.get();
    const int openLevel = n_open_level;
    const long long openExp = n_open_exp, openExpMax = n_open_exp_max;
    sendHttpJson(g_enum_http_api_id::UP_HERO_LEVEL, engine::Json{{"heroId", heroId}, {"supplys", supplys}},
                 [details, hero, used, openLevel, openExp, openExpMax, heroId](bool ok, const engine::Json& reply) {
                     if (!ok) {
                         setHttpTip(jsonMember(reply, "msg"));
                         // The server kept nothing of these uses: the items come back, the hero is as it was.
                         if (g_managergood)
                             for (const auto& [id, num] : used)
                                 g_managergood->addbaseGoodById(std::atoi(id.c_str()), num);
                         hero->setLevelCurrent(openLevel);
                         hero->setExperienceCurrent(openExp);
                         hero->setExperiencelMax(openExpMax);
                     } else if (const engine::Json* record = recordOf(reply, heroId)) {
                         // The server's record takes over from the locally computed level and
                         // experience.
                         if (g_managerweapon) g_managerweapon->updataGeneralsInfoByNetData(*record, true);
                     } else {
                         engine::logInfo("upHeroLevel: the reply carries no record of hero %d; nothing changed",
                                         heroId);
                         // The uses stay as applied locally, and the details screen is not
                         // refreshed, since the hero has not changed since the last use.
                         return;
                     }
                     if (auto d = details.lock()) d->updateInfo();
                 });
}
