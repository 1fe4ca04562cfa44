/*
 * Builds the screen where heroes are put into the slots of several sets, one page per set, with a
 * card and a list row for each slot. What is drawn comes from the fight-config manager. A tap
 * opens the hero list with a request whose callback ends in pickHero, which stores the choice and
 * then redraws that card and row; a change reported by the manager goes through redrawSet instead.
 * Sets and slots count from 1, pages and list items from 0. The handlers hold the screen weakly,
 * so it must already be owned by a shared pointer when they are wired.
 */
#include "ui/hero/WeaponConfingInfo.h"

#include <algorithm>
#include <string>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "SceneSequence.h"
#include "base/BaseGenerals.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "manager/ManagerFightConfig.h"
#include "ui/TopInfo.h"
#include "ui/hero/HeroPickRequest.h"
#include "util/NodeFunctions.h"
#include "util/ValueFunctions.h"

namespace {

using engine::ui::findWidget;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::Widget;
using engine::ui::WidgetPtr;

constexpr const char* kFile = "weapon_confing_info.json";
constexpr const char* kRowName = "State_bar";
constexpr int kStars = 5;

std::string portraitOf(const BaseGenerals& hero) {
    return "res/hero/portrait/" + hero.getIconName() + ".png";
}

void setText(const WidgetPtr& row, const char* name, const std::string& text) {
    findWidget<Text>(row, name, WeaponConfingInfo::kRowFile)->setString(text);
}

void setImage(const WidgetPtr& row, const char* name, const std::string& file) {
    findWidget<ImageView>(row, name, WeaponConfingInfo::kRowFile)->loadTexture(file);
}

// The rounded value goes through an integer, because std::to_string on a double would print 123 as
// 123.000000.
std::string whole(double v) {
    return std::to_string(static_cast<long long>(mathGetRound(v)));
}

} // namespace

// The two steps run here and not in a constructor, as weak_from_this gives an empty pointer until
// make_shared has finished. initUI comes first, since it loads the widget that initUIPageView
// searches.
std::shared_ptr<WeaponConfingInfo> WeaponConfingInfo::create() {
    auto screen = std::make_shared<WeaponConfingInfo>();
    screen->initUI();
    screen->initUIPageView();
    return screen;
}

// Hands out the screen object along with its scene: the handlers hold it weakly, so taps stop
// working once nobody keeps that pointer.
ScreenResult WeaponConfingInfo::makeScreen(const SceneValue&) {
    auto screen = create();
    return {screen->getScene(), screen};
}

VELMORA_REGISTER_SCREEN(g_enum_scene_id::WEAPON_CONFING_INFO, &WeaponConfingInfo::makeScreen);

void WeaponConfingInfo::initUI() {
    scene = engine::Scene::create();
    widget_centet_info = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::WEAPON_CONFING_INFO);
    if (!widget_centet_info) widget_centet_info = Widget::create();
    scene->addChild(widget_centet_info);

    // Back goes home as the bottom bar's home button does: a new way through the screens starts there.
    LoadgameUI& ui = LoadgameUI::getInstance();
    ui.addTopInfo(scene.get(), g_enum_n_top_info_type::GENERALS_CONFING_INFO_AND_GENERALS_HOLD_NUM,
                  [](Widget*, engine::TouchPhase phase) {
                      if (phase != engine::TouchPhase::Ended) return;
                      if (g_scenesequence) g_scenesequence->removeAll();
                      GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::HOME_PAGE_SCENE);
                  });
    ui.addBottomMenu(scene.get());
}

// Set 1 is page 0. Gives null before the page view has been looked up, and cardOf and listOf pass
// that null on.
WidgetPtr WeaponConfingInfo::pageOf(int set) const {
    return pageView_ ? pageView_->getPage(size_t(set - 1)) : nullptr;
}

WidgetPtr WeaponConfingInfo::cardOf(int set, int slot) const {
    WidgetPtr page = pageOf(set);
    if (!page) return nullptr;
    return findWidget(findWidget(page, "bg2", kFile), "chara" + std::to_string(slot), kFile);
}

std::shared_ptr<engine::ui::ListView> WeaponConfingInfo::listOf(int set) const {
    WidgetPtr page = pageOf(set);
    return page ? findWidget<engine::ui::ListView>(page, "listview", kFile) : nullptr;
}

