/*
 * Grants all the rewards of a sweep reply in one go, then plays the result back as a chain of
 * animations. showInfo builds the layer, applies the rewards and starts the first row. showBattle
 * fades in the figures, setGoodsInfo walks the goods slot by slot, the stamp and the extra goods
 * follow, and afterRow starts the next row or ends with finish. Each link runs from the end of the
 * one before, so a link that did not call on would leave the close button hidden. The animation
 * callbacks hold weak pointers and do nothing once the layer is gone.
 */
#include "ui/level/Sweeping.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "base/BaseGood.h"
#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/anim/Armature.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerUserData.h"
#include "util/IconFunctions.h"
#include "util/KitSound.h"
#include "util/NodeFunctions.h"
#include "util/ValueFunctions.h"

namespace {

using engine::Json;
using engine::ui::Widget;
using engine::ui::WidgetPtr;

constexpr const char* kPopupFile = "sweep_voucher_0.json";
constexpr const char* kRowFile = "sweep_voucher_1.json";
constexpr const char* kArmature = "shengxingchenggong";
constexpr float kItemsMargin = 20;
constexpr float kFigureFade = 0.5f;
// One scaling step, also the time of a scroll. A good takes the 0.2 s slot fade and three of these
// steps, 0.5 s in all.
constexpr float kStepSeconds = 0.1f;
constexpr float kSlotFade = 0.2f;
constexpr float kStampScale = 2.0f;
constexpr float kLightScale = 0.7f;
// The parts of a row that start transparent; the first nine fade in together.
constexpr const char* kFaded[] = {"number",      "sweep_bj6", "sweep_bj3",     "exp_number",     "number_di",
                                  "number_zhan", "exp",       "jinbi",         "jinbi_number",   "sweep_complete",
                                  "ewaijiangl",  "sweep_bj6_1"};
// Must reach "jinbi_number", the ninth name: the end of its fade starts the goods, so a smaller
// number would stop the reveal at the figures. The three names after it are faded in by the stamp
// instead.
constexpr int kFadedTogether = 9;

// A whole number of the reply: a JSON integer (a text of digits for good ids too, as tables key goods).
std::optional<long long> wholeOf(const Json* v, bool digitsToo) {
    if (!v) return std::nullopt;
    if (v->is_number_integer()) return v->get<long long>();
    if (v->is_number_unsigned()) {
        const auto u = v->get<unsigned long long>();
        if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return std::nullopt;
        return static_cast<long long>(u);
    }
    if (digitsToo && v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        // Eighteen digits at most stay below the long long limit of about 9.2e18, so stoll cannot
        // throw for range. A sign, a space or an empty text is refused as well.
        if (s.empty() || s.size() > 18 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        return std::stoll(s);
    }
    // A fraction, even 3.0, ends here and counts as malformed; nothing is rounded.
    return std::nullopt;
}

// Adds but stops at the largest long long. The test subtracts b from the limit because a + b would
// itself overflow: with a at 5 below the limit and b = 10, the result is the limit. Only a
// positive b is guarded, which is enough for the figures from figureOf, never below 0.
long long satAdd(long long a, long long b) {
    if (b > 0 && a > std::numeric_limits<long long>::max() - b) return std::numeric_limits<long long>::max();
    return a + b;
}

// The good an entry names and its count, when both are sound.
struct Entry {
    std::shared_ptr<BaseGood> good;
    long long id = 0;
    long long num = 0;
};
// Both applyRewards and showGood go through this test, so an entry skipped when granting is also
// drawn as an empty slot. The id has to fit an int because the goods are looked up by int; an id
// with no good behind it is refused too.
std::optional<Entry> entryOf(const Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto id = wholeOf(jsonMember(entry, "propid"), true);
    const auto num = wholeOf(jsonMember(entry, "num"), false);
    if (!id || !num || *num < 1 || *id <= 0 || *id > std::numeric_limits<int>::max()) return std::nullopt;
    auto good = g_managergood ? g_managergood->getGoodById(int(*id)) : nullptr;
    if (!good) return std::nullopt;
    return Entry{good, *id, *num};
}

// A figure of a member; missing or malformed counts 0, as does anything below 0.
long long figureOf(const Json& member, const char* key) {
    const Json* v = jsonMember(member, key);
    // An absent figure is 0 without a log line; only one that is present but unusable is logged.
    if (!v) return 0;
    const auto n = wholeOf(v, false);
    if (!n || *n < 0) {
        engine::logInfo("Sweeping: %s is no whole number of 0 or more; counted 0", key);
        return 0;
    }
    return *n;
}

// The sweep number a member's name gives: "1", "2", .. (no sign, no leading zero).
std::optional<long long> memberNumber(const std::string& key) {
    // Without leading zeros each sweep has one spelling, so a member "01" beside "1" cannot grant
    // the same sweep twice.
    if (key.empty() || key.size() > 18 || key[0] == '0') return std::nullopt;
    if (!std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    return std::stoll(key);
}

const Json* memberOf(const Json& reply, long long k) {
    const Json* m = reply.is_object() ? jsonMember(reply, std::to_string(k)) : nullptr;
    return m && m->is_object() ? m : nullptr;
}

// Returns a reference, so the member must outlive its use. The static empty array stands in for a
// missing or malformed list, which lets callers loop without a test.
const Json& listOf(const Json& member, const char* key) {
    static const Json empty = Json::array();
    const Json* list = jsonMember(member, key);
    return list && list->is_array() ? *list : empty;
}

} // namespace

std::shared_ptr<Sweeping> Sweeping::create() {
    return std::make_shared<Sweeping>();
}

// Walks the members that are there rather than counting from 1 to n, so a huge n costs nothing.
// With n = 2 and members "1", "2", "3" and "note", the first two are applied.
Sweeping::Totals Sweeping::applyRewards(const Json& reply, long long n, engine::Node* parent) {
    Totals totals;
    if (!reply.is_object() || n < 1) return totals;
    // The members named "1".."n" (written without leading zeros), whatever the order; the rest is ignored.
    for (const auto& [key, value] : reply.items()) {
        const std::optional<long long> k = memberNumber(key);
        if (!k || *k > n || !value.is_object()) continue;
        const Json* member = &value;
        for (const char* key : {"award_list", "extra_award"})
            for (const Json& raw : listOf(*member, key)) {
                const std::optional<Entry> e = entryOf(raw);
                if (!e) {
                    engine::logInfo("Sweeping: sweep %lld: an entry of %s names no good or no count above 0; skipped",
                                    *k, key);
                    continue;
                }
                // The cap applies to each entry, and it comes before the cast so that the count
                // fits an int: 5000 is added as 999.
                if (g_managergood) g_managergood->addbaseGoodById(int(e->id), int(std::min(e->num, kGoodCountMax)));
                ++totals.goodsEntries;
            }
        const long long gold = figureOf(*member, "gold_award");
        if (g_manageruserdata) g_manageruserdata->addUserGold(gold);
        totals.gold = satAdd(totals.gold, gold);
        totals.exp = satAdd(totals.exp, figureOf(*member, "exp_award"));
    }
    // Experience is summed over the loop and added here in one call, whereas gold was added member
    // by member.
    if (g_manageruserdata && totals.exp > 0) g_manageruserdata->addExp(totals.exp, parent);
    return totals;
}

std::string Sweeping::getClosePanelName() {
    if (auto w = widget_.lock()) engine::ui::findWidget(w, "sweep_bj", kPopupFile)->setTouchEnabled(true);
    return "Panel_16";
}

// Stores the widgets and the reply before anything is revealed, because showBattle, showGood and
// afterRow read them from the members. A layout that fails to load is replaced by an empty widget.
// Needs an object owned by a shared_ptr, as create gives.
engine::NodePtr Sweeping::showInfo(const Json& reply, long long n) {
    auto layer = engine::Layer::create();
    LoadgameUI& ui = LoadgameUI::getInstance();
    WidgetPtr widget = ui.loadWidgetByID(g_enum_n_ui_file_name_id::SWEEPING);
    if (!widget) widget = Widget::create();
    layer->addChild(widget);
    widget_ = widget;
    layer_ = layer;
    // Anything but an object becomes an empty one, so no sweep 1 is found and the close button
    // shows at once.
    reply_ = reply.is_object() ? reply : Json::object();
    n_sweeps = n;

    WidgetPtr rows = ui.loadWidgetByID(g_enum_n_ui_file_name_id::SWEEPING_CENTER);
    if (!rows) rows = Widget::create();
    WidgetPtr row = engine::ui::findWidget(rows, "Panel_20", kRowFile);
    row->setVisible(false);
    template_ = row;
    // The template lives with the layer, hidden, so that the rows can be copied from it later.
    rows->setVisible(false);
    layer->addChild(rows);
    list_ = engine::ui::findWidget<engine::ui::ListView>(widget, "sweep_slide", kPopupFile);

    auto close = engine::ui::findWidget(widget, "sweep_close", kPopupFile);
    close->setVisible(false);
    auto self = shared_from_this();
    // The listener's strong pointer keeps this object alive as long as the button exists. The
    // object holds the layer only weakly, so there is no cycle and removing the layer can free
    // both.
    close->addTouchEventListener([self](Widget*, engine::TouchPhase phase) {
        if (phase != engine::TouchPhase::Ended) return;
        playKitEffect("ui");
        setLayerRemove(self->layer_.lock());
    });

    // Granting comes before the reveal and does not depend on it. With n = 3 and member "2"
    // missing, sweeps 1 and 3 are granted, but the reveal ends after row 1.
    applyRewards(reply_, n, layer.get());
    if (const Json* first = memberOf(reply_, 1); first && n >= 1)
        showBattle(1, *first);
    else
        finish();
    return layer;
}

// Copies the hidden template, fills in the figures and makes every animated part transparent
// before the first fade starts. It returns at once; the rest happens in callbacks. Does nothing
// when the list or the template is gone.
void Sweeping::showBattle(long long k, const Json& member) {
    auto list = list_.lock();
    auto templ = template_.lock();
    if (!list || !templ) return;
    list->setItemsMargin(kItemsMargin);
    WidgetPtr row = templ->clone();
    row->setVisible(true);
    row->setName("Panel_20_" + std::to_string(k));
    list->pushBackCustomItem(row);
    n_shown = k;
    const engine::ui::WidgetIndex w(row, kRowFile);
    w.find<engine::ui::Text>("number")->setString(std::to_string(k));
    w.find<engine::ui::Text>("exp_number")->setString(std::to_string(figureOf(member, "exp_award")));
    w.find<engine::ui::Text>("jinbi_number")->setString(std::to_string(figureOf(member, "gold_award")));
    for (const char* name : kFaded)
        w.find(name)->setOpacity(0);
    for (int i = 1; i <= kRowSlots; ++i)
        w.find("ceng_" + std::to_string(i))->setOpacity(0);
    for (int i = 1; i <= kExtraSlots; ++i)
        w.find("jiangli_" + std::to_string(i))->setOpacity(0);

    std::weak_ptr<Sweeping> weak = weak_from_this();
    std::weak_ptr<Widget> weakRow = row;
    // Copies, since the callbacks run long after this call and must not depend on the caller's
    // member.
    const Json awards = listOf(member, "award_list");
    const Json extras = listOf(member, "extra_award");
    // After the goods: the stamp, its light, then the extra goods, then the next sweep.
    auto stamp = [weak, weakRow, extras, k] {
        auto self = weak.lock();
        auto r = weakRow.lock();
        if (!self || !r) return;
        const engine::ui::WidgetIndex w(r, kRowFile);
        auto complete = w.find("sweep_complete");
        complete->setScale(kStampScale);
        // The stamp shrinks from 2.0 through 1.4 to 0.6 and settles at 1.0 while it fades in; the
        // light and the extra goods wait for the end of both.
        complete->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::FadeIn::create(kSlotFade),
                                  engine::Sequence::create(engine::ScaleTo::create(kStepSeconds, 1.4f),
                                                           engine::ScaleTo::create(kStepSeconds, 0.6f),
                                                           engine::ScaleTo::create(kStepSeconds, 1.0f))),
            engine::CallFunc::create([weak, weakRow, extras, k] {
                auto self = weak.lock();
                auto r = weakRow.lock();
                if (!self || !r) return;
                const engine::ui::WidgetIndex w(r, kRowFile);
                auto holder = w.find("Panel_rank_up");
                loadArmatureJson(getResPathStringUIArmature(kArmature));
                engine::ArmaturePtr light = engine::Armature::create(kArmature);
                // Without a usable armature only the light is left out; the fades below still
                // carry the chain on.
                if (light && !light->isEmpty()) {
                    setNodeArmatureType(light);
                    light->setAnchorPoint({0.5f, 0.5f});
                    light->setScale(kLightScale);
                    light->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
                    light->getAnimation().playWithIndex(0, -1, 1);
                    holder->addChild(light);
                }
                w.find("sweep_bj6_1")->runAction(engine::FadeIn::create(kSlotFade));
                w.find("ewaijiangl")
                    ->runAction(engine::Sequence::create(
                        engine::FadeIn::create(kSlotFade), engine::CallFunc::create([weak, weakRow, extras, k] {
                            auto self = weak.lock();
                            auto r = weakRow.lock();
                            if (!self || !r) return;
                            self->setGoodsInfo(
                                1, extras, r,
                                [weak, k] {
                                    if (auto s = weak.lock()) s->afterRow(k);
                                },
                                "jiangli_");
                        })));
            })));
    };
    for (int i = 0; i < kFadedTogether; ++i) {
        auto part = w.find(kFaded[i]);
        // One part alone carries the callback. If all nine did, the goods would be started nine
        // times.
        if (std::string(kFaded[i]) != "jinbi_number") {
            part->runAction(engine::FadeIn::create(kFigureFade));
            continue;
        }
        part->runAction(engine::Sequence::create(
            engine::FadeIn::create(kFigureFade), engine::CallFunc::create([weak, weakRow, awards, stamp] {
                auto self = weak.lock();
                auto r = weakRow.lock();
                if (self && r) self->setGoodsInfo(1, awards, r, stamp, "ceng_");
            })));
    }
}

