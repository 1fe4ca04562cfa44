/*
 * Builds and runs the home screen: a page view of hero sets, an animated lead hero, the player's
 * figures and the buttons to other screens. initUI loads two layouts into one scene and builds the
 * pages before the lead, because the lead is chosen from the set on view. Cards and lead are drawn
 * from what the formation manager holds at that moment, so a change is shown by drawing them
 * again. A hero pick runs from a card's replace button through the pushed hero list back to
 * onPick, and onHuan then redraws the set. The scene's handlers hold the page weakly, since the
 * page itself holds the scene.
 */
#include "ui/home/HomePage.h"

#include <algorithm>
#include <string>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "UserData.h"
#include "base/BaseGenerals.h"
#include "base/BaseGuide.h"
#include "dialog/DialogTip.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerMail.h"
#include "manager/ManagerMidasTouch.h"
#include "manager/ManagerUserData.h"
#include "manager/ManagerWeapon.h"
#include "ui/ChangeInfo.h"
#include "ui/ScreenScene.h"
#include "ui/email/MailContent.h"
#include "ui/hero/GeneralsDetailsData.h"
#include "ui/hero/HeroPickRequest.h"
#include "ui/home/HomeHooks.h"
#include "util/IconFunctions.h"
#include "util/KitSound.h"
#include "util/NodeFunctions.h"
#include "util/Popup.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {

using engine::TouchPhase;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::Widget;
using engine::ui::WidgetPtr;

constexpr const char* kCenterFile = "home_2_1.json";
// Scene order: the two layouts lie at 0, the swap animation just above them at 1, popups at 100
// and the start-up notice over them all.
constexpr int kFunctionLayerZ = 100;
constexpr int kNoticeZ = 100000;
constexpr int kReplacementZ = 1;
constexpr float kLeadScale = 1.6f;
constexpr int kStars = 5;
constexpr const char* kNotOpen = "该功能还未开放。";

// The running guide's id, or 0 when none runs.
int runningGuideId() {
    if (!g_managerguide || !g_managerguide->isGuideDoing()) return 0;
    const BaseGuide* step = g_managerguide->getGuideStepCurent();
    return step ? step->getId() : 0;
}

void toast(const std::string& text, bool block = true) {
    if (g_dialogtip) g_dialogtip->setShow(text, block);
}

// The first widget of the name under root (depth first, as the layout reads), or null.
WidgetPtr named(const engine::NodePtr& root, const std::string& name) {
    // The cast gives null also when the node found is not a widget, so callers test one result for
    // both cases.
    return std::dynamic_pointer_cast<Widget>(getNodeChildByName(root, name));
}

void setText(const WidgetPtr& root, const std::string& name, const std::string& text) {
    // A name the layout lacks, or one that belongs to another kind of widget, is skipped, so a
    // changed layout loses that text and nothing else.
    if (auto t = std::dynamic_pointer_cast<Text>(named(root, name))) t->setString(text);
}

void setImage(const WidgetPtr& root, const std::string& name, const std::string& file) {
    if (auto i = std::dynamic_pointer_cast<ImageView>(named(root, name))) i->loadTexture(file);
}

void setShown(const WidgetPtr& w, bool on) {
    if (w) w->setVisible(on);
}

// A handler that asks the DEFAULT guard at every event, claims the touch on began and acts on release.
Widget::TouchListener guarded(std::function<void(Widget*)> act) {
    return [act = std::move(act)](Widget* w, TouchPhase phase) {
        if (!isButtonTouch(w, g_enum_n_node_touch_enable_type::DEFAULT)) return;
        if (phase == TouchPhase::Ended) act(w);
    };
}

} // namespace

std::shared_ptr<HomePage> HomePage::create(const SceneValue& notice) {
    // The object must be owned by a shared_ptr before initUI runs: initUI takes weak_from_this for
    // its handlers, and inside a constructor that would give an empty pointer.
    auto page = std::make_shared<HomePage>();
    page->initUI(notice);
    return page;
}

ScreenResult HomePage::makeScreen(const SceneValue& data) {
    auto page = create(data);
    // The page is handed over beside its scene because the handlers refer to it weakly; with no
    // owner it would be gone at once and the buttons would do nothing.
    return {page->getScene(), page};
}

VELMORA_REGISTER_SCREEN(g_enum_scene_id::HOME_PAGE_SCENE, &HomePage::makeScreen);