void WeaponConfingInfo::initUIPageView() {
    pageView_ = findWidget<engine::ui::PageView>(widget_centet_info, "page_view", kFile);
    auto first = findWidget(widget_centet_info, "page_layer", kFile);
    // The other pages are copies of the page as the layout gives it, before anything is drawn into it.
    pristinePage_ = first->clone();
    // Rows come from a layout file of their own. The template stays hidden, so scrollviewAll has
    // to make each clone visible.
    WidgetPtr rowLayout = engine::ui::LayoutReader::load(kRowFile);
    rowTemplate_ = findWidget(rowLayout, kRowName, kRowFile);
    rowTemplate_->setVisible(false);

    // Set 1 uses the page already in the layout, and the later sets get clones that are added in
    // order, so that page set - 1 belongs to its set as pageOf expects.
    for (int set = 1; set <= kSets; ++set) {
        WidgetPtr page = set == 1 ? first : pristinePage_->clone();
        auto cards = findWidget(page, "bg2", kFile);
        for (int slot = 1; slot <= kSlots; ++slot)
            createHandleProtoSprite(findWidget(cards, "chara" + std::to_string(slot), kFile), set, slot);
        if (set > 1) pageView_->addPage(page);
    }
    // A second pass, because listOf reaches a list through the page view and would not find a page
    // that has not been added yet.
    for (int set = 1; set <= kSets; ++set)
        scrollviewAll(listOf(set), set);

    const int current = g_managerfinghtconfig ? g_managerfinghtconfig->getCurrentFightIndex() : 1;
    findWidget(widget_centet_info, "main_set", kFile)->setVisible(current == 1);
    auto left = findWidget(widget_centet_info, "left", kFile);
    auto right = findWidget(widget_centet_info, "right", kFile);
    // The first page is the one on show at the start, with nothing to its left; onPageTurned takes
    // over from the first turn.
    left->setVisible(false);

    std::weak_ptr<engine::ui::PageView> weakPages = pageView_;
    auto arrow = [weakPages](int step) {
        return [weakPages, step](Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Began) return;
            auto pages = weakPages.lock();
            if (!pages) return;
            // Kept as a signed number so that a step left from page 0 gives -1 and is turned away,
            // where an unsigned index would wrap to a huge one.
            const long to = pages->getCurrentPageIndex() + step;
            if (to < 0 || to >= long(pages->getPages().size())) return;
            pages->scrollToPage(size_t(to));
        };
    };
    left->addTouchEventListener(arrow(-1));
    right->addTouchEventListener(arrow(1));
    runActionArrow(left, true);
    runActionArrow(right, false);

    std::weak_ptr<WeaponConfingInfo> weak = weak_from_this();
    pageView_->addEventListener([weak](engine::ui::PageView* pages, engine::ui::PageViewEvent) {
        if (auto self = weak.lock()) self->onPageTurned(pages->getCurrentPageIndex());
    });

    // Changes made elsewhere while this screen exists reach it here, and just the reported set is
    // drawn again.
    if (g_managerfinghtconfig)
        setListener_ = g_managerfinghtconfig->addSetChangeListener([weak](int set) {
            if (auto self = weak.lock()) self->redrawSet(set);
        });
}

// The page counts from 0 and the labels from 1: page 2 lights point_3 and writes 3. The current
// set is asked for at each turn, so the main_set mark follows a change made since the last one.
void WeaponConfingInfo::onPageTurned(long page) {
    for (int k = 1; k <= kSets; ++k)
        findWidget(widget_centet_info, "point_" + std::to_string(k), kFile)->setVisible(k == page + 1);
    findWidget<Text>(widget_centet_info, "set_now", kFile)->setString(std::to_string(page + 1));
    const int current = g_managerfinghtconfig ? g_managerfinghtconfig->getCurrentFightIndex() : 1;
    findWidget(widget_centet_info, "main_set", kFile)->setVisible(page + 1 == current);
    findWidget(widget_centet_info, "left", kFile)->setVisible(page > 0);
    findWidget(widget_centet_info, "right", kFile)->setVisible(page < kSets - 1);
}

// Every slot gets a row, an empty one too, pushed in slot order. The card taps and redrawSet rely
// on this when they take item slot - 1 as the slot's row.
void WeaponConfingInfo::scrollviewAll(const std::shared_ptr<engine::ui::ListView>& list, int set) {
    if (!list) return;
    list->setBounceEnabled(true);
    for (int slot = 1; slot <= kSlots; ++slot) {
        WidgetPtr row = rowTemplate_->clone();
        row->setVisible(true);
        list->pushBackCustomItem(row);
        auto hero = g_managerfinghtconfig ? g_managerfinghtconfig->getWeaponObject(set, slot) : nullptr;
        if (hero)
            changeHeroInfo(list, row, hero);
        else
            showPrompt(row, set, slot);
    }
}

