#pragma once
// The two small pop-ups of a sweep: the paid-sweep confirmation (vouchers
// missing, ingots to pay the rest) and the VIP notice (sweeps the player's VIP
// level does not allow). Each is of one use: shown, then closed by its buttons
// or its backdrop.
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/ui/Widget.h"
#include "util/Popup.h"

class BaseGood;
class CombatLevel;

class TipSweep : public Popup, public std::enable_shared_from_this<TipSweep> {
public:
    static std::shared_ptr<TipSweep> create();

    // The confirmation for n sweeps of the battle on the list's card; the list adds the layer itself.
    engine::NodePtr showContinueInfo(const std::string& text, const std::shared_ptr<CombatLevel>& list,
                                     long long battleId, long long stamina, const std::shared_ptr<BaseGood>& voucher,
                                     int n, size_t card);
    // The VIP notice.
    engine::NodePtr showVipInfo(const std::string& text, const std::shared_ptr<CombatLevel>& list);

    engine::ui::WidgetPtr getWidget() override { return widget_.lock(); }
    std::string getPanelName() override { return "sweep_popup_bj"; }
    // Lets "sweep_popup_bj" take touches, so that only the backdrop closes the pop-up.
    std::string getClosePanelName() override;

    static constexpr long long kIngotsAVoucher = 2;
    // The confirmation's text for n sweeps with `held` vouchers.
    static std::string continueText(int n, int held);

private:
    engine::NodePtr load(int layoutId, const std::string& text);
    void goAhead(engine::ui::Widget* button);

    std::weak_ptr<engine::ui::Widget> widget_;
    std::weak_ptr<engine::Node> layer_;
    std::weak_ptr<CombatLevel> list_;
    long long n_battle = 0;
    long long n_stamina = 0;
    std::shared_ptr<BaseGood> voucher_;
    int n_sweeps = 0;
    size_t n_card = 0;
};
