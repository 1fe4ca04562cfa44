/*
 * Lets the player pick one of the formations for a battle, checks that choice and asks the server
 * to start. The scene data is copied into the screen first, then the widgets and one page per
 * formation are built from those copies. A press on the battle button takes the page shown as the
 * formation, runs it through the refusal rules and, if none applies, sends the request. The reply
 * either shows the server's message or is completed with what the screen knows and passed to the
 * battle start. `b_start_out` spans request and reply, so a second press in between sends nothing.
 */
#include "ui/level/AttackConfirm.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "GameGlobal.h"
#include "LoadingFight.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "UserData.h"
#include "base/BaseGenerals.h"
#include "base/BaseGuide.h"
#include "dialog/DialogTip.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerFightConfig.h"
#include "manager/ManagerGuide.h"
#include "manager/ManagerUserData.h"
#include "scene/BattleStart.h"
#include "sound/Sound.h"
#include "ui/TopInfo.h"
#include "ui/level/PreBattleData.h"
#include "util/IconFunctions.h"
#include "util/KitSound.h"
#include "util/NodeFunctions.h"
#include "util/Popup.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {

using engine::ui::findWidget;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::Widget;
using engine::ui::WidgetIndex;
using engine::ui::WidgetPtr;

constexpr const char* kFrameFile = "zhuangbeifangan_1.json";
constexpr const char* kPageFile = "zhuangbeifangan_1_1.json";
constexpr const char* kTitle = "出战配置";
constexpr const char* kNoHero = "请选择出战武将。";
constexpr const char* kSameHero = "不可使用相同武将出战";
constexpr const char* kLoading = "正在加载中，请稍后...";
constexpr int kSets = g_n_max_config_weapon_group_list;
constexpr int kSlots = 4; // three of the formation and the hired hero
constexpr float kPortraitScale = 0.84f;
constexpr float kPortraitDrop = 30;
constexpr int kPortraitTag = 7;
constexpr int kStars = 3;

void toast(const std::string& text, bool swallow = true) {
    if (g_dialogtip) g_dialogtip->setShow(text, swallow);
}

void pauseMusic() {
    if (g_sound) g_sound->pauseMusic();
}

// Drops the fraction for display: 1234.9 gives "1234".
std::string whole(double v) {
    return std::to_string(static_cast<long long>(std::floor(v)));
}

} // namespace

// The screen must already be owned by a shared_ptr when `init` runs: the listeners take
// `weak_from_this()`, which would be empty inside a constructor and leave the battle button dead.
std::shared_ptr<AttackConfirm> AttackConfirm::create(const SceneValue& value) {
    auto screen = std::make_shared<AttackConfirm>();
    screen->init(PreBattleData::ofScene(value, "AttackConfirm"));
    return screen;
}

// The screen is returned along with its scene because the button and page listeners hold it only
// weakly; something must own it for them to work.
ScreenResult AttackConfirm::makeScreen(const SceneValue& value) {
    auto screen = create(value);
    return {screen->getScene(), screen};
}

VELMORA_REGISTER_SCREEN(g_enum_scene_id::ATTACKCONFIRM, &AttackConfirm::makeScreen);

// The player's own id is tested first, so it wins over the robot's -1; whatever matches neither
// counts as a friend.
int AttackConfirm::hireKind(long long pid, long long ownId) {
    if (pid == ownId) return HIRE_GARRISON;
    if (pid == -1) return HIRE_ROBOT;
    return HIRE_FRIEND;
}

std::string AttackConfirm::pageToast(int k) {
    return "第 " + std::to_string(k) + " 队";
}

std::string AttackConfirm::campRefusal(int camp) {
    switch (camp) {
    case 1:
        return "只有蜀国武将可出战。";
    case 2:
        return "只有魏国武将可出战。";
    case 3:
        return "只有吴国武将可出战。";
    case 4:
        return "只有群雄武将可出战。";
    default:
        return "";
    }
}