engine::ScenePtr HomePage::getScene() {
    if (auto s = std::dynamic_pointer_cast<ScreenScene>(scene)) {
        // The enter and exit handlers are attached here and not in initUI, so a scene read
        // straight from the member would run neither onEnterScene nor onExit. They capture weakly,
        // as a strong capture would make page and scene keep each other alive.
        std::weak_ptr<HomePage> weak = weak_from_this();
        s->setEnterHandler([weak] {
            if (auto self = weak.lock()) self->onEnterScene();
        });
        s->setExitHandler([weak] {
            if (auto self = weak.lock()) self->onExit();
        });
    }
    return scene;
}

WidgetPtr HomePage::center(const std::string& name) const {
    return named(widget_centet_info, name);
}

WidgetPtr HomePage::back(const std::string& name) const {
    return named(widget_back_info, name);
}

void HomePage::initUI(const SceneValue& notice) {
    scene = ScreenScene::create();
    layer_player = engine::Node::create();
    LoadgameUI& ui = LoadgameUI::getInstance();
    widget_back_info = ui.loadWidgetByID(g_enum_n_ui_file_name_id::HOME_PAGE_BACK_INFO);
    widget_centet_info = ui.loadWidgetByID(g_enum_n_ui_file_name_id::HOME_PAGE_CENTER_INFO);
    // An empty widget stands in for a layout that fails to load. The lookups below then find
    // nothing and skip their work, and the scene still gets two real children.
    if (!widget_back_info) widget_back_info = Widget::create();
    if (!widget_centet_info) widget_centet_info = Widget::create();
    // The lead's layer hangs under the stage widget, so hiding the stage hides the lead with it.
    if (WidgetPtr stage = back("player_position")) stage->addChild(layer_player);
    setShown(back("home_bj_yinying"), false);
    scene->addChild(widget_back_info, 0);
    scene->addChild(widget_centet_info, 0);
    ui.addBottomMenu(scene.get(), "btnPage");

    // The newest notice, once, when the login's switch asked for it. Only its flag asks: a guide's last
    // switch home carries whatever its step was given (a hero from the skill pop-up), which is no ask.
    if (notice.getBool() && g_managermail) {
        const auto& notices = g_managermail->getNoticeList();
        if (!notices.empty()) {
            auto content = MailContent::create();
            engine::NodePtr layer = content->showDefaultInfo(notices.front());
            if (layer) {
                scene->addChild(layer, kNoticeZ);
                setLayerScaleTo(*content);
                closeLayer(*content, layer);
            }
        }
    }

    if (WidgetPtr head = center("Image_66")) {
        std::weak_ptr<HomePage> weak = weak_from_this();
        head->setTouchEnabled(true);
        head->addTouchEventListener([weak](Widget* w, TouchPhase phase) {
            if (!isButtonTouch(w, g_enum_n_node_touch_enable_type::DEFAULT)) return;
            // This one acts as the finger goes down, unlike the buttons wrapped in guarded, which
            // act on release.
            if (phase != TouchPhase::Began) return;
            auto self = weak.lock();
            if (!self) return;
            playKitEffect("ui");
            auto info = ChangeInfo::create();
            engine::NodePtr layer = info->initUI();
            if (!layer) return;
            self->scene->addChild(layer, kFunctionLayerZ);
            setLayerScaleTo(*info);
            closeLayer(*info, layer);
        });
    }

    // The order matters: initWeapon reads the page view's current index to know which set to draw,
    // so the pages must stand and the opening page must be chosen first.
    initUIPageView();
    initWeapon();
    initDoor();
    initWeaponConfing();
    setShown(center("Image_106"), g_managermail && g_managermail->getNoOpenNumber() > 0);
    setShown(center("Image_99"), g_manageruserdata && g_manageruserdata->isSignin());
    initInfo();

    std::weak_ptr<HomePage> weak = weak_from_this();
    // An interval of 0 asks for a call on each frame; updateFrame uses it to keep gold, stamina
    // and the marks current without any change events.
    scene->schedule(
        [weak](float) {
            if (auto self = weak.lock()) self->updateFrame();
        },
        0, "home_refresh");
    if (g_managerfinghtconfig) {
        // A refused set change puts the set back; its page shows the sets as they stand.
        setListener_ = g_managerfinghtconfig->addSetChangeListener([weak](int set) {
            auto self = weak.lock();
            // The set number comes from outside, so it is checked before it becomes a page index.
            // A set whose page was not built, as while an early guide runs, is passed over.
            if (!self || set < 1 || set > kSets || !self->page(set)) return;
            for (int slot = 1; slot <= kSlots; ++slot) self->createProtoSprite(self->cardOf(set, slot), set, slot);
            // The lead belongs to the set on view; a change to another set touches just that set's
            // cards.
            if (set == self->n_last_shown_set) self->initWeapon();
        });
    }
    b_built = true;
}