// Handles one slot, then calls itself for the next entry from the end of that slot's animation. An
// empty list still plays the first slot, without an icon, and then runs next. Every way out runs
// next if it is set, except when the pop-up or the row is gone.
void Sweeping::setGoodsInfo(size_t i, const Json& list, const WidgetPtr& row, std::function<void()> next,
                            const std::string& kind) {
    const int slots = kind == "ceng_" ? kRowSlots : kExtraSlots;
    if (!row || i < 1 || int(i) > slots) {
        // Reached when entries outnumber slots: with 8 goods for 6 slots, the call for i = 7 logs
        // the surplus and moves on. Six goods end at i = 6 and never get here.
        if (list.is_array() && list.size() > size_t(slots))
            engine::logInfo("Sweeping: %zu goods for %d slots of \"%s\"; the rest not shown", list.size(), slots,
                            kind.c_str());
        if (next) next();
        return;
    }
    WidgetPtr slot = engine::ui::Helper::seekWidgetByName(row, kind + std::to_string(i));
    if (!slot) {
        engine::logInfo("Sweeping: the row has no slot \"%s%zu\"", kind.c_str(), i);
        // Gives up on the remaining goods of this list but keeps the chain going.
        if (next) next();
        return;
    }
    if (list.is_array() && i <= list.size()) showGood(list[i - 1], slot);
    std::weak_ptr<Sweeping> weak = weak_from_this();
    std::weak_ptr<Widget> weakRow = row;
    slot->runAction(engine::Sequence::create(
        engine::FadeIn::create(kSlotFade), engine::ScaleTo::create(kStepSeconds, 0.75f),
        engine::ScaleTo::create(kStepSeconds, 0.55f), engine::ScaleTo::create(kStepSeconds, 0.65f),
        engine::CallFunc::create([weak, weakRow, i, list, next, kind] {
            auto self = weak.lock();
            auto r = weakRow.lock();
            if (!self || !r) return;
            if (list.is_array() && i < list.size())
                self->setGoodsInfo(i + 1, list, r, next, kind);
            else if (next)
                next();
        })));
}

