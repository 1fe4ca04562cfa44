/*
 * Runs the mailbox screen, from building its scene to opening a record and dropping a claimed
 * mail. initUI loads the layout, fills the list for the mail tab and counts the unread rows; a tab
 * touch empties the list and fills it again for the other kind. The list and t_row_records must
 * change together, because the counter finds a row's record through that map. A tap on a row's
 * open button goes through btnHandleItemTouch to a MailContent popup, whose accepted claim comes
 * back through removeRow.
 */
#include "ui/email/Email.h"

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "ResPath.h"
#include "base/BaseGood.h"
#include "engine/Action.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "manager/ManagerMail.h"
#include "ui/TopInfo.h"
#include "ui/email/MailContent.h"
#include "util/IconFunctions.h"
#include "util/KitSound.h"
#include "util/Popup.h"
#include "util/TouchGuard.h"

namespace {
using engine::ui::findWidget;
using engine::ui::Text;
using engine::ui::Widget;
namespace mailType = g_enum_n_mail_type;

constexpr const char* kFile = "youxiang_gonggao.json";
constexpr const char* kRowFile = "xinjianliebiao.json";
constexpr float kRowMargin = 10;
constexpr int kSelectedTabZ = 10;
constexpr float kHop = 10;
constexpr float kHopStep = 0.1f;

VELMORA_REGISTER_SCREEN(g_enum_scene_id::EMAIL_SCENE, &Email::makeScreen);

// "n", "e" and "w" up one after another, then down in the same order; 0.6 s a round, for ever.
void hopLetters(const engine::ui::WidgetPtr& row) {
    const char* letters[] = {"n", "e", "w"};
    for (int i = 0; i < 3; ++i) {
        auto letter = findWidget(row, letters[i], kRowFile);
        // The waits before and after add up to the same time for the three letters, which keeps
        // them in step over the rounds. For "e" (i = 1): wait to 0.1 s, up by 0.2, hold to 0.4,
        // down by 0.5, wait to 0.6.
        letter->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(kHopStep * float(i)), engine::MoveBy::create(kHopStep, {0, kHop}),
            engine::DelayTime::create(kHopStep * 2), engine::MoveBy::create(kHopStep, {0, -kHop}),
            engine::DelayTime::create(kHopStep * float(2 - i)))));
    }
}

void setRowPicture(const engine::ui::WidgetPtr& row, const std::string& file) {
    auto picture = findWidget<engine::ui::ImageView>(row, "Image_18", kRowFile);
    auto holder = findWidget(row, "tubiaocengrongqi", kRowFile);
    picture->setVisible(true);
    picture->loadTexture(file);
    const engine::Size s = holder->getContentSize();
    picture->setAnchorPoint({0.5f, 0.5f});
    // The picture is centred by half the holder's size: a holder of 80 by 60 puts it at (40, 30).
    picture->setPosition({s.width / 2, s.height / 2});
}
} // namespace

std::shared_ptr<Email> Email::create() {
    auto screen = std::make_shared<Email>();
    // initUI runs after make_shared because weak_from_this is empty until a shared_ptr owns the
    // object; called from a constructor, the listeners would get a dead pointer.
    screen->initUI();
    return screen;
}

ScreenResult Email::makeScreen(const SceneValue&) {
    auto screen = create();
    // The screen is returned beside its scene because its listeners refer to it weakly; without an
    // owner they would find nothing to lock and do nothing.
    return {screen->getScene(), screen};
}

void Email::initUI() {
    scene = engine::Scene::create();
    widget = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::EMAIL);
    if (!widget) widget = Widget::create();
    findWidget<engine::ui::ListView>(widget, "listview_1", kFile)->setItemsMargin(kRowMargin);
    std::weak_ptr<Email> weak = weak_from_this();
    for (const char* name : {"youjian", "gonggao"})
        findWidget<engine::ui::Button>(widget, name, kFile)
            ->addTouchEventListener([weak](Widget* tab, engine::TouchPhase phase) {
                if (auto self = weak.lock()) self->btnHandleChangeHeroList(tab, phase);
            });
    // The rows must be in the list before flushEmail, which counts from the rows and not from the
    // store.
    addEmailList(mailType::MAIL);
    selectTab(mailType::MAIL);
    flushEmail();
    scene->addChild(widget);
    LoadgameUI::getInstance().addTopInfo(scene.get(), g_enum_n_top_info_type::EMAIL_AND_GOLD);
    LoadgameUI::getInstance().addBottomMenu(scene.get());
}

