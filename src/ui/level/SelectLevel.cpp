/*
 * Builds the campaign map screen: one page of stage slots for each chapter shown, in a normal or
 * an elite mode, with two rows of clouds drifting over the pages. The entry data picks the mode
 * and may name the chapter to open; the player's progress then decides which slots are open,
 * cleared or marked. The page view must be filled before the clouds are laid, because they take
 * their place from the first page. Switching the mode rebuilds the pages but keeps the root widget
 * and the clouds. Tapping an open slot asks the server for the stage's score, and only a good
 * reply leads on to the battle choice.
 */
#include "ui/level/SelectLevel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "UserData.h"
#include "engine/Action.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/anim/Armature.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "util/NodeFunctions.h"
#include "util/ValueFunctions.h"
#include "manager/ManagerAchievement.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerLevel.h"
#include "ui/TopInfo.h"
#include "ui/level/PreBattleData.h"
#include "ui/level/SelectLevelData.h"
#include "util/KitSound.h"
#include "util/NodeFunctions.h"
#include "util/Popup.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {

using engine::Json;
using engine::ui::findWidget;
using engine::ui::Text;
using engine::ui::Widget;
using engine::ui::WidgetIndex;
using engine::ui::WidgetPtr;

constexpr const char* kRootFile = "ditu_4.json";
constexpr const char* kCloudImage = "res/ui/mapcloud.png";
constexpr const char* kOpenArmatureBase = "res/Animation/open_high_level/open_high_level";
constexpr const char* kCloudArmature = "yundonghua";
constexpr engine::Color3B kClosedTint{89, 89, 89};
// The marker's hop: 10 units up and 10 back down, each move taking kHopStep seconds.
constexpr float kHop = 10;
constexpr float kHopStep = 0.1f;
constexpr uint8_t kSmallCloudOpacity = 180;

// Chapters count from 1, so chapter 1 takes the first id of its mode and chapter 3 the id two
// further on. This relies on the layout ids of a mode being consecutive.
std::string mapFile(int chapter, bool elite) {
    return std::string(getUiFileName(elite ? g_enum_n_ui_file_name_map_jy_id::FIRST_SELECT_LEVLE_JY + chapter - 1
                                           : g_enum_n_ui_file_name_map_id::FIRST_SELECT_LEVLE + chapter - 1));
}

bool guideRunning() {
    return g_managerguide && g_managerguide->isGuideDoing();
}

// The two campaigns keep separate progress. The value is a battle id, so it must go through
// getStagesIdByBattleId before it can be compared with stage ids.
long long progressOf(bool elite) {
    const UserData& user = UserData::getInstance();
    return elite ? user.getClearExtraId() : user.getClearLevelId();
}

} // namespace

std::shared_ptr<SelectLevel> SelectLevel::create(const SceneValue& value) {
    auto screen = std::make_shared<SelectLevel>();
    // init runs after make_shared and not in a constructor, because weak_from_this gives an empty
    // pointer until a shared_ptr owns the object, and the callbacks wired in init would then do
    // nothing.
    screen->init(value);
    return screen;
}

ScreenResult SelectLevel::makeScreen(const SceneValue& value) {
    auto screen = create(value);
    // The screen is handed out beside its scene because the callbacks hold it only weakly: once
    // its last shared owner lets go, taps, frame events and replies find nothing and return.
    return {screen->getScene(), screen};
}

VELMORA_REGISTER_SCREEN(g_enum_scene_id::SELECT_LEVLE, &SelectLevel::makeScreen);

void SelectLevel::init(const SceneValue& value) {
    data = value.getTable();
    t_stages_cur.clear();
    initLevelInfo();
    initUI();
}

// Two kinds of entry data can carry the mode. Null data or any other kind fails both casts and
// opens the normal campaign.
void SelectLevel::initLevelInfo() {
    if (auto list = std::dynamic_pointer_cast<CampaignBattleListData>(data))
        b_mode_elite = list->bElite;
    else if (auto mode = std::dynamic_pointer_cast<SelectLevelData>(data))
        b_mode_elite = mode->bElite;
    else
        b_mode_elite = false;
}

