#pragma once
// The mailbox: two tabs, the player's mails and the notices, one row a record
// (sender, title, the date, an icon by the record's state and attachments, the
// hopping "new" letters of an unread mail) and the unread counter. Opening a
// plain mail reports it read to the server at every opening; a mail with
// attachments opens its claim popup. Each row keeps the record it was built
// from, so a refill of the store while the mailbox is shown changes no row.
#include <map>
#include <memory>

#include "SceneSwitcher.h"
#include "base/BaseMail.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"

class Email : public std::enable_shared_from_this<Email> {
public:
    static std::shared_ptr<Email> create();
    // The scene switcher's factory for EMAIL_SCENE.
    static ScreenResult makeScreen(const SceneValue& data);

    engine::ScenePtr getScene() { return scene; }
    void initUI();
    // Shows the store's sorted list of the kind (g_enum_n_mail_type).
    void addEmailList(int kind);
    // Fills a row for the record.
    void addEmailItem(const engine::ui::WidgetPtr& row, const BaseMailPtr& record, int kind);
    // The open handler of a row's open button.
    void btnHandleItemTouch(const engine::ui::WidgetPtr& row, int kind, const BaseMailPtr& record);
    // A touch on a tab.
    void btnHandleChangeHeroList(engine::ui::Widget* tab, engine::TouchPhase phase);
    // The unread counter: the rows shown whose record is unread.
    void flushEmail();
    // A popup's layer on the mailbox's scene at z-order 100.
    void pushFunctionLayer(const engine::NodePtr& layer);

    // The record a row was built from; null for a widget that is no row of the list.
    BaseMailPtr getRowRecord(const engine::ui::Widget* row) const;

    engine::ScenePtr scene;
    engine::ui::WidgetPtr widget;
    int enum_n_show_type = g_enum_n_mail_type::MAIL;

private:
    void selectTab(int kind);
    void removeRow(const std::weak_ptr<engine::ui::Widget>& row, const BaseMailPtr& record);
    std::map<const engine::ui::Widget*, BaseMailPtr> t_row_records;
};