WidgetPtr HomePage::page(int set) const {
    // Sets count from 1 and pages from 0, so set 3 is page index 2. The set must be at least 1: a
    // 0 would turn into a huge unsigned index.
    return pageview ? pageview->getPage(size_t(set - 1)) : nullptr;
}

WidgetPtr HomePage::cardOf(int set, int slot) const {
    // The search starts at the set's own page because each page is a copy with the same widget
    // names; from the layout's root it would find the first match, whatever the set.
    return named(page(set), "chara" + std::to_string(slot));
}

WidgetPtr HomePage::cardButton(int set, int slot, const std::string& prefix) const {
    return named(cardOf(set, slot), prefix + std::to_string(slot));
}

engine::SkeletonAnimationPtr HomePage::leadGeneral() const {
    // The lead is found by its tag and not held in a member, so after a removal this gives null
    // and not a stale animation.
    return layer_player ? std::dynamic_pointer_cast<engine::SkeletonAnimation>(layer_player->getChildByTag(kLeadTag))
                        : nullptr;
}

void HomePage::initUIPageView() {
    pageview = std::dynamic_pointer_cast<engine::ui::PageView>(center("page_view"));
    WidgetPtr pageLayer = center("page_layer");
    if (!pageview || !pageLayer) {
        engine::reportError(std::string(kCenterFile) + ": the set pages' view or template is missing");
        return;
    }
    // The template stays as the layout gives it; every page is a copy.
    pageTemplate_ = pageLayer->clone();
    pageLayer->setVisible(false);
    pageview->removeAllPages();
    const int guide = runningGuideId();
    // While a guide with an id below kCardGuideId runs, just the first set gets a page. At
    // kCardGuideId itself all pages are built here, and onEnterScene later cuts them down to the
    // first.
    const int pages = guide != 0 && guide < kCardGuideId ? 1 : kSets;
    // createProtoSprite fills this list as the cards are drawn, so it is emptied before the loop
    // and not after it.
    t_confing_generals_button_array.clear();
    for (int set = 1; set <= pages; ++set) {
        // The cards are drawn on the copy before it joins the page view. That is why they are
        // looked up in the copy itself: cardOf would not find the page yet.
        WidgetPtr copy = pageTemplate_->clone();
        copy->setVisible(true);
        for (int slot = 1; slot <= kSlots; ++slot)
            createProtoSprite(named(copy, "chara" + std::to_string(slot)), set, slot);
        pageview->addPage(copy);
    }

    // The arrows need just the page view, so they hold that weakly and not the page object.
    std::weak_ptr<engine::ui::PageView> weakPages = pageview;
    auto arrow = [weakPages](long step) {
        return [weakPages, step](Widget*, TouchPhase phase) {
            if (phase != TouchPhase::Began) return;
            playKitEffect("ui");
            auto pages = weakPages.lock();
            if (!pages) return;
            // The target is a signed long so that a step left from page 0 gives -1 and is refused.
            // The upper test uses the pages that really exist, so with a single page a tap on the
            // right arrow does nothing.
            const long to = pages->getCurrentPageIndex() + step;
            if (to < 0 || to >= long(pages->getPages().size())) return;
            pages->scrollToPage(size_t(to));
        };
    };
    if (WidgetPtr left = center("left")) {
        left->setTouchEnabled(true);
        left->addTouchEventListener(arrow(-1));
        runActionArrow(left, true);
    }
    if (WidgetPtr right = center("right")) {
        right->setTouchEnabled(true);
        right->addTouchEventListener(arrow(1));
        runActionArrow(right, false);
    }
    std::weak_ptr<HomePage> weak = weak_from_this();
    pageview->addEventListener([weak](engine::ui::PageView*, engine::ui::PageViewEvent) {
        if (auto self = weak.lock()) self->onPageTurned();
    });

    const int current = g_managerfinghtconfig ? g_managerfinghtconfig->getCurrentFightIndex() : 1;
    // The current set may have no page. With set 4 current and one page built, index 3 is clamped
    // to 0 and set 1 shows. At least one page exists by now, so the upper bound is never below 0.
    const long to = std::clamp<long>(current - 1, 0, long(pageview->getPages().size()) - 1);
    pageview->setCurrentPageIndex(size_t(to));
    // The opening page is noted as already shown, so a later event that reports the same page
    // brings no toast and no redraw of the lead.
    n_last_shown_set = int(pageview->getCurrentPageIndex()) + 1;
    for (int k = 1; k <= kSets; ++k) setShown(center("home_slider_" + std::to_string(k)), k == n_last_shown_set);
    handleDisplayArrow(pageview->getCurrentPageIndex());
}