// True only in the elite mode while extra stages cannot be attacked; the normal campaign is not
// affected by that check.
bool SelectLevel::isEliteClosed() const {
    return b_mode_elite && !ManagerLevel::isExtraStageCanAttack();
}

// Places the player's progress within one chapter: 0 when it lies before the chapter, a position
// from 1 when it is on one of the stages, size + 1 when the whole chapter is behind it. With stage
// ids 11, 12, 13, progress on stage 12 gives 2, on stage 5 gives 0 and on stage 20 gives 4. The
// early return at the first larger id needs the stages in ascending id order. A battle that no
// stage holds counts as past the chapter.
int SelectLevel::getBattleState(const std::vector<Json>& stages, long long progress) {
    int c = int(stages.size()) + 1;
    if (progress >= g_n_user_max_clear_level) return c;
    const std::optional<long long> s = ManagerLevel::getInstance().getStagesIdByBattleId(progress);
    if (!s) return c;
    for (size_t i = 0; i < stages.size(); ++i) {
        const long long id = initJsonField<long long>(stages[i], "id", 0);
        if (id > *s) return 0;
        if (id == *s) return int(i) + 1;
    }
    return c;
}

// The result counts from 1, so callers subtract 1 for a page index. Progress at or beyond the
// maximum gives the last chapter.
int SelectLevel::getChapterNewIndex() const {
    const long long p = progressOf(b_mode_elite);
    ManagerLevel& level = ManagerLevel::getInstance();
    if (p >= g_n_user_max_clear_level) return level.getChaptersLength();
    const std::optional<long long> stage = level.getStagesIdByBattleId(p);
    const std::optional<Json> row = stage ? level.getStagesByKey(std::to_string(*stage)) : std::nullopt;
    // A progress battle the tables do not hold opens the first chapter.
    return row ? initJsonField<int>(*row, "chapter", 1) : 1;
}

// Derives a slot's look from its number k and the chapter's state c. With c = 3, slots 1 and 2 are
// open and cleared with their routes walked, slot 3 is open with the marker, and later ones are
// closed. With c = 0 nothing is open. When the elite campaign is closed, slot 3 loses its opening
// and marker and no route shows as walked, yet slots 1 and 2 stay open.
SelectLevel::SlotState SelectLevel::slotState(int k, int c, bool eliteClosed) {
    SlotState s;
    s.open = k < c || (k == c && !eliteClosed);
    s.cleared = k < c;
    s.marker = !eliteClosed && k == c && c >= 1 && c <= kSlots;
    s.routeWalked = !eliteClosed && k <= c - 1 && k <= kSlots - 1;
    return s;
}

// Gives the visibility of the left and right arrows for chapter i of n: of 5 chapters, the first
// shows only the right arrow, the fifth only the left, and the third both.
std::pair<bool, bool> SelectLevel::arrowsFor(int i, int n) {
    if (i <= 1) return {false, true};
    if (i >= n) return {true, false};
    return {true, true};
}

void SelectLevel::initUI() {
    // The scene must exist before the pages are filled, since the open-stage animation started
    // there is added to it and is dropped when there is no scene.
    scene = engine::Scene::create();
    LoadgameUI& ui = LoadgameUI::getInstance();
    widget_root = ui.loadWidgetByID(g_enum_n_ui_file_name_id::SELECT_LEVLE_BACK_INFO);
    if (!widget_root) widget_root = Widget::create();
    widget_root->setTag(1);
    pageview = findWidget<engine::ui::PageView>(widget_root, "pageview", kRootFile);
    initPageViewInfo(true);

    scene->addChild(widget_root);
    initBtnTurn();
    initModeSelect();
    // Needs the pages built above: the clouds start from a widget on the first page, and without
    // pages none are laid.
    initCloud();
    // The screen owns widget_root, which keeps this callback, so capturing a shared pointer would
    // form a cycle and neither would ever be freed.
    std::weak_ptr<SelectLevel> weak = weak_from_this();
    widget_root->schedule(
        [weak](float) {
            if (auto self = weak.lock()) self->handleCloud();
        },
        0, "cloud_drift");

    findWidget(widget_root, "new_tag", kRootFile)->setVisible(ManagerLevel::isExtraStageCanAttack());
    ui.addTopInfo(scene.get(), g_enum_n_top_info_type::SELECT_LEVEL_AND_STAMTNA);
    ui.addBottomMenu(scene.get());
    ui.GameCopy(scene.get());
    if (g_managerachievement) g_managerachievement->update();
    // Comes after addTopInfo because the title is written to the top info of that same type.
    initSceneTitle();
}