// Gives a number, not a bool, because `startBody` puts it into the request as it is. With no guide
// manager, no running guide or no current step it is 0.
int AttackConfirm::xinshou() {
    if (!g_managerguide || !g_managerguide->isGuideDoing()) return 0;
    const BaseGuide* step = g_managerguide->getGuideStepCurent();
    return step && step->getId() == kGuideFirstBattle ? 1 : 0;
}

// `table` is read at once and must not be null. A stage or battle that is not a JSON object
// becomes an empty one, so later field reads fall back to their defaults. The copies must be
// complete before `initUI`, which draws from them.
void AttackConfirm::init(const std::shared_ptr<PreBattleData>& table) {
    data = table;
    t_stage = data->tStage.is_object() ? data->tStage : engine::Json::object();
    t_battle = data->tBattle.is_object() ? data->tBattle : engine::Json::object();
    stage_id = initJsonField<long long>(t_stage, "id", 0);
    star = data->star;
    score = data->score;
    friendHero = data->friendHero;
    const long long own = initJsonData<long long>(UserData::getInstance().getUserId(), 0);
    // Worked out even without a hire, but `startBody` sends it only together with a hired hero.
    isFriends = hireKind(data->pid, own);
    // The fourth slot's cut-in shows the hired hero; without a hire the last portrait stays.
    if (friendHero && g_managerfinghtconfig)
        g_managerfinghtconfig->spr_friend = engine::Sprite::create(getResPathStringHeroProtos(*friendHero));
    loading = LoadingFight::create();
    initUI();
}

void AttackConfirm::initUI() {
    scene = engine::Scene::create();
    LoadgameUI& ui = LoadgameUI::getInstance();
    widget_back_info = ui.loadWidgetByID(g_enum_n_ui_file_name_id::ATTACKCONFIRM_BACK_INFO);
    if (!widget_back_info) widget_back_info = Widget::create();
    widget_centet_info = ui.loadWidgetByID(g_enum_n_ui_file_name_id::ATTACKCONFIRM_INFO);
    if (!widget_centet_info) widget_centet_info = Widget::create();

    const WidgetIndex frame(widget_back_info, kFrameFile);
    frame.find<Text>("level_name")->setString(initJsonField<std::string>(t_battle, "name", ""));
    frame.find<Text>("level_info_about")->setString(initJsonField<std::string>(t_battle, "info", ""));
    const std::string icon = initJsonField<std::string>(t_stage, "icon", "");
    if (!icon.empty()) frame.find<ImageView>("stage_icon")->loadTexture(getResPathStringMapIcon(icon));

    // Decided once, when the screen is built, and captured by the listener: the flag picks the
    // request, the refusal rules and the moment the music pauses.
    const bool activity = initJsonField<int>(t_stage, "activities", 0) != 0;
    // Held weakly because the screen owns the widget that owns this listener; a strong pointer
    // would close the circle and the screen would never be freed.
    std::weak_ptr<AttackConfirm> weak = weak_from_this();
    frame.find("battle_bt")->addTouchEventListener([weak, activity](Widget* sender, engine::TouchPhase phase) {
        if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::HTTP)) return;
        if (phase != engine::TouchPhase::Ended) return;
        if (auto self = weak.lock()) self->pressStart(sender, activity);
    });

    scene->addChild(widget_back_info, 1);
    ui.addTopInfo(scene.get(), g_enum_n_top_info_type::ATTACK_CONFIRM_AND_STAMINA);
    ui.setTopInfoTitle(kTitle, g_enum_n_top_info_type::ATTACK_CONFIRM_AND_STAMINA);
    ui.addBottomMenu(scene.get());

    initPages();
    showBestResult();
}