// Marks the tab of the given kind as chosen and records the kind. The chosen button is set not
// bright and raised to z-order 10; the other goes back to the z-order held in its tag, the same
// tag that btnHandleChangeHeroList reads as the kind.
void Email::selectTab(int kind) {
    auto mail = findWidget<engine::ui::Button>(widget, "youjian", kFile);
    auto notice = findWidget<engine::ui::Button>(widget, "gonggao", kFile);
    auto& shown = kind == mailType::MAIL ? mail : notice;
    auto& other = kind == mailType::MAIL ? notice : mail;
    shown->setBright(false);
    shown->setLocalZOrder(kSelectedTabZ);
    other->setBright(true);
    other->setLocalZOrder(other->getTag());
    enum_n_show_type = kind;
}

// Appends one cloned row per record and does not clear the list, so a caller that switches kinds
// empties the list and the map first. With no row layout or no mail manager the list stays as it
// is.
void Email::addEmailList(int kind) {
    auto list = findWidget<engine::ui::ListView>(widget, "listview_1", kFile);
    engine::ui::WidgetPtr rows = LoadgameUI::getInstance().loadWidgetByID(g_enum_n_ui_file_name_id::EMAIL_LIST);
    if (!rows) return;
    engine::ui::WidgetPtr rowTemplate = findWidget(rows, "State_bar", kRowFile);
    if (!g_managermail) return;
    std::vector<BaseMailPtr>& records =
        kind == mailType::MAIL ? g_managermail->getMailList() : g_managermail->getNoticeList();
    for (const BaseMailPtr& record : records) {
        engine::ui::WidgetPtr row = rowTemplate->clone();
        row->setVisible(true);
        list->pushBackCustomItem(row);
        // The key is the row's bare address. An entry that outlived its row could be matched by a
        // later widget at the same address, so entries are erased when their rows go.
        t_row_records[row.get()] = record;
        addEmailItem(row, record, kind);
    }
    list->refreshView();
}

void Email::addEmailItem(const engine::ui::WidgetPtr& row, const BaseMailPtr& record, int kind) {
    findWidget<Text>(row, "fajianrenmingzi", kRowFile)->setString(record->getSenderName());
    findWidget<Text>(row, "youjianbiaoti", kRowFile)->setString(record->getTitle());
    findWidget<Text>(row, "yuefen", kRowFile)->setString(record->getSendTimeMonth());
    findWidget<Text>(row, "riqi", kRowFile)->setString(record->getSendTimeDay());

    auto glow = findWidget(row, "can_summom_1", kRowFile);
    auto fresh = findWidget(row, "new_panel", kRowFile);
    // The look follows the record's own type and state, not the kind argument, which is just
    // handed on to the touch handler.
    if (record->getType() == mailType::NOTICE) {
        fresh->setVisible(false);
        setRowPicture(row, getResPathStringMailIcon("mail2"));
    } else if (!record->getIsOpen()) {
        glow->setVisible(true);
        fresh->setVisible(true);
        for (const char* letter : {"n", "e", "w"})
            findWidget(row, letter, kRowFile)->setVisible(true);
        hopLetters(row);
        // One icon stands for all attachments, picked in the order first good, money, gold: an
        // unread mail with 20 money and 500 gold shows the money icon, and one with nothing
        // attached shows mail0.
        if (!record->getBaseGood().empty()) {
            const auto& good = record->getBaseGood().front();
            GoodsIconHandle(good, findWidget(row, "tubiaocengrongqi", kRowFile).get(), good->getHoldNumber());
            findWidget(row, "Image_18", kRowFile)->setVisible(false);
        } else if (record->getGiveMoneyNum() > 0) {
            setRowPicture(row, getResPathStringIcon("money"));
        } else if (record->getGiveGoldNum() > 0) {
            setRowPicture(row, getResPathStringIcon("gold"));
        } else {
            setRowPicture(row, getResPathStringMailIcon("mail0"));
        }
    } else {
        fresh->setVisible(false);
        setRowPicture(row, getResPathStringMailIcon("mail1"));
    }

    std::weak_ptr<Email> weak = weak_from_this();
    // The row owns the button and so this listener; holding the row strongly would keep it alive
    // after it leaves the list. The record is held strongly, so the tap opens the one the row was
    // built from.
    std::weak_ptr<Widget> weakRow = row;
    findWidget<engine::ui::Button>(row, "dakaiyoujiananniu", kRowFile)
        ->addTouchEventListener([weak, weakRow, kind, record](Widget* button, engine::TouchPhase phase) {
            if (!isButtonTouch(button, g_enum_n_node_touch_enable_type::DEFAULT)) return;
            if (phase != engine::TouchPhase::Ended) return;
            setButtonTouchTime(button);
            playKitEffect("ui");
            auto self = weak.lock();
            auto row = weakRow.lock();
            // The locked row stays alive until the handler returns, and with it the button used on
            // the next line.
            if (self && row) self->btnHandleItemTouch(row, kind, record);
            resetButtonTouchTime(button);
        });
}