// Throws away the pages and builds them anew for the current mode. withData lets the chapter named
// in the entry data win over the progress chapter; a mode switch passes false, so it opens where
// the other campaign's progress stands.
void SelectLevel::initPageViewInfo(bool withData) {
    ManagerLevel& level = ManagerLevel::getInstance();
    n_chapter_count_number = level.getChaptersLength();
    // While the guide runs, only the first chapter gets a page, whatever the progress.
    int pages = guideRunning() ? 1 : n_chapter_count_number;
    if (pages > kMapLayouts) {
        engine::logInfo("SelectLevel: %d chapters but %d map layouts; the later chapters get no page", pages,
                        kMapLayouts);
        pages = kMapLayouts;
    }
    pageview->removeAllPages();
    // The old slots went with their pages, so the list starts empty and gathers the open slots of
    // all the new pages.
    t_open_slots.clear();
    std::weak_ptr<SelectLevel> weak = weak_from_this();
    for (int i = 1; i <= pages; ++i) {
        WidgetPtr page = engine::ui::LayoutReader::load(mapFile(i, b_mode_elite));
        if (!page) page = Widget::create();
        page->setTouchEnabled(true);
        pageview->addPage(page);
        // initChapterInfo reads this member and not an argument, so it must be set anew before
        // each page is filled.
        t_stages_cur = level.getStagesByIndex(i);
        initChapterInfo(page, i);
        page->addTouchEventListener([weak](Widget*, engine::TouchPhase phase) {
            auto self = weak.lock();
            if (!self) return;
            if (phase == engine::TouchPhase::Began) {
                playKitEffect("ui");
                // Freezes the drift and notes where the clouds and the first page stand, so that
                // handleCloud can move the clouds by as much as the pages are dragged.
                self->b_cloud_stop = true;
                for (int row = 0; row < 2; ++row) {
                    const auto& clouds = row == 0 ? self->t_spr_cloud_big : self->t_spr_cloud_big_two;
                    self->t_cloud_old_x[row].assign(clouds.size(), 0);
                    for (size_t j = 0; j < clouds.size(); ++j)
                        self->t_cloud_old_x[row][j] = clouds[j]->getPositionX();
                }
                self->n_pageview_x = self->firstPageX();
            } else if (phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Cancelled) {
                // A cancelled touch lets the clouds drift again as a release does.
                self->b_cloud_stop = false;
            }
        });
    }
    int first = getChapterNewIndex() - 1;
    if (withData)
        if (auto list = std::dynamic_pointer_cast<CampaignBattleListData>(data); list && list->nchapter)
            first = *list->nchapter - 1;
    // Keeps the index on an existing page: progress in chapter 12 with 10 pages opens index 9. The
    // inner max keeps the upper bound at 0 when there are no pages, as clamp needs bounds in
    // order.
    first = std::clamp(first, 0, std::max(pages - 1, 0));
    if (pages > 0) pageview->setCurrentPageIndex(size_t(first));
    std::weak_ptr<SelectLevel> self = weak_from_this();
    pageview->addEventListener([self](engine::ui::PageView*, engine::ui::PageViewEvent) {
        if (auto s = self.lock()) s->onPageTurned();
    });
    n_pageview_x = firstPageX();
    showArrow(first + 1);
}

