// The game-mode strip: four mode cards in a page view, with clouds drifting along it.
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "SceneSequence.h"
#include "SceneSwitcher.h"
#include "UserData.h"
#include "base/BaseDataActivities.h"
#include "dialog/DialogTip.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/PageView.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "manager/ManagerLevel.h"
#include "manager/ManagerUserData.h"
#include "platform/NativeUtil.h"
#include "ui/level/ActivitySceneData.h"
#include "util/KitSound.h"
#include "util/TouchGuard.h"
#include "util/ValueFunctions.h"

namespace {

using engine::ui::findWidget;
using engine::ui::Widget;

constexpr const char* kFile = "ditu_fuben.json";
constexpr const char* kCloudImage = "res/ui/smallmapcloud.png";
constexpr const char* kCloudSchedule = "game_copy_clouds";
// Clouds move by frames, not by time: a sixth of a pixel a frame.
constexpr float kCloudStep = 1.0f / 6.0f;
constexpr int kPageCount = 4;
// The fourth card leads nowhere yet; its tag is its page.
constexpr int kClosedCardTag = 4;

constexpr const char* kToastNetwork = "网络连接异常";
constexpr const char* kToastNotOpen = "该功能还未开放。";

// One activity mode behind a card.
struct ActivityMode {
    int mode;          // g_battle_mode
    int modeId;        // the request's mode_id
    int limitCountNum; // entries a day
    int sceneId;
    const char* feature; // its name in the player level table
};
constexpr ActivityMode kSandBattles{g_battle_mode::FORBIDDENAREA, 1, 2, g_enum_scene_id::FORBIDDEN_AREA, "黄沙百战"};
constexpr ActivityMode kBiographies{g_battle_mode::BIOGRAPHIES, 2, 5, g_enum_scene_id::BIOGRAPHIES_SCENE,
                                    "Velmora列传"};

constexpr std::array<int, kPageCount> kCardTags = {g_enum_scene_id::SELECT_LEVLE, g_enum_scene_id::FORBIDDEN_AREA,
                                                   g_enum_scene_id::BIOGRAPHIES_SCENE, kClosedCardTag};

// The opening levels, read once when the strip is built; none when the level table
// names no such feature, which keeps the mode closed.
struct OpeningLevels {
    std::optional<int> sand, biographies;
};

int playerLevel() {
    return UserData::getInstance().getUserLevel();
}

void toast(const std::string& text) {
    if (g_dialogtip) g_dialogtip->setShow(text);
}

bool isLocked(const std::optional<int>& opensAt) {
    return !opensAt || playerLevel() < *opensAt;
}

// Every reply builds its own table, so two cards' requests in flight never share one.
void requestActivity(const ActivityMode& mode) {
    sendHttpJson(g_enum_http_api_id::ACTIVITY_LIMIT, engine::Json{{"mode_id", mode.modeId}},
                 [mode](bool ok, const engine::Json& reply) {
                     const Json* time = jsonMember(reply, "time");
                     if (!ok || !time || !time->is_object()) {
                         toast(kToastNetwork);
                         return;
                     }
                     print_debug_table(reply);
                     auto data = std::make_shared<ActivitySceneData>();
                     data->mode = mode.mode;
                     data->limit = ActivityLimitInfo::fromJson(*time, engine::clock().wallSeconds());
                     data->limitCountNum = mode.limitCountNum;
                     GameGlobal::getInstance().setCurrentScene(mode.sceneId, data);
                 });
}

void openActivity(Widget* card, const ActivityMode& mode, const std::optional<int>& opensAt) {
    if (!opensAt) {
        toast(kToastNotOpen);
        resetButtonTouchTime(card);
        return;
    }
    if (playerLevel() < *opensAt) {
        toast("等级到达" + std::to_string(*opensAt) + "级后可进入");
        resetButtonTouchTime(card);
        return;
    }
    // The card stays stamped while the request is out: a second tap is dropped.
    requestActivity(mode);
}

void onCard(const OpeningLevels& levels, Widget* card, engine::TouchPhase phase) {
    if (!isButtonTouch(card, g_enum_n_node_touch_enable_type::DEFAULT)) return;
    if (phase != engine::TouchPhase::Ended) return;
    playKitEffect("ui");
    setButtonTouchTime(card);
    const int tag = card->getTag();
    if (g_scenesequence && g_scenesequence->getEndSceneId().first == tag) return;
    // The way back starts anew here, also when the mode turns out closed.
    if (g_scenesequence) g_scenesequence->removeAll();
    switch (tag) {
    case g_enum_scene_id::SELECT_LEVLE:
        GameGlobal::getInstance().setCurrentScene(g_enum_scene_id::SELECT_LEVLE);
        break;
    case g_enum_scene_id::FORBIDDEN_AREA:
        openActivity(card, kSandBattles, levels.sand);
        break;
    case g_enum_scene_id::BIOGRAPHIES_SCENE:
        openActivity(card, kBiographies, levels.biographies);
        break;
    default:
        toast(kToastNotOpen);
        resetButtonTouchTime(card);
        break;
    }
}

void fillPages(const engine::ui::WidgetPtr& root, const OpeningLevels& levels) {
    auto pages = findWidget<engine::ui::PageView>(root, "PageView_13", kFile);
    auto card = findWidget(root, "panBattleCopy", kFile);
    pages->removeAllPages();
    for (int k = 1; k <= kPageCount; ++k) {
        engine::ui::WidgetPtr page = card->clone();
        page->setVisible(true);
        auto picture = findWidget<engine::ui::ImageView>(page, "img_copy", kFile);
        picture->loadTexture(getResPathStringMode(k));
        const int tag = kCardTags[static_cast<std::size_t>(k - 1)];
        bool grey = false;
        if (tag == kSandBattles.sceneId) {
            grey = isLocked(levels.sand);
            picture->setPosition(10, 0);
        } else if (tag == kBiographies.sceneId) {
            grey = isLocked(levels.biographies);
        }
        if (grey && g_nativeutil) g_nativeutil->setNodeGray(picture.get());
        pages->addPage(page);
        page->setTag(tag);
        page->setTouchEnabled(true);
        page->addTouchEventListener(
            [levels](Widget* sender, engine::TouchPhase phase) { onCard(levels, sender, phase); });
    }

    std::weak_ptr<Widget> weakRoot = root;
    pages->addEventListener([weakRoot](engine::ui::PageView* view, engine::ui::PageViewEvent) {
        auto strip = weakRoot.lock();
        if (!strip) return;
        const long shown = view->getCurrentPageIndex() + 1;
        for (int k = 1; k <= kPageCount; ++k)
            findWidget(strip, "determine_slider_" + std::to_string(k), kFile)->setVisible(k == shown);
    });
    pages->scrollToPage(1);
}

// A cloud that has left on the left goes right behind the one before it (the first
// behind the last), so the band never ends.
void driftClouds(const std::vector<engine::SpritePtr>& clouds) {
    const std::size_t n = clouds.size();
    for (std::size_t i = 0; i < n; ++i) {
        engine::Sprite& cloud = *clouds[i];
        if (cloud.getPositionX() <= -cloud.getContentSize().width) {
            const engine::Sprite& before = *clouds[(i + n - 1) % n];
            cloud.setPositionX(before.getPositionX() + before.getContentSize().width);
        }
        cloud.setPositionX(cloud.getPositionX() - kCloudStep);
    }
}

void addClouds(const engine::ui::WidgetPtr& root, int chapters) {
    auto band = findWidget(root, "navi_yun", kFile);
    const float width = engine::Sprite::create(kCloudImage)->getContentSize().width;
    if (width <= 0) return;
    const float visible = engine::Director::getInstance().getVisibleSize().width;
    const int count = static_cast<int>(std::floor(float(chapters) * visible / width)) + 2;
    std::vector<engine::SpritePtr> clouds;
    for (int i = 0; i < count; ++i) {
        auto cloud = engine::Sprite::create(kCloudImage);
        cloud->setAnchorPoint({0, 0});
        cloud->setPosition(float(i) * width, 0);
        band->addChild(cloud);
        clouds.push_back(cloud);
    }
    // The strip's root runs the drift, so it ends with the strip.
    root->schedule([clouds](float) { driftClouds(clouds); }, 0, kCloudSchedule);
}

} // namespace

void LoadgameUI::GameCopy(engine::Scene* scene) {
    if (!scene) return;
    engine::ui::WidgetPtr root = loadWidgetByID(g_enum_n_ui_file_name_id::GAME_COPY);
    if (!root) return;
    scene->addChild(root);

    const int chapters = g_managerlevel ? g_managerlevel->getChaptersLength() : 0;
    OpeningLevels levels;
    if (g_manageruserdata) {
        levels.sand = g_manageruserdata->getJsonUserDataByDesc(kSandBattles.feature);
        levels.biographies = g_manageruserdata->getJsonUserDataByDesc(kBiographies.feature);
    }
    fillPages(root, levels);
    addClouds(root, chapters);
}