void Email::btnHandleItemTouch(const engine::ui::WidgetPtr& row, int, const BaseMailPtr& record) {
    if (record->getType() == mailType::MAIL) {
        // Set before flushEmail below, so the counter drops at once. This covers mails with
        // attachments too, though their row's look is not changed here.
        record->setIsOpen(true);
        if (!record->hasAttachments()) {
            findWidget(row, "can_summom_1", kRowFile)->setVisible(false);
            findWidget(row, "new_panel", kRowFile)->setVisible(false);
            setRowPicture(row, getResPathStringMailIcon("mail1"));
            sendHttpJson(g_enum_http_api_id::DO_COMMON_EMAIL, engine::Json{{"emailId", record->getId()}});
        }
        flushEmail();
    }

    auto popup = MailContent::create();
    engine::NodePtr layer;
    if (record->hasAttachments()) {
        std::weak_ptr<Email> weak = weak_from_this();
        std::weak_ptr<Widget> weakRow = row;
        // Runs when the server accepts the claim, perhaps after the player has left the mailbox.
        // With the screen gone there is no row to take out, so the record is just removed from the
        // store.
        layer = popup->showHaveGoodsInfo(record, [weak, weakRow, record] {
            if (auto self = weak.lock())
                self->removeRow(weakRow, record);
            else if (g_managermail)
                g_managermail->remove(record);
        });
    } else {
        layer = popup->showDefaultInfo(record);
    }
    pushFunctionLayer(layer);
    setLayerScaleTo(*popup);
    closeLayer(*popup, layer);
}

// Takes a claimed mail out of the list, the map and the store. After a tab change the row may be
// gone already; then the store alone is changed. A mail was marked open at the tap, so its removal
// leaves the unread count unchanged.
void Email::removeRow(const std::weak_ptr<Widget>& weakRow, const BaseMailPtr& record) {
    auto list = findWidget<engine::ui::ListView>(widget, "listview_1", kFile);
    if (auto row = weakRow.lock()) {
        const long index = list->getIndex(row.get());
        // The locked pointer keeps the row alive past this removal, so its address is still valid
        // for the erase below.
        if (index >= 0) list->removeItem(std::size_t(index));
        t_row_records.erase(row.get());
    }
    if (g_managermail) g_managermail->remove(record);
    list->refreshView();
}

void Email::btnHandleChangeHeroList(Widget* tab, engine::TouchPhase phase) {
    if (phase != engine::TouchPhase::Began) return;
    const int kind = tab->getTag();
    // A touch on the tab already shown, or on a button whose tag is neither kind, leaves the list
    // and its scroll position alone.
    if (kind == enum_n_show_type || (kind != mailType::MAIL && kind != mailType::NOTICE)) return;
    playKitEffect("ui");
    auto list = findWidget<engine::ui::ListView>(widget, "listview_1", kFile);
    list->removeAllItems();
    t_row_records.clear();
    selectTab(kind);
    addEmailList(kind);
    list->jumpToTop();
}

// Counts through the row map, so an item without a record is passed over. Three mail rows with one
// opened give "2"; at zero the badge is hidden.
void Email::flushEmail() {
    int unread = 0;
    for (const auto& item : findWidget<engine::ui::ListView>(widget, "listview_1", kFile)->getItems())
        if (BaseMailPtr record = getRowRecord(item.get()); record && !record->getIsOpen()) ++unread;
    findWidget<Text>(widget, "youjianshuzi", kFile)->setString(std::to_string(unread));
    // The counter's badge shows only while there is something to count.
    if (auto badge = engine::ui::Helper::seekWidgetByName(widget, "youjianshuzi_bg")) badge->setVisible(unread > 0);
}

void Email::pushFunctionLayer(const engine::NodePtr& layer) {
    if (layer) scene->addChild(layer, g_enum_n_global_order_value::LAYER);
}

BaseMailPtr Email::getRowRecord(const Widget* row) const {
    // find is used rather than the index operator, which would add an empty entry for an unknown
    // row and cannot be called on a const map.
    auto it = t_row_records.find(row);
    return it == t_row_records.end() ? nullptr : it->second;
}