// Fills one map page from t_stages_cur, which must already hold this chapter's stages. Slots are
// addressed by sortid while the progress state c is a position in the list, so the two match only
// when the list runs in sortid order without gaps.
void SelectLevel::initChapterInfo(const WidgetPtr& page, int chapter) {
    const std::string file = mapFile(chapter, b_mode_elite);
    const WidgetIndex w(page, file);
    const long long p = progressOf(b_mode_elite);
    const int c = getBattleState(t_stages_cur, p);
    const bool closed = isEliteClosed();
    // Index 0 stays unused so that slot numbers index directly. A sortid that is missing or out of
    // range is skipped, and of two stages with the same sortid the later one wins. The pointers
    // lead into t_stages_cur, which must not change while they are in use.
    std::vector<const Json*> bySlot(kSlots + 1, nullptr);
    for (const Json& stage : t_stages_cur) {
        const int slot = initJsonField<int>(stage, "sortid", 0);
        if (slot < 1 || slot > kSlots) continue;
        bySlot[size_t(slot)] = &stage;
    }
    // The lambda is called on the spot, so armOpen is a plain bool: false unless the entry data is
    // a battle list whose ArmOpen is set to true.
    auto armOpen = [this] {
        auto list = std::dynamic_pointer_cast<CampaignBattleListData>(data);
        return list && list->ArmOpen.value_or(false);
    }();
    std::weak_ptr<SelectLevel> weak = weak_from_this();
    for (int k = 1; k <= kSlots; ++k) {
        const std::string n = std::to_string(k);
        auto slot = w.find<engine::ui::Button>("stage_icon_" + n);
        auto label = w.find<Text>("text_lable_" + n);
        const Json* stage = bySlot[size_t(k)];
        if (!stage) {
            // A slot without a stage is hidden, its name with it.
            slot->setVisible(false);
            label->setVisible(false);
            w.find("clear" + n)->setVisible(false);
            continue;
        }
        label->setString(initJsonField<std::string>(*stage, "name", ""));
        const std::string icon = getResPathStringMapIcon(initJsonField<std::string>(*stage, "icon", ""));
        slot->loadTextures(icon, icon, icon);
        const SlotState state = slotState(k, c, closed);
        if (state.marker) {
            int i = 0;
            for (const char* prefix : {"n_", "e_", "w_"}) {
                auto image = w.find(prefix + n);
                image->setVisible(true);
                // The three images hop one after another, with leads of 0, 0.1 and 0.2 seconds.
                // The last delay shrinks by the same lead, so each cycle lasts 0.6 seconds and the
                // images never fall out of step.
                const float lead = kHopStep * float(i++);
                image->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    engine::DelayTime::create(lead), engine::MoveBy::create(kHopStep, {0, kHop}),
                    engine::DelayTime::create(2 * kHopStep), engine::MoveBy::create(kHopStep, {0, -kHop}),
                    engine::DelayTime::create(2 * kHopStep - lead))));
            }
        }
        if (state.open) {
            slot->setOpacity(255);
            t_open_slots.push_back(slot);
            // A copy, because t_stages_cur is replaced for the next page while this listener lives
            // on.
            const Json row = *stage;
            slot->addTouchEventListener([weak, row](Widget* sender, engine::TouchPhase phase) {
                if (auto self = weak.lock()) self->tapSlot(sender, row, phase);
            });
        } else {
            slot->setColor(kClosedTint);
            slot->setTouchEnabled(false);
        }
        if (k == c && armOpen) {
            // The open-stage animation plays at most once in each mode; once handled in the elite
            // campaign it no longer plays in the normal one.
            bool play = false;
            // While extra stages cannot be attacked, b_elite_arm stays set, so a later build of
            // the elite pages can still play the animation. b_normal_arm is cleared either way.
            if (b_mode_elite && b_elite_arm) {
                if (ManagerLevel::isExtraStageCanAttack()) {
                    play = true;
                    b_elite_arm = false;
                }
                b_normal_arm = false;
            } else if (!b_mode_elite && b_normal_arm) {
                play = true;
                b_normal_arm = false;
            }
            if (play) playOpenArmature(slot);
        }
        w.find("clear" + n)->setVisible(state.cleared);
        // Route k leads on from slot k, so the last slot has none. With c = 3, routes 1 and 2
        // change from points to a line.
        if (k < kSlots && state.routeWalked) {
            w.find("layer_line_back_" + n)->setVisible(true);
            w.find("layer_point_back_" + n)->setVisible(false);
        }
    }
}