void Sweeping::showGood(const Json& entry, const WidgetPtr& slot) {
    const std::optional<Entry> e = entryOf(entry);
    if (!e) return;
    auto layer = layer_.lock();
    engine::ui::WidgetPtr icon = GoodsIconHandle(e->good, slot.get(), e->num, layer.get());
    // The icon is drawn at its own size from the slot's corner; the slot decides the size.
    const float iconWidth = icon ? icon->getContentSize().width * icon->getScaleX() : 0;
    // Divides by the width as drawn, so the icon ends up as wide as the slot: 200 wide at scale
    // 0.5 draws 100, and a slot of 80 gives scale 0.4. The test above also keeps out a missing
    // icon and a zero width.
    if (iconWidth > 0) icon->setScale(icon->getScaleX() * slot->getContentSize().width / iconWidth);
}

void Sweeping::afterRow(long long k) {
    if (k >= n_sweeps) {
        finish();
        return;
    }
    const Json* member = memberOf(reply_, k + 1);
    if (!member) {
        engine::logInfo("Sweeping: member %lld of the reply is missing or no object; the reveal ends there", k + 1);
        finish();
        return;
    }
    // The row has to be in the list before the scroll, which aims at the last item.
    showBattle(k + 1, *member);
    // The list lays its rows out itself: its inner height grows by a row and the margin (kRowGrowth).
    if (auto list = list_.lock()) {
        const size_t items = list->getItems().size();
        if (items > 0) list->scrollToItem(items - 1, kStepSeconds);
    }
}

// Ends the reveal, whether after the last row, at a missing member or with no first sweep. Does
// nothing once the pop-up is closed.
void Sweeping::finish() {
    if (auto w = widget_.lock()) engine::ui::findWidget(w, "sweep_close", kPopupFile)->setVisible(true);
}