// Runs at each event of the page view. The slider marks and arrows are set every time, which costs
// little and repeats without effect; the toast and the new lead come only when the set differs
// from the one last shown.
void HomePage::onPageTurned() {
    if (!pageview) return;
    const long index = pageview->getCurrentPageIndex();
    const int shown = int(index) + 1;
    for (int k = 1; k <= kSets; ++k) setShown(center("home_slider_" + std::to_string(k)), k == shown);
    if (shown != n_last_shown_set) {
        toast("第 " + std::to_string(shown) + " 队", false);
        n_last_shown_set = shown;
        initWeapon();
    }
    handleDisplayArrow(index);
}

void HomePage::handleDisplayArrow(long p) {
    // The bounds are five pages' also when a guide built only one.
    setShown(center("left"), p > 0);
    // With five sets the right arrow shows on indexes 0 to 3 and is gone on 4.
    setShown(center("right"), p < kSets - 1);
}

// Makes the first filled slot of the set on view the lead. Each empty slot passed on the way hides
// the stage, and initGeneralsArmature shows it again once a hero is drawn. With slot 1 empty and
// slot 2 filled, the stage is hidden and then shown within one call; with no hero at all it stays
// hidden and the old lead is removed.
void HomePage::initWeapon() {
    const int set = pageview ? int(pageview->getCurrentPageIndex()) + 1 : 1;
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (g_managerfinghtconfig && g_managerfinghtconfig->getWeaponObject(set, slot)) {
            changeWeapon(set, slot);
            return;
        }
        setShown(back("player_position"), false);
        setShown(back("home_bj_yinying"), false);
    }
    if (layer_player) layer_player->removeChildByTag(kLeadTag);
}

void HomePage::changeWeapon(int set, int slot) {
    // The old lead goes first, so two never stand on the stage together; asked for an empty slot,
    // this leaves the stage without one.
    if (layer_player) layer_player->removeChildByTag(kLeadTag);
    auto general = g_managerfinghtconfig ? g_managerfinghtconfig->getWeaponObject(set, slot) : nullptr;
    if (!general) return;
    initGeneralsArmature(general);
}

void HomePage::initGeneralsArmature(const std::shared_ptr<BaseGenerals>& general) {
    WidgetPtr stage = back("player_position");
    if (!stage || !layer_player) return;
    // A new lead starts in its looping first animation, so the flag that blocks taps during the
    // second one is cleared here. The rebuild at the end of that animation relies on it to make
    // the hero tappable again.
    b_win_playing = false;
    engine::SkeletonAnimationPtr lead = ManagerWeapon::createWeaponWidthArmature(*general);
    if (!lead) return;
    lead->setAnimation(0, playerAniSeq[0], true);
    lead->setPosition(stage->getContentSize().width / 2, 0);
    lead->setScale(kLeadScale);
    setNodeArmatureType(lead);
    // The tag is what changeWeapon, initWeapon and leadGeneral find the lead by.
    layer_player->addChild(lead, 0, kLeadTag);
    stage->setVisible(true);
    setShown(back("home_bj_yinying"), true);

    // The tap handler knows the lead it was made for. Once that lead has been replaced and freed,
    // the handler finds nothing and returns.
    std::weak_ptr<HomePage> weak = weak_from_this();
    std::weak_ptr<BaseGenerals> weakGeneral = general;
    std::weak_ptr<engine::SkeletonAnimation> weakLead = lead;
    stage->addTouchEventListener([weak, weakGeneral, weakLead](Widget*, TouchPhase phase) {
        if (phase != TouchPhase::Began) return;
        playKitEffect("ui");
        auto self = weak.lock();
        auto shown = weakLead.lock();
        // A tap while the second animation still plays is ignored, so it neither restarts nor
        // schedules a second rebuild.
        if (!self || !shown || self->b_win_playing) return;
        self->b_win_playing = true;
        shown->setAnimation(0, self->playerAniSeq[1], false);
        shown->setCompleteListener([weak, weakGeneral, weakLead](int, const std::string& name, int) {
            auto self = weak.lock();
            auto ended = weakLead.lock();
            // Completions of any other animation are ignored; the looping first one may report its
            // end too.
            if (!self || !ended || name != self->playerAniSeq[1]) return;
            ended->setCompleteListener(nullptr);
            // Removed after this callback has returned: the animation is still in its update.
            self->scene->scheduleOnce(
                [weak, weakGeneral, weakLead](float) {
                    auto self = weak.lock();
                    auto general = weakGeneral.lock();
                    auto old = weakLead.lock();
                    // The player may tap another card between the animation's end and this call.
                    // The old lead then no longer has layer_player as its parent, and the newly
                    // chosen one is left alone.
                    if (!self || !old || old->getParent() != self->layer_player.get()) return;
                    old->removeFromParent();
                    if (general) self->initGeneralsArmature(general);
                },
                0, "home_win_rebuild");
        });
    });
}

