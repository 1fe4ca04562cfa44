#pragma once
// The home page: the hub the player returns to between everything else. It
// shows the five hero sets as five pages of three cards, the first general of
// the shown set as a big skeleton, the header (level, name, experience,
// currencies, stamina and its countdown) and the buttons to battle, mail,
// sign-in, the stamina purchase, the cash cow and the player information. A
// card's replace button pushes the hero list to pick a member for that slot.
//
// Nothing of the sets is copied here: every card is drawn from the formation
// manager, so a page rebuilt later shows what the sets are then.
#include <memory>
#include <string>
#include <vector>

#include "SceneSwitcher.h"
#include "SceneValue.h"
#include "engine/Scene.h"
#include "engine/anim/Armature.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Widget.h"
#include "ui/home/MidasTouch.h"

class BaseGenerals;

class HomePage : public FunctionLayerHost, public std::enable_shared_from_this<HomePage> {
public:
    static constexpr int kSets = 5;
    static constexpr int kSlots = 3;
    static constexpr int kPortraitTag = 1;
    static constexpr int kLeadTag = 1;
    // Guides below this id build one page; this guide locks the cards and details buttons.
    static constexpr int kCardGuideId = 2002;
    // The mask that cuts a portrait to the card's shape.
    static constexpr const char* kMaskPicture = "res/icons/generalsProperty/home_card_background_black.png";
    static constexpr const char* kEmptyCard = "res/pavoui/images/home_card_background_no.png";
    static constexpr const char* kReplacementBase = "res/Animation/home_replacement_generals/home_replacement_generals";

    // Builds the whole page; a notice flag that is not nil shows the newest notice once.
    static std::shared_ptr<HomePage> create(const SceneValue& notice = {});
    static ScreenResult makeScreen(const SceneValue& data);
    // Installs the enter and exit handling and gives the scene.
    engine::ScenePtr getScene();

    // Writes level, name and experience (the calendar calls it when it closes).
    void initInfo();
    // Adds a popup layer to the home scene at z 100.
    void pushFunctionLayer(const engine::NodePtr& layer) override;

    // What the page shows now, for the ones that drive it (tests, the tutorial's walks).
    std::shared_ptr<engine::ui::PageView> getPageView() const { return pageview; }
    engine::ui::WidgetPtr getCenterWidget() const { return widget_centet_info; }
    engine::ui::WidgetPtr getBackWidget() const { return widget_back_info; }
    engine::ui::WidgetPtr cardOf(int set, int slot) const;
    engine::ui::WidgetPtr cardButton(int set, int slot, const std::string& prefix) const;
    engine::SkeletonAnimationPtr leadGeneral() const;
    engine::ArmaturePtr replacementAnimation() const { return replacement_.lock(); }
    int shownSet() const { return n_last_shown_set; }

    // One frame of the header's refresh (the scene schedules it every frame).
    void updateFrame();

private:
    void initUI(const SceneValue& notice);
    void initUIPageView();
    void initWeapon();
    void initDoor();
    void initWeaponConfing();
    void updateStamina();
    void updateMail();
    void changeWeapon(int set, int slot);
    void initGeneralsArmature(const std::shared_ptr<BaseGenerals>& general);
    void createProtoSprite(const engine::ui::WidgetPtr& card, int set, int slot);
    void handleDisplayArrow(long pageIndex);
    void onPageTurned();
    void onReplace(int set, int slot, engine::ui::Widget* button);
    bool onPick(int set, int slot, int heroId, float buttonY);
    void onHuan(int set, int slot);
    void onEnterScene();
    void onExit();
    void stampAll();
    void releaseAll();
    engine::ui::WidgetPtr page(int set) const;
    engine::ui::WidgetPtr center(const std::string& name) const;
    engine::ui::WidgetPtr back(const std::string& name) const;

    engine::ScenePtr scene;
    engine::NodePtr layer_player;
    engine::ui::WidgetPtr widget_back_info;
    engine::ui::WidgetPtr widget_centet_info;
    std::shared_ptr<engine::ui::PageView> pageview;
    engine::ui::WidgetPtr pageTemplate_;
    std::vector<std::weak_ptr<engine::ui::Widget>> t_confing_generals_button_array;
    std::vector<std::string> playerAniSeq{"standby", "win"};
    std::weak_ptr<engine::Armature> replacement_;
    int n_last_shown_set = 1;
    bool b_win_playing = false;
    bool b_built = false;
    std::shared_ptr<void> setListener_;
};