// Turns a row into the invitation to pick a hero by hiding the three hero panels; changeHeroInfo
// reverses this. It can run again on the same row, as redrawSet does for a slot that has become
// empty.
void WeaponConfingInfo::showPrompt(const WidgetPtr& row, int set, int slot) {
    for (const char* name : {"frame_state", "equipment_bar", "summom_panel"})
        findWidget(row, name, kRowFile)->setVisible(false);
    findWidget(row, "battle_click_bar", kRowFile)->setVisible(true);
    // Once a prompt, the row keeps its tap: a later tap replaces the slot's hero. The rows take touches by
    // their layout; a filled one has nothing listening.
    if (row->hasUserValue("pick_wired")) return;
    row->setUserValue("pick_wired", true);
    std::weak_ptr<WeaponConfingInfo> weak = weak_from_this();
    std::weak_ptr<Widget> weakRow = row;
    row->addTouchEventListener([weak, weakRow, set, slot](Widget*, engine::TouchPhase phase) {
        if (phase != engine::TouchPhase::Ended) return;
        auto self = weak.lock();
        auto tapped = weakRow.lock();
        if (!self || !tapped) return;
        // The card is looked up at the tap, so the row need not hold on to it; pickHero accepts a
        // null card and then redraws the row alone.
        self->pushPicker(set, slot, self->cardOf(set, slot), tapped);
    });
}

// Fills the fields of all three hero panels but shows just frame_state. Rows are reused for
// another hero, so whatever differs between heroes has to be written here.
void WeaponConfingInfo::changeHeroInfo(const std::shared_ptr<engine::ui::ListView>&, const WidgetPtr& row,
                                       const std::shared_ptr<BaseGenerals>& hero) {
    if (!row || !hero) return;
    row->setVisible(true);
    setText(row, "Name_state", hero->getName());
    setText(row, "name_summom", hero->getName());
    auto grade = findWidget<Text>(row, "Class_state", kRowFile);
    grade->setString(hero->getRankTypeString());
    const engine::Color3B colour = hero->getHeroGradeTextColor();
    grade->setTextColor({colour.r, colour.g, colour.b, 255});
    setText(row, "hero_level_state", std::to_string(hero->getLevelCurrent()));
    setText(row, "hero_hp_state", whole(hero->getHp()));
    setText(row, "hero_atk_state", whole(hero->getAttack()));
    setText(row, "hero_def_state", whole(hero->getDefense()));
    setText(row, "hero_force_state", std::to_string(getEquationGeneralsAPValue(*hero)));
    const std::string head = getResPathStringHeroHead(hero->getIconName());
    if (engine::FileUtils::getInstance().isFileExist(head))
        for (const char* name : {"portrait_state", "portrait_equip", "portrait_summom"})
            setImage(row, name, head);
    setImage(row, "Country_state", getResPathStringCamp(hero->getCamp()));
    for (const char* name : {"Attribute_wind", "Attribute_wind_equip", "Attribute_wind_state"})
        setImage(row, name, getResPathStringHeroNatureType(*hero));
    for (const char* name : {"Category_sword", "Category_sword_equip", "Category_sword_state"})
        setImage(row, name, getResPathStringHeroWeaponIconType(*hero));
    // Stars above the hero's count are hidden as well as the others shown: with 3 stars, 4 and 5
    // go dark, even if the row showed a hero with 5 before.
    for (int k = 1; k <= kStars; ++k) {
        const bool lit = k <= hero->getStarCurrent();
        findWidget(row, "star_state_" + std::to_string(k), kRowFile)->setVisible(lit);
        findWidget(row, "star_equip_" + std::to_string(k), kRowFile)->setVisible(lit);
    }
    findWidget(row, "frame_state", kRowFile)->setVisible(true);
    for (const char* name : {"equipment_bar", "summom_panel", "battle_click_bar"})
        findWidget(row, name, kRowFile)->setVisible(false);
}

// Wires the card's tap and draws the slot's hero, if it has one. It does not take an old portrait
// away, so a caller with a card already drawn must remove that first, as pickHero does.
void WeaponConfingInfo::createHandleProtoSprite(const WidgetPtr& card, int set, int slot) {
    if (!card) return;
    std::weak_ptr<WeaponConfingInfo> weak = weak_from_this();
    std::weak_ptr<Widget> weakCard = card;
    // The layout makes the cards take touches: wiring one again changes nothing of its touch (a guide's lock
    // holds until its next step).
    card->addTouchEventListener([weak, weakCard, set, slot](Widget*, engine::TouchPhase phase) {
        if (phase != engine::TouchPhase::Ended) return;
        auto self = weak.lock();
        auto tapped = weakCard.lock();
        if (!self || !tapped) return;
        auto list = self->listOf(set);
        // Fetched at the tap, because the cards are wired before the lists are filled.
        WidgetPtr row = list ? list->getItem(size_t(slot - 1)) : nullptr;
        self->pushPicker(set, slot, tapped, row);
    });
    auto hero = g_managerfinghtconfig ? g_managerfinghtconfig->getWeaponObject(set, slot) : nullptr;
    if (hero) createProto(card, hero);
}