// Draws one card from its slot as it stands, both when the page is built and at every later
// redraw. The same widgets come through again and again, so each state set for an empty slot has
// to be undone for a filled one, and the other way round.
void HomePage::createProtoSprite(const WidgetPtr& card, int set, int slot) {
    if (!card) return;
    const std::string n = std::to_string(slot);
    setShown(named(card, "Panel_Product_" + n), true);
    auto general = g_managerfinghtconfig ? g_managerfinghtconfig->getWeaponObject(set, slot) : nullptr;
    WidgetPtr details = named(card, "attribute_" + n);
    WidgetPtr replace = named(card, "replace_" + n);

    if (auto parent = dynamic_cast<Widget*>(card->getParent())) parent->setTouchEnabled(false);
    std::weak_ptr<HomePage> weak = weak_from_this();
    // The value set on the next line also marks a widget as already listed, so the test must come
    // before it. Without the test each redraw would add the card to the list once more.
    if (!card->hasUserValue("n_gtroup_index")) t_confing_generals_button_array.push_back(card);
    card->setUserValue("n_gtroup_index", set);
    card->setUserValue("n_index", slot);
    // Touch is switched on first and taken away further down for a guide or an empty slot. A card
    // that was empty and has just got a hero becomes tappable this way.
    card->setTouchEnabled(true);
    card->addTouchEventListener(guarded([weak, set, slot](Widget*) {
        if (auto self = weak.lock()) self->changeWeapon(set, slot);
    }));
    if (replace) {
        if (!replace->hasUserValue("n_gtroup_index")) t_confing_generals_button_array.push_back(replace);
        replace->setUserValue("n_gtroup_index", set);
        replace->setUserValue("n_index", slot);
        replace->addTouchEventListener(guarded([weak, set, slot](Widget* w) {
            if (auto self = weak.lock()) self->onReplace(set, slot, w);
        }));
    }
    if (details) {
        if (!details->hasUserValue("n_gtroup_index")) t_confing_generals_button_array.push_back(details);
        details->setUserValue("n_gtroup_index", set);
        details->setUserValue("n_index", slot);
        details->setTouchEnabled(true);
        details->setBright(true);
        // The button refers to the hero weakly: if the hero has been dropped since the card was
        // drawn, a tap opens nothing.
        std::weak_ptr<BaseGenerals> weakGeneral = general;
        details->addTouchEventListener(guarded([weakGeneral](Widget*) {
            auto g = weakGeneral.lock();
            if (!g) return;
            auto data = std::make_shared<GeneralsDetailsData>();
            data->hero = std::move(g);
            GameGlobal::getInstance().setPushScene(g_enum_scene_id::GENERALS_DETAILS, data);
        }));
    }
    // During this guide step the card and its details button are switched off, while the replace
    // button is left as it is.
    if (runningGuideId() == kCardGuideId) {
        card->setTouchEnabled(false);
        if (details) details->setTouchEnabled(false);
    }

    // An empty slot loses its details, stars, texts and portrait and gets the pictures the path
    // functions give for no hero. The replace button is not touched here, since it is the way to
    // fill the slot.
    if (!general) {
        if (details) {
            details->setTouchEnabled(false);
            details->setBright(false);
        }
        card->setTouchEnabled(false);
        setShown(named(card, "Panel_Product_" + n), false);
        setShown(named(card, "Attribute_home_0" + n), false);
        setImage(card, "chara" + n + "_frame", getResPathStringGeneralsGradeHomeBack<BaseGenerals>(nullptr));
        setImage(card, "Product_" + n, getResPathStringGeneralsGradeHomeBottom<BaseGenerals>(nullptr));
        card->removeChildByTag(kPortraitTag);
        if (auto image = std::dynamic_pointer_cast<ImageView>(card)) image->loadTexture(kEmptyCard);
        return;
    }

    const BaseGenerals& g = *general;
    setShown(named(card, "Attribute_home_0" + n), true);
    setImage(card, "Attribute_home_0" + n, getResPathStringHeroNatureType(g));
    setImage(card, "chara" + n + "_frame", getResPathStringGeneralsGradeHomeBack(&g));
    setImage(card, "Product_" + n, getResPathStringGeneralsGradeHomeBottom(&g));
    // With three stars, marks 1 to 3 are shown and 4 and 5 hidden. Both cases are written because
    // the card may still show the former hero's count.
    for (int k = 1; k <= kStars; ++k)
        setShown(named(card, "Product_" + n + "_start_" + std::to_string(k)), k <= g.getStarCurrent());
    const engine::Color3B colour = g.getHeroGradeTextColor();
    for (const std::string& name : {"rank_" + n, "name_" + n}) {
        if (auto t = std::dynamic_pointer_cast<Text>(named(card, name))) {
            // Both texts share this loop and colour; the first letter of the widget's name tells
            // the rank text from the hero's name.
            t->setString(name[0] == 'r' ? g.getRankTypeString() : g.getName());
            t->setTextColor({colour.r, colour.g, colour.b, 255});
        }
    }
    setText(card, "LV_" + n, std::to_string(g.getLevelCurrent()));
    if (auto image = std::dynamic_pointer_cast<ImageView>(card)) image->loadTexture(getResPathStringHeroBack(g));

    // The old portrait is removed before the files are looked for, so a hero without a picture
    // gets a bare card and not the face of the one before.
    card->removeChildByTag(kPortraitTag);
    const std::string proto = getResPathStringHeroProtos(g);
    auto& files = engine::FileUtils::getInstance();
    if (!files.isFileExist(proto) || !files.isFileExist(kMaskPicture)) return;
    auto picture = engine::Sprite::create(proto);
    picture->setAnchorPoint({0, 0});
    // The hero's own offset moves the picture under the mask, not the card's child: an offset of
    // (12, 40) puts it at (12, 10). The cut result then goes to the card's corner, so the window
    // stays put while the face in it shifts.
    picture->setPosition(float(g.n_proto_position_rect_x), float(g.n_proto_position_rect_y) - 30);
    picture->setScale(0.84f);
    engine::SpritePtr cut =
        getSpriteByMaskSprite(picture, engine::Sprite::create(kMaskPicture));
    if (!cut) return;
    cut->setAnchorPoint({0, 0});
    cut->setPosition(0, 0);
    card->addChild(cut, 0, kPortraitTag);
}

