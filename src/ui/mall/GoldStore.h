#pragma once
// The gold store: a panel of the mall selling the server's rotating list of
// goods, each offer once, for gold or premium currency, and the popup that
// confirms a purchase. The server decides the offers and restocks them when it
// says; the panel asks again by itself at that time and the player may pay for
// an immediate restock. The client keeps no copy of the offers beyond the panel.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"
#include "util/Popup.h"

class BaseGood;

// One offer of a list, as the panel shows it.
struct GoldStoreOffer {
    int propId = 0;
    long long nums = 1;
    long long price = 0;
    // 1: premium currency; any other value: gold.
    int moneyType = 0;
    bool bought = false;

    bool isPremium() const { return moneyType == 1; }
};

// A reply of "showGoldStoreProp" (everything under `props`), read leniently: a missing or mistyped field keeps
// its default, an offer that is no object, names no good of the tables, or has a quantity below 1 or a
// negative price is left out with a log line.
struct GoldStoreList {
    int refreshNums = 0;
    long long leftTime = 0;
    std::string arrivalTime;
    bool isToday = true;
    std::vector<GoldStoreOffer> offers;

    static GoldStoreList read(const engine::Json& reply);
};

class GoldStore : public std::enable_shared_from_this<GoldStore> {
public:
    static std::shared_ptr<GoldStore> create();

    // Builds the panel from an accepted reply and returns its layer, for the host to add (the mall: z 100,
    // named "goldshop"). The layer keeps the panel alive and runs its restock check every frame.
    engine::NodePtr initUI(const engine::Json& reply);
    // Redraws from a reply. toTop jumps the list to its top; without it the list stays where it was scrolled.
    // A reply that is a new list moves the automatic restock; a redraw of the list shown does not.
    void updateInfo(const GoldStoreList& list, bool toTop, bool newList = true);

    // The per-frame check: asks for the new list once the restock time has come.
    void checkRestock();
    // The paid restock's dialog (the refresh button's release).
    void askPaidRestock(engine::ui::Widget* button);

    // A purchase of the offer k (1-based, in list order) went through: the offer shows as sold.
    void markBought(size_t k);

    engine::NodePtr getLayer() const { return layer_.lock(); }
    engine::ui::WidgetPtr getRootWidget() const { return root_; }
    const GoldStoreList& getList() const { return goodsList; }
    int getRefreshCount() const { return nRefresh; }
    // The price of the next paid restock; 0 when the price table lacks it (then none is offered).
    long long getRefreshCost() const { return nCost; }
    long long getRestockTime() const { return n_update_data_time; }
    bool isRestockWaiting() const { return b_get_wait; }
    // The wait after a refused restock or one that brought no future restock time.
    long long getRestockRetryWait() const { return n_retry_wait; }
    // Whether the panel stands on a scene (a reply coming after it has gone draws nothing).
    bool isShown() const;

    // The first and longest waits before asking again after an automatic restock that failed.
    static constexpr long long kRetryFirst = 10;
    static constexpr long long kRetryMax = 600;

private:
    void onCellReleased(size_t k, engine::ui::Widget* cell);
    void wireButton(const engine::ui::WidgetPtr& button, std::function<void(engine::ui::Widget*)> onRelease);
    void applyRestock(bool ok, const engine::Json& reply);

    std::weak_ptr<engine::Node> layer_;
    engine::ui::WidgetPtr root_;
    engine::ui::WidgetPtr cellTemplate_;
    GoldStoreList goodsList;
    std::vector<std::weak_ptr<engine::ui::Widget>> buttons_;
    int nRefresh = 0;
    long long nCost = 0;
    long long n_update_data_time = 0;
    bool b_get_wait = false;
    long long n_retry_wait = kRetryFirst;
    // Counts the lists drawn, so that a purchase marks only the list it was made from.
    unsigned n_list_generation = 0;
};

// The purchase popup of one offer. It is a layer of its own: create() gives a popup that holds itself until
// it is shown and its layer added to a parent, which keeps it from then on.
class GoldStoreLayer : public engine::Layer, public Popup {
public:
    static GoldStoreLayer* create();
    GoldStoreLayer() = default;

    // Fills the popup for the offer and returns its layer (the popup itself). callback runs after an accepted
    // purchase, while the store still stands.
    engine::NodePtr showInfo(const std::shared_ptr<BaseGood>& good, long long num, long long price, int moneyType,
                             const std::shared_ptr<GoldStore>& store, std::function<void()> callback);

    engine::ui::WidgetPtr getWidget() override { return widget_; }
    std::string getPanelName() override { return "gold_system_popup"; }
    std::string getClosePanelName() override;

    void onEnter() override;

    // An accepted purchase: the inventory, the currency, the SHOPPING count; then, while the popup still
    // stands, its removal, the toast and the callback.
    static void applyPurchase(const std::shared_ptr<GoldStoreLayer>& shown, int propId, long long num,
                              long long price, int moneyType);

    std::shared_ptr<BaseGood> baseGood;
    long long nNum = 0;
    long long nPrice = 0;
    int type = 0;
    std::weak_ptr<GoldStore> goldstore;
    std::function<void()> callback;

private:
    void buy(engine::ui::Widget* button);

    std::shared_ptr<GoldStoreLayer> self_;
    engine::ui::WidgetPtr widget_;
};