void SelectLevel::initSceneTitle() {
    const int position = getPageShown() + 1;
    const std::optional<Json> chapter = ManagerLevel::getInstance().getChaptersByIndex(position);
    const std::string name = chapter ? initJsonField<std::string>(*chapter, "name", "") : std::string();
    LoadgameUI::getInstance().setTopInfoTitle(name, g_enum_n_top_info_type::SELECT_LEVEL_AND_STAMTNA);
}

void SelectLevel::initBtnTurn() {
    std::weak_ptr<SelectLevel> weak = weak_from_this();
    auto arrow = [weak](int step) {
        // The range check is left to turnToPage: a step of -1 from page 0 asks for page -1 and is
        // ignored.
        return [weak, step](Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            auto self = weak.lock();
            if (!self) return;
            playKitEffect("ui");
            self->turnToPage(self->getPageShown() + step);
        };
    };
    auto left = findWidget(widget_root, "Button_lastleft", kRootFile);
    auto right = findWidget(widget_root, "Button_lastright", kRootFile);
    left->addTouchEventListener(arrow(-1));
    right->addTouchEventListener(arrow(1));
    runActionArrow(left, true);
    runActionArrow(right, false);
}

void SelectLevel::turnToPage(int page) {
    // The test comes before the cast, since a negative page would turn into a huge size_t. Title
    // and arrows are not touched here; they follow in onPageTurned.
    if (page >= 0 && page < getPageCount()) pageview->scrollToPage(size_t(page));
}

// Brings everything that depends on the shown page up to date, lets the clouds drift again and
// takes the first page's new place as the base for later drags.
void SelectLevel::onPageTurned() {
    initSceneTitle();
    b_cloud_stop = false;
    n_pageview_x = firstPageX();
    showArrow(getPageShown() + 1);
}

void SelectLevel::showArrow(int chapter) {
    const auto [left, right] = arrowsFor(chapter, n_chapter_count_number);
    findWidget(widget_root, "Button_lastleft", kRootFile)->setVisible(left);
    findWidget(widget_root, "Button_lastright", kRootFile)->setVisible(right);
}

void SelectLevel::initModeSelect() {
    auto toElite = findWidget(widget_root, "jy_elite_bt", kRootFile);
    auto toNormal = findWidget(widget_root, "ad_elite_bt", kRootFile);
    toElite->setVisible(!b_mode_elite);
    toNormal->setVisible(b_mode_elite);
    std::weak_ptr<SelectLevel> weak = weak_from_this();
    // One handler serves both buttons: only the button leading to the other mode is visible, and a
    // tap on either means the same switch.
    auto handler = [weak](Widget* sender, engine::TouchPhase phase) {
        if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::DEFAULT)) return;
        if (phase != engine::TouchPhase::Ended) return;
        auto self = weak.lock();
        if (!self) return;
        playKitEffect("tab_cloud");
        setButtonTouchTime(sender);
        self->playCloudTransition();
    };
    toElite->addTouchEventListener(handler);
    toNormal->addTouchEventListener(handler);
}

void SelectLevel::playOpenArmature(const engine::ui::WidgetPtr& slot) {
    loadArmatureJson(kOpenArmatureBase);
    engine::ArmaturePtr arm = engine::Armature::create("open_high_level");
    if (!arm || arm->isEmpty() || !scene) return;
    const engine::Vec2 size = {slot->getContentSize().width, slot->getContentSize().height};
    arm->setAnchorPoint({0.5f, 0.5f});
    // The animation belongs to the scene and not to the slot, so the slot's centre is converted to
    // world coordinates.
    arm->setPosition(slot->convertToWorldSpace({size.x * 0.5f, size.y * 0.5f}));
    arm->getAnimation().setFrameEventCallFunc([](engine::Bone*, const std::string& name, int, int) {
        if (name == "open_high_se01") playKitEffect("open_high");
    });
    arm->getAnimation().setMovementEventCallFunc(
        [](engine::Armature* a, engine::MovementEventType type, const std::string&) {
            if (type == engine::MovementEventType::COMPLETE && a) a->removeFromParent();
        });
    arm->getAnimation().playWithIndex(0, -1, 0);
    scene->addChild(arm, 1);
}