void HomePage::stampAll() {
    // The list holds weak pointers, so buttons of pages removed since then are simply skipped.
    for (const auto& weakButton : t_confing_generals_button_array)
        if (auto b = weakButton.lock()) setButtonTouchTime(b.get());
}

// Undoes stampAll. onHuan calls it once the cards show the new formation.
void HomePage::releaseAll() {
    for (const auto& weakButton : t_confing_generals_button_array)
        if (auto b = weakButton.lock()) resetButtonTouchTime(b.get());
}

// Starts a hero swap: the slot's present hero, if there is one, becomes the lead, and the hero
// list is pushed with a request that leads back to onPick.
void HomePage::onReplace(int set, int slot, Widget* button) {
    stampAll();
    playKitEffect("ui");
    if (g_managerfinghtconfig && g_managerfinghtconfig->getWeaponObject(set, slot)) changeWeapon(set, slot);
    auto request = std::make_shared<HeroPickRequest>();
    std::weak_ptr<HomePage> weak = weak_from_this();
    // Only the button's height is kept for later, not the button, because the callback runs after
    // the list has been used and the raw pointer might not be valid by then.
    const float buttonY = button ? button->getPositionY() : 0;
    request->callback = [weak, set, slot, buttonY](int heroId) {
        auto self = weak.lock();
        // If the page is gone when the hero is picked, the pick counts as accepted and nothing is
        // changed.
        return self ? self->onPick(set, slot, heroId, buttonY) : true;
    };
    request->n_finght_config_group_index = set;
    GameGlobal::getInstance().setPushScene(g_enum_scene_id::GENERALS_LIST, request);
    stampAll();
}

