#pragma once
// The hero card: the full-screen pop-up that presents a hero just obtained, its
// name, full portrait and initial stars, and, when the hero was owned already
// and souls came instead, how many. Its "sure" hands control back to the
// caller. The lucky draw shows it for every hero award, the hero list's summon
// for a summoned hero.
#include <functional>
#include <memory>

#include "engine/Node.h"
#include "engine/ui/Widget.h"

class BaseGenerals;

class LuckDrawGenerls {
public:
    static std::shared_ptr<LuckDrawGenerls> create();

    // Builds the card and returns its layer; the caller adds it above its screen. "sure" calls the
    // callback; with keep the card stays for the caller to remove, without it the card removes itself.
    engine::NodePtr showGenerlsInfo(const std::shared_ptr<BaseGenerals>& general, bool alreadyOwned, long long soulNum,
                                    std::function<void()> callback, bool keep = false);

    std::shared_ptr<BaseGenerals> basegenerals;
    bool bexist = false;
    long long soulnum = 0;
    std::function<void()> callback;
    bool isrefresh = false;
    engine::ui::WidgetPtr widget_info;
};

// The hero's initial star, from its row of the hero table: 0 when the table has no row or no star.
int getGeneralsInitialStar(int heroId);
