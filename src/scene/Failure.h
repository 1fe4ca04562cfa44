#pragma once
// The defeat panel over a lost battle: fight the same battle again (a new start
// request, the reply completed from the lost battle's start data), go back (the
// battle's own way back, which reports the loss), or jump to the hero list without
// a report.
#include <functional>
#include <memory>

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/ui/Widget.h"
#include "scene/BattleStartData.h"

class LoadingFight;

class Failure : public std::enable_shared_from_this<Failure> {
public:
    static std::shared_ptr<Failure> create();

    // tData is the lost battle's start data with `fun` (the way back) and, in a dragon
    // battle, `bailong`. The panel's layer; the battle scene adds it at z 100.
    engine::NodePtr showInfo(std::shared_ptr<BattleStartData> data);

    // The start data of the retry: the new reply with the keys the battle start adds, taken from the lost
    // battle's data (the hired hero fights again without a new fee).
    static std::shared_ptr<BattleStartData> completeRetry(const engine::Json& reply, const BattleStartData& lost);

    // How an accepted retry starts its battle (tests put a recorder here; empty puts the battle start back).
    // Answers whether the battle started.
    using RetryStarter = std::function<bool(const std::shared_ptr<BattleStartData>&, const std::shared_ptr<LoadingFight>&)>;
    static void setRetryStarter(RetryStarter starter);

    // Touch ended on the controls (the widgets' listeners call these past the repeat guard).
    void onTryAgain(engine::ui::Widget* button);
    void onBack(engine::ui::Widget* button);
    void onShortcut(engine::ui::Widget* button);

    bool isTryAgainPressed() const { return tryAaginTouchDown; }
    bool isBackPressed() const { return returnTouchDown; }

    std::shared_ptr<BattleStartData> tData;
    engine::NodePtr layer;
    engine::ui::WidgetPtr widget;
    std::shared_ptr<LoadingFight> load;

private:
    void onRetryReply(bool ok, const engine::Json& reply, engine::ui::Widget* button);
    void showAgain(engine::ui::Widget* button);

    bool tryAaginTouchDown = false;
    bool returnTouchDown = false;
};