bool HomePage::onPick(int set, int slot, int heroId, float buttonY) {
    // The formation is changed before any animation starts, so that onHuan, which asks the manager
    // again, finds the new hero.
    if (g_managerfinghtconfig) g_managerfinghtconfig->setChangeListIndex(set, slot, heroId);
    if (g_managerguide) g_managerguide->nextGuideStep(scene.get());

    loadArmatureJson(kReplacementBase);
    engine::ArmaturePtr show = engine::Armature::create("home_replacement_generals");
    if (!show || show->isEmpty()) {
        // Without its animation the swap still shows: what "huan" does happens now.
        engine::logInfo("home: the replacement animation cannot be made; the cards are redrawn at once");
        // onHuan must run on this path too: it redraws the cards and is the one place that calls
        // releaseAll for the buttons stamped in onReplace.
        onHuan(set, slot);
        return true;
    }
    setNodeArmatureType(show);
    show->getAnimation().playWithIndex(0, -1, 0);
    show->setAnchorPoint({0.5f, 0});
    // The slots lie 197 apart: slot 1 gives x 156 and slot 2 gives 353. The height follows the
    // tapped button, 130 below it.
    show->setPosition(197.f * float(slot) - 41.f, buttonY - 130.f);
    std::weak_ptr<HomePage> weak = weak_from_this();
    // The animation sets the pace: one named frame plays the sound, and the frame "huan" swaps the
    // cards, so the new hero appears in the middle of the effect and not at its start.
    show->getAnimation().setFrameEventCallFunc([weak, set, slot](engine::Bone*, const std::string& name, int, int) {
        if (name == "home_replacement_se01") {
            playKitEffect("home_replacement");
        } else if (name == "huan") {
            if (auto self = weak.lock()) self->onHuan(set, slot);
        }
    });
    scene->addChild(show, kReplacementZ);
    replacement_ = show;
    return true;
}

void HomePage::onHuan(int set, int slot) {
    if (g_managerfinghtconfig && g_managerfinghtconfig->getWeaponObject(set, slot)) changeWeapon(set, slot);
    // Each card of the set is redrawn, not just the picked one, so the whole page matches what the
    // manager holds after the pick.
    for (int n = 1; n <= kSlots; ++n) createProtoSprite(cardOf(set, n), set, n);
    if (WidgetPtr card = cardOf(set, slot)) card->setVisible(true);
    releaseAll();
}

void HomePage::initDoor() {
    std::weak_ptr<HomePage> weak = weak_from_this();
    if (WidgetPtr battle = center("present_bt")) {
        battle->addTouchEventListener(guarded([weak](Widget* w) {
            setButtonTouchTime(w);
            playKitEffect("chu_zhan");
            auto self = weak.lock();
            if (!self) return;
            const int set = self->pageview ? int(self->pageview->getCurrentPageIndex()) + 1 : 1;
            // The set on view becomes the fighting set before the screen changes; with page index
            // 2 showing, that is set 3. The next home page opens on it, as initUIPageView starts
            // from the same value.
            if (g_managerfinghtconfig) g_managerfinghtconfig->setCurrentFightIndex(set);
            GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::SELECT_LEVLE);
        }));
    }
    if (WidgetPtr mail = center("youxiang")) {
        mail->addTouchEventListener(guarded([](Widget* w) {
            setButtonTouchTime(w);
            playKitEffect("ui");
            GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::EMAIL_SCENE);
        }));
    }
}