// Formations count from 1 and pages from 0, so formation 3 is page 2; each crossing between the
// two adds or subtracts 1. The page view must be set before `wireArrows`, which keeps a weak
// pointer to it.
void AttackConfirm::initPages() {
    pageview = findWidget<engine::ui::PageView>(widget_back_info, "pageview", kFrameFile);
    WidgetPtr page = findWidget(widget_centet_info, "weapon_set", kPageFile);
    for (int set = 1; set <= kSets; ++set) {
        WidgetPtr copy = page->clone();
        copy->setVisible(true);
        fillPage(copy, set);
        pageview->addPage(copy);
    }
    wireArrows();
    std::weak_ptr<AttackConfirm> weak = weak_from_this();
    pageview->addEventListener([weak](engine::ui::PageView* pages, engine::ui::PageViewEvent) {
        if (auto self = weak.lock()) self->onPageTurned(int(pages->getCurrentPageIndex()) + 1, true);
    });
    const int current = g_managerfinghtconfig ? g_managerfinghtconfig->getCurrentFightIndex() : 1;
    pageview->setCurrentPageIndex(size_t(current - 1));
    // The first page shown counts as announced.
    n_page_announced = current;
    // Called directly so that the dots and arrows match the opening page, without a toast.
    onPageTurned(current, false);
}

// Slots 1 to 3 come from formation `set`, slot 4 is the hired hero, who therefore appears on each
// page. An empty slot swaps its filled group for the placeholder group and hides its badge.
void AttackConfirm::fillPage(const WidgetPtr& page, int set) {
    const WidgetIndex index(page, kPageFile);
    ManagerFightConfig* config = g_managerfinghtconfig.get();
    for (int slot = 1; slot <= kSlots; ++slot) {
        const std::string s = std::to_string(slot);
        std::shared_ptr<BaseGenerals> hero =
            slot == kSlots ? friendHero : (config ? config->getWeaponObject(set, slot) : nullptr);
        if (!hero) {
            index.find("avatar_group_" + s)->setVisible(false);
            index.find("avatar_group_1_" + s)->setVisible(true);
            index.find("top_wp_icon_" + s)->setVisible(false);
            continue;
        }
        auto element = index.find<ImageView>("avatar_wp_bg_" + s);
        element->loadTexture(getResPathStringHeroNatureType(*hero));
        element->setVisible(true);
        auto card = index.find<ImageView>("avatar_bg_" + s);
        card->loadTexture(getResPathStringHeroBack(*hero));
        // The portrait scaled, cut to the card's box: only the part of the picture over the card is drawn
        // (picture rows run top down). The hero's row offset names the picture's row that meets the card's
        // top, as the set editor reads it, so the face shows (30 rows lower here); across, the picture is
        // centred on the card, which is narrower than the editor's.
        auto portrait = engine::Sprite::create(getResPathStringHeroProtos(*hero));
        // `px` and `py` place the scaled picture's lower left corner in the card's coordinates.
        // For a card of 84 x 126, a picture of 300 x 400 and a row offset of 50, px = (84 - 252) /
        // 2 = -84 and py = 126 - 380 * 0.84 = -193.2.
        const engine::Size box = card->getContentSize(), picture = portrait->getContentSize();
        const float px = (box.width - picture.width * kPortraitScale) / 2;
        const float py = box.height - (picture.height - float(hero->n_proto_position_rect_y) + kPortraitDrop) * kPortraitScale;
        // The visible part in unscaled picture pixels, counted from the lower left; the clamps
        // keep it inside the picture when that does not cover the card. In the example left = 100,
        // right = 200, low = 230 and high = 380.
        const float left = std::max(0.f, -px / kPortraitScale);
        const float right = std::min(picture.width, (box.width - px) / kPortraitScale);
        const float low = std::max(0.f, -py / kPortraitScale);
        const float high = std::min(picture.height, (box.height - py) / kPortraitScale);
        // A picture that misses the card altogether would give an empty or negative rectangle, so
        // no portrait is added.
        if (right > left && high > low) {
            // The rectangle counts rows from the top, hence the flip of `high`: the example cuts
            // {100, 20, 100, 150}, which scaled by 0.84 fills the 84 x 126 card exactly.
            portrait->setTextureRect({left, picture.height - high, right - left, high - low});
            portrait->setScale(kPortraitScale);
            portrait->setAnchorPoint({0, 0});
            // With the anchor in the corner, this is where the cut part begins: 0 on a side where
            // the picture overhangs the card, a positive margin where it falls short.
            portrait->setPosition(px + left * kPortraitScale, py + low * kPortraitScale);
            card->addChild(portrait, 1, kPortraitTag);
        }
        auto badge = index.find<ImageView>("top_wp_icon_" + s);
        badge->loadTexture(getResPathStringHeroWeaponAttributesIconType(*hero));
        badge->setVisible(true);
    }
    // The totals cover the formation plus the hired hero. Hit points stay fractional until both
    // are added: 100.6 and 50.6 show as 151, where rounding each down first would give 150.
    long long power = config ? config->getConfigApValueCurrent(set) : 0;
    double hp = config ? config->getConfigHpValueCurrent(set) : 0;
    if (friendHero) {
        power += getEquationGeneralsAPValue(*friendHero);
        hp += friendHero->getHp();
    }
    index.find<Text>("cost")->setString(std::to_string(power));
    index.find<Text>("hp")->setString(whole(hp));
    if (friendHero && data->countries) isCountries = friendHero->getCamp() == *data->countries;
}