void SelectLevel::playCloudTransition() {
    loadArmatureJson(getResPathStringUIArmature(kCloudArmature));
    engine::ArmaturePtr arm = engine::Armature::create(kCloudArmature);
    if (!arm || arm->isEmpty() || !scene) {
        // Without the clouds the switch must still happen: the mode flips at once.
        engine::logInfo("select-level: the cloud transition cannot play; the campaign switches at once");
        flipMode();
        return;
    }
    arm->setPosition(360, 640);
    setNodeArmatureType(arm);
    std::weak_ptr<SelectLevel> weak = weak_from_this();
    // The pages change only while the clouds cover the whole screen.
    arm->getAnimation().setFrameEventCallFunc([weak](engine::Bone*, const std::string& name, int, int) {
        // Other frame events are ignored. Each event of this name flips the mode, so the animation
        // must send it once per play, or a second flip would undo the first.
        if (name != "qiehuan") return;
        if (auto self = weak.lock()) self->flipMode();
    });
    arm->getAnimation().setMovementEventCallFunc(
        [](engine::Armature* a, engine::MovementEventType type, const std::string&) {
            if (type == engine::MovementEventType::COMPLETE && a) a->removeFromParent();
        });
    arm->getAnimation().playWithIndex(0, -1, 0);
    scene->addChild(arm, 1);
}

// The flag changes first because the map files, the progress and the closed check all read it
// while the pages are built. The title comes last, as it depends on the page then shown.
void SelectLevel::flipMode() {
    b_mode_elite = !b_mode_elite;
    findWidget(widget_root, "jy_elite_bt", kRootFile)->setVisible(!b_mode_elite);
    findWidget(widget_root, "ad_elite_bt", kRootFile)->setVisible(b_mode_elite);
    initPageViewInfo(false);
    initSceneTitle();
}

// The world x of the first page falls as the view scrolls to later chapters, so it serves as the
// measure of scrolling for the clouds. Without pages it is 0.
float SelectLevel::firstPageX() const {
    if (!pageview || pageview->getPages().empty()) return 0;
    return pageview->getPage(0)->convertToWorldSpace({0, 0}).x;
}

void SelectLevel::initCloud() {
    t_spr_cloud_big.clear();
    t_spr_cloud_big_two.clear();
    auto probe = engine::Sprite::create(kCloudImage);
    const float width = probe->getContentSize().width;
    // A cloud image of no width lays no clouds (the row count divides by it).
    if (width <= 0 || getPageCount() == 0) return;
    WidgetPtr first = pageview->getPage(0);
    const WidgetPtr yun = engine::ui::Helper::seekWidgetByName(first, "stage_yun");
    const engine::Vec2 origin = yun ? yun->convertToWorldSpace({0, 0}) : engine::Vec2{0, 0};
    const float visible = engine::Director::getInstance().getVisibleSize().width;
    // Enough clouds to span all chapters, with up to two to spare for wrapping. For example, 3
    // chapters on a screen 720 wide with clouds 500 wide give floor(4.32 + 2) = 6.
    const int n = int(std::floor(float(n_chapter_count_number) * visible / width + 2));
    auto panelNode = findWidget(widget_root, "root_panel", kRootFile);
    const float r = float(engine::randomInt(0, 999)) / 1000.f;
    for (int row = 0; row < 2; ++row) {
        // The second row starts between 50 and just under 500 units further left, by one random
        // draw per screen, so the two rows do not line up.
        float x = row == 0 ? origin.x : origin.x - (50 + r * 450);
        auto& clouds = row == 0 ? t_spr_cloud_big : t_spr_cloud_big_two;
        for (int i = 0; i < n; ++i) {
            auto cloud = engine::Sprite::create(kCloudImage);
            cloud->setAnchorPoint({0, 0});
            cloud->setPosition(x, origin.y);
            if (row == 1) cloud->setOpacity(kSmallCloudOpacity);
            // The clouds hang on the root panel and not on a page, so removing the pages on a mode
            // switch leaves them in place.
            panelNode->addChild(cloud);
            clouds.push_back(cloud);
            x += width;
        }
        t_cloud_old_x[row].assign(clouds.size(), 0);
    }
}