// Cuts a card-sized window out of the portrait at the hero's offset. For a card of 100 by 200, a
// picture of 512 by 512 and an offset of (-20, 30), the window keeps columns 0 to 80 and rows 30
// to 230.
void WeaponConfingInfo::createProto(const WidgetPtr& card, const std::shared_ptr<BaseGenerals>& hero) {
    if (!card || !hero) return;
    auto portrait = engine::Sprite::create(portraitOf(*hero));
    // The part of the picture from the hero's offset, the card's size; what lies outside the picture stays
    // clear (picture rows run top down).
    const engine::Size card_ = card->getContentSize();
    const engine::Size picture = portrait->getContentSize();
    const float x = float(hero->n_proto_position_rect_x), y = float(hero->n_proto_position_rect_y);
    const float left = std::max(0.f, x), top = std::max(0.f, y);
    const float right = std::min(picture.width, x + card_.width), bottom = std::min(picture.height, y + card_.height);
    // The window misses the picture altogether, so the card stays without a portrait.
    if (right <= left || bottom <= top) return;
    portrait->setTextureRect({left, top, right - left, bottom - top});
    portrait->setAnchorPoint({0, 0});
    // Shifts the cut piece to where it lies in the window. In the example above x is 0 + 20 = 20
    // and y is 30 + 200 - 230 = 0; had the picture been 180 high, y would be 50, leaving the strip
    // below clear.
    portrait->setPosition(left - x, y + card_.height - bottom);
    // The tag is how pickHero and redrawSet find the portrait to remove it.
    card->addChild(portrait, 0, kPortraitTag);
}

// Ties a pick to its set, slot, card and row and opens the hero list with it. The callback returns
// whether the hero was taken, and false also when this screen has gone by then.
void WeaponConfingInfo::pushPicker(int set, int slot, const WidgetPtr& card, const WidgetPtr& row) {
    auto request = std::make_shared<HeroPickRequest>();
    std::weak_ptr<WeaponConfingInfo> weak = weak_from_this();
    std::weak_ptr<Widget> weakCard = card, weakRow = row;
    request->callback = [weak, weakCard, weakRow, set, slot](int heroId) {
        auto self = weak.lock();
        if (!self) return false;
        return self->pickHero(set, slot, weakCard.lock(), weakRow.lock(), heroId);
    };
    GameGlobal::getInstance().setPushScene(g_enum_scene_id::GENERALS_LIST, request);
}

bool WeaponConfingInfo::pickHero(int set, int slot, const WidgetPtr& card, const WidgetPtr& row, int heroId) {
    // A hero may stand in a set once, and picking the one already in this slot is refused too. The
    // test covers this set alone, so being in another set is no obstacle here.
    if (!g_managerfinghtconfig || g_managerfinghtconfig->isHaveWeaponById(set, heroId)) return false;
    // Stored before any drawing, since the card and the row both read their hero back from the
    // manager.
    g_managerfinghtconfig->setChangeListIndex(set, slot, heroId);
    if (card) {
        card->removeChildByTag(kPortraitTag);
        // Wired again, which draws the new hero's portrait once.
        createHandleProtoSprite(card, set, slot);
    }
    if (row) changeHeroInfo(listOf(set), row, g_managerfinghtconfig->getWeaponObject(set, slot));
    return true;
}

// Brings the cards and rows of one set in line with the manager; a set number outside 1 to kSets
// is ignored.
void WeaponConfingInfo::redrawSet(int set) {
    if (set < 1 || set > kSets || !g_managerfinghtconfig) return;
    auto list = listOf(set);
    for (int slot = 1; slot <= kSlots; ++slot) {
        auto hero = g_managerfinghtconfig->getWeaponObject(set, slot);
        if (WidgetPtr card = cardOf(set, slot)) {
            // Removed whether or not a hero follows, so an emptied slot loses its picture. The
            // card's tap handler is untouched, which is why createProto is enough here.
            card->removeChildByTag(kPortraitTag);
            if (hero) createProto(card, hero);
        }
        WidgetPtr row = list ? list->getItem(size_t(slot - 1)) : nullptr;
        if (!row) continue;
        if (hero)
            changeHeroInfo(list, row, hero);
        else
            showPrompt(row, set, slot);
    }
}