// Without a star the grooves, stars and score panel are all hidden. With 2 stars the three grooves
// show, and stars 1 and 2 on top of them.
void AttackConfirm::showBestResult() {
    const WidgetIndex frame(widget_back_info, kFrameFile);
    const bool shown = star > 0;
    for (int i = 1; i <= kStars; ++i) {
        frame.find("groove_star_" + std::to_string(i))->setVisible(shown);
        frame.find("star_" + std::to_string(i))->setVisible(shown && i <= star);
    }
    frame.find("zbfa_shuomingkuang2")->setVisible(shown);
    if (shown) frame.find<Text>("score_num")->setString(std::to_string(score));
}

void AttackConfirm::wireArrows() {
    const WidgetIndex frame(widget_back_info, kFrameFile);
    std::weak_ptr<engine::ui::PageView> weakPages = pageview;
    // Builds the listener for either direction from its step. It acts when the touch begins, so it
    // must ignore the later phases or one tap would turn several pages.
    auto arrow = [weakPages](int step) {
        return [weakPages, step](Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Began) return;
            auto pages = weakPages.lock();
            if (!pages) return;
            playKitEffect("ui");
            const long to = pages->getCurrentPageIndex() + step;
            // On the first page the left arrow gives -1, which has to be dropped before the cast
            // to size_t turns it into a huge index.
            if (to < 0 || to >= long(pages->getPages().size())) return;
            pages->scrollToPage(size_t(to));
        };
    };
    auto left = frame.find("left_button");
    auto right = frame.find("right_button");
    left->addTouchEventListener(arrow(-1));
    right->addTouchEventListener(arrow(1));
    runActionArrow(left, true);
    runActionArrow(right, false);
}

void AttackConfirm::onPageTurned(int k, bool announce) {
    const WidgetIndex frame(widget_back_info, kFrameFile);
    for (int i = 1; i <= kSets; ++i)
        frame.find("determine_slider_" + std::to_string(i))->setVisible(i == k);
    // Page events may repeat for the page already announced; comparing with the last one keeps the
    // toast to one per turn.
    if (announce && k != n_page_announced) {
        // The toast lets touches through: the player may turn on at once.
        toast(pageToast(k), false);
        n_page_announced = k;
    }
    frame.find("left_button")->setVisible(k > 1);
    frame.find("right_button")->setVisible(k < kSets);
}

int AttackConfirm::getPageShown() const {
    return pageview ? int(pageview->getCurrentPageIndex()) + 1 : 1;
}

void AttackConfirm::turnToPage(int k) {
    if (pageview && k >= 1 && k <= kSets) pageview->scrollToPage(size_t(k - 1));
}

// An empty string means the start may be sent. The formation is tested first, since the tests
// after it compare its heroes.
std::string AttackConfirm::startRefusal(int k, bool activity) const {
    ManagerFightConfig* config = g_managerfinghtconfig.get();
    // A hired hero alone does not make a formation.
    if (!config || !config->isGroupHoldGenerals(k)) return kNoHero;
    if (activity) {
        if (data->countries) {
            const int camp = *data->countries;
            // The camp rule binds the formation and the hired hero alike: for camp 2, a matching
            // formation with a hire from camp 3 is still refused, with camp 2's message.
            if (!config->isSameCountries(k, camp) || (friendHero && friendHero->getCamp() != camp))
                return campRefusal(camp);
        }
        return "";
    }
    if (friendHero && config->isHaveWeaponById(k, friendHero->getId())) return kSameHero;
    return "";
}