// Despite its name this wires the sign-in, stamina, cash-cow and not-yet-open buttons; no hero set
// is involved.
void HomePage::initWeaponConfing() {
    std::weak_ptr<HomePage> weak = weak_from_this();
    if (WidgetPtr signIn = center("qiandao")) {
        signIn->addTouchEventListener(guarded([weak](Widget*) {
            playKitEffect("ui");
            auto self = weak.lock();
            if (!self) return;
            // The hook is looked up at the tap and not when the button is wired, so it may be
            // filled in after the page was built. An empty hook and a hook that gives no layer end
            // the same way, with nothing added.
            if (engine::NodePtr layer = homeHooks().openSignIn ? homeHooks().openSignIn(self) : nullptr)
                self->scene->addChild(layer, g_enum_n_global_order_value::LAYER);
        }));
    }
    if (WidgetPtr stamina = center("Button_69")) {
        stamina->addTouchEventListener(guarded([](Widget* w) {
            setButtonTouchTime(w);
            playKitEffect("ui");
            BuyStamina(w);
        }));
    }
    if (WidgetPtr cow = center("Button_69_0")) {
        cow->addTouchEventListener(guarded([weak](Widget* w) {
            setButtonTouchTime(w);
            playKitEffect("ui");
            auto self = weak.lock();
            if (self) {
                const int level = UserData::getInstance().getUserLevel();
                // Reaching the join level is enough: with a join level of 10, a player of level 10
                // gets the popup and one of level 9 the toast.
                if (level >= ManagerMidasTouch::getInstance().getJoinLevel()) {
                    if (homeHooks().openCashCow) homeHooks().openCashCow(self);
                } else {
                    toast("您的等级不够");
                }
            }
            // The stamp set at the top is taken back on every path, also when the level is too low
            // or the page is gone, so this button can be tapped again at once.
            resetButtonTouchTime(w);
        }));
    }
    if (WidgetPtr menu = center("menu_bt")) {
        // This button goes without the touch guard and answers on touch down, unlike its
        // neighbours with the same toast.
        menu->addTouchEventListener([](Widget*, TouchPhase phase) {
            if (phase != TouchPhase::Began) return;
            playKitEffect("ui");
            toast(kNotOpen);
        });
    }
    if (WidgetPtr soon = center("Button_69_1")) {
        soon->addTouchEventListener(guarded([](Widget* w) {
            setButtonTouchTime(w);
            playKitEffect("ui");
            toast(kNotOpen);
        }));
    }
    if (WidgetPtr pay = center("chongzhi")) {
        pay->addTouchEventListener(guarded([](Widget*) {
            playKitEffect("ui");
            toast(kNotOpen);
        }));
    }
}

// Runs once while the page is built. Level, name and experience are not part of the frame refresh,
// so they stay as they were at that moment.
void HomePage::initInfo() {
    const UserData& user = UserData::getInstance();
    setText(widget_centet_info, "player_level", std::to_string(user.getUserLevel()));
    setText(widget_centet_info, "player_name", user.getUserName());
    const long long exp = const_cast<UserData&>(user).getUserExp();
    const long long need = user.getUserExpMax();
    setText(widget_centet_info, "exp_home_left", std::to_string(exp));
    setText(widget_centet_info, "exp_home_right", std::to_string(need));
    // The experience is clamped into the range first: 150 of 200 fills 75 percent and 250 of 200
    // fills 100. A need of 0 gives an empty bar and avoids a division by zero.
    if (auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(center("EXP_progressbar")))
        bar->setPercent(need > 0 ? float(std::clamp<long long>(exp, 0, need) * 100) / float(need) : 0.f);
}

void HomePage::pushFunctionLayer(const engine::NodePtr& layer) {
    if (scene && layer) scene->addChild(layer, kFunctionLayerZ);
}

void HomePage::updateFrame() {
    // A forced logout drops the player data before the title returns.
    if (!g_manageruserdata) return;
    updateStamina();
    updateMail();
}

void HomePage::updateStamina() {
    const UserData& user = UserData::getInstance();
    setText(widget_centet_info, "coin", std::to_string(user.getUserGold()));
    setText(widget_centet_info, "stone", std::to_string(user.getUserRmb()));
    setText(widget_centet_info, "stamina_left", std::to_string(user.getUserStamina()));
    setText(widget_centet_info, "stamina_max", std::to_string(user.getUserStaminaMax()));
    WidgetPtr countdown = center("st_home_Colon");
    // The countdown shows only while stamina is below its maximum. At 30 of 30, or at 35 of 30, it
    // is hidden and its digits are left unwritten.
    if (user.getUserStamina() >= user.getUserStaminaMax()) {
        setShown(countdown, false);
        return;
    }
    setShown(countdown, true);
    const auto [minutes, seconds] = getTimeStringWithMinuteSecond(g_manageruserdata->getStaminaLeftTime());
    setText(widget_centet_info, "stamina_recover_minutes", minutes);
    setText(widget_centet_info, "stamina_recover_seconds", seconds);
}

void HomePage::updateMail() {
    // The same two marks as in initUI, asked for again each frame, so they change while the page
    // stands open.
    setShown(center("Image_106"), g_managermail && g_managermail->getNoOpenNumber() > 0);
    setShown(center("Image_99"), g_manageruserdata->isSignin());
}

void HomePage::onEnterScene() {
    if (runningGuideId() != kCardGuideId || !pageview) return;
    while (pageview->getPages().size() > 1) pageview->removePageAtIndex(pageview->getPages().size() - 1);
}

void HomePage::onExit() {
    setClearAllCache();
}