// Has two modes. While a touch holds the map, clouds follow the pages: a cloud noted at 300 stands
// at 100 once the first page has moved 200 to the left. Otherwise both rows drift left, each at
// its own speed.
void SelectLevel::handleCloud() {
    const float pageX = firstPageX();
    if (b_cloud_stop) {
        for (int row = 0; row < 2; ++row) {
            auto& clouds = row == 0 ? t_spr_cloud_big : t_spr_cloud_big_two;
            for (size_t j = 0; j < clouds.size() && j < t_cloud_old_x[row].size(); ++j)
                clouds[j]->setPositionX(pageX - n_pageview_x + t_cloud_old_x[row][j]);
        }
        return;
    }
    for (int row = 0; row < 2; ++row) {
        auto& clouds = row == 0 ? t_spr_cloud_big : t_spr_cloud_big_two;
        const float drift = row == 0 ? kCloudDriftBig : kCloudDriftSmall;
        for (size_t j = 0; j < clouds.size(); ++j) {
            auto& cloud = clouds[j];
            const float w = cloud->getContentSize().width;
            // A cloud a full width left of the first page goes behind its predecessor in the ring;
            // for the first cloud that is the last one. With width 500 and the page at 0, this
            // happens at -500 or below.
            if (cloud->getPositionX() <= pageX - w) {
                const auto& before = clouds[(j + clouds.size() - 1) % clouds.size()];
                cloud->setPositionX(before->getPositionX() + before->getContentSize().width);
            }
            cloud->setPositionX(cloud->getPositionX() - drift);
        }
    }
}

void SelectLevel::setOpenSlotsTouch(const Widget* except, bool enabled) {
    setButtonTouchEnabled(t_open_slots, except, enabled);
}

// Pressing a slot locks the other open ones, and a cancelled touch unlocks them. After a release
// they stay locked until the reply arrives, and b_score_out drops further releases, so only one
// score request is under way at a time.
void SelectLevel::tapSlot(Widget* slot, const Json& stage, engine::TouchPhase phase) {
    if (!isButtonTouch(slot, g_enum_n_node_touch_enable_type::DEFAULT)) return;
    if (phase == engine::TouchPhase::Began) {
        setOpenSlotsTouch(slot, false);
        return;
    }
    if (phase == engine::TouchPhase::Cancelled) {
        setOpenSlotsTouch(slot, true);
        return;
    }
    if (phase != engine::TouchPhase::Ended) return;
    if (b_score_out) return;
    playKitEffect("ui");
    // The choice is fixed at the tap and carried by the callback, so turning the page or switching
    // the mode during the request does not alter it.
    auto list = std::make_shared<PreBattleData>();
    list->tStage = stage;
    list->bElite = b_mode_elite;
    list->nchapter = getPageShown() + 1;
    const std::optional<LoginKeys> keys = getLoginKeys();
    const Json body{{"userId", keys ? keys->userId : 0}, {"stage", initJsonField<long long>(stage, "id", 0)}};
    // Set before sending, so that the callback's reset cannot be overwritten even if it runs at
    // once.
    b_score_out = true;
    std::weak_ptr<SelectLevel> weak = weak_from_this();
    // The slot can disappear before the reply when the mode switch rebuilds the pages, so the
    // callback must not keep the raw pointer.
    std::weak_ptr<Widget> weakSlot = std::static_pointer_cast<Widget>(slot->shared_from_this());
    sendHttpJson(g_enum_http_api_id::GET_BATTLE_SCORE, body, [weak, weakSlot, list](bool ok, const Json& reply) {
        auto self = weak.lock();
        if (!self) return;
        // The flag and the touch lock are released before the checks below, so the map is usable
        // again after a refused request too.
        self->b_score_out = false;
        auto tapped = weakSlot.lock();
        if (tapped) setButtonTouchTime(tapped.get());
        self->setOpenSlotsTouch(tapped.get(), true);
        // A map already left switches nowhere.
        if (engine::Director::getInstance().getRunningScene() != self->scene.get()) return;
        if (!ok) {
            setHttpTip(jsonMember(reply, "msg"));
            return;
        }
        list->battlscore = reply;
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::COMBAT_LEVLE, SceneValue(list));
    });
}