// The hire's three fields go in together or not at all. A campaign start without a hire carries
// just `battleId`, `xinshou` and `curSet`.
engine::Json AttackConfirm::startBody(int k, bool activity) const {
    engine::Json body{{"battleId", initJsonField<long long>(t_battle, "id", 0)}};
    if (!activity) body["xinshou"] = xinshou();
    body["curSet"] = k;
    if (friendHero) {
        body["pid"] = data->pid;
        body["heroid"] = friendHero->getId();
        body["isFriend"] = isFriends;
    }
    return body;
}

// The pending request is tested before anything else, so a press during it only shows the loading
// toast and leaves music and button state alone.
void AttackConfirm::pressStart(Widget* button, bool activity) {
    if (b_start_out) {
        toast(kLoading);
        return;
    }
    if (activity) {
        // This road pauses before its tests; a refusal leaves the music paused.
        pauseMusic();
        playKitEffect("ui");
    }
    setButtonTouchTime(button);
    const int k = getPageShown();
    const std::string refusal = startRefusal(k, activity);
    if (!refusal.empty()) {
        toast(refusal);
        // Undoes the mark set above, so that the player can correct the choice and press again.
        resetButtonTouchTime(button);
        return;
    }
    sendStart(k, activity, button);
}

void AttackConfirm::sendStart(int k, bool activity, Widget* button) {
    // Raised before the request goes out, so that the reply, whenever it comes, is what lowers it.
    b_start_out = true;
    std::weak_ptr<AttackConfirm> weak = weak_from_this();
    std::weak_ptr<Widget> weakButton =
        button ? std::static_pointer_cast<Widget>(button->shared_from_this()) : std::shared_ptr<Widget>();
    // Copied out of the data because the reply may need it after the screen has been destroyed.
    const long long fee = data->nHirePrice;
    sendHttpJson(activity ? g_enum_http_api_id::DO_USER_ACTIVITIES : g_enum_http_api_id::USER_DO_BATTLE,
                 startBody(k, activity), [weak, weakButton, k, activity, fee](bool ok, const engine::Json& reply) {
                     auto self = weak.lock();
                     // Lowered on success and failure alike; otherwise one failed start would
                     // block the button for as long as the screen lives.
                     if (self) self->b_start_out = false;
                     auto button = weakButton.lock();
                     // A living screen is not enough: its scene must also be the one running, or a
                     // tip or battle would open over another screen.
                     const bool shown = self && self->scene &&
                                        engine::Director::getInstance().getRunningScene() == self->scene.get();
                     if (!ok) {
                         if (shown) setHttpTip(jsonMember(reply, "msg"));
                         if (button) resetButtonTouchTime(button.get());
                         return;
                     }
                     if (!shown) {
                         // The server took the fee; the player has gone elsewhere, so no battle opens.
                         if (g_manageruserdata && fee > 0) g_manageruserdata->reduceUserGold(fee);
                         return;
                     }
                     // The campaign road pauses the music only now, once the start is accepted;
                     // the activity road did so at the press.
                     if (!activity) {
                         pauseMusic();
                         playKitEffect("ui");
                     }
                     // Gathers what the screen knows about this start to go with the reply. `k` is
                     // the formation captured at the press, so pages turned while waiting do not
                     // change it, and the camp is passed on the activity road only.
                     BattleStartCompletion with;
                     with.battle = self->t_battle;
                     with.stageId = self->stage_id;
                     with.curSet = k;
                     with.activity = activity;
                     with.elite = self->data->bElite;
                     with.defaultBattle = self->data->defaultBattle;
                     if (activity) with.countries = self->data->countries;
                     with.hired = self->friendHero;
                     with.hirePrice = fee;
                     startBattle(completeBattleStart(reply, with), self->loading);
                     if (button) resetButtonTouchTime(button.get());
                 });
}
