#pragma once
// The message popup of the mailbox: a notice or a plain mail in its default
// form (title, sender, send time, the body in a scroll area, a close button),
// or a mail with attachments in its goods form (gold, premium currency and the
// goods, and the claim button). A claim the server accepts runs the removal
// callback and grants the attachments shown, whether or not the popup is still
// up; the popup then scales out if it is.
#include <functional>
#include <memory>
#include <string>

#include "base/BaseMail.h"
#include "engine/Node.h"
#include "util/Popup.h"

class MailContent : public Popup {
public:
    static std::shared_ptr<MailContent> create();

    // The default form for a notice or a mail; returns the new layer (not yet in a scene).
    engine::NodePtr showDefaultInfo(const BaseMailPtr& mail);
    // The goods form; removeMail runs once, after the server accepts the claim, before the grant.
    engine::NodePtr showHaveGoodsInfo(const BaseMailPtr& mail, std::function<void()> removeMail);

    engine::ui::WidgetPtr getWidget() override { return widget_info; }
    std::string getPanelName() override;
    // Makes the panel take its own touches and names the backdrop that closes the popup.
    std::string getClosePanelName() override;

    engine::NodePtr layer;
    engine::ui::WidgetPtr widget_info;
    BaseMailPtr basemail;
    std::function<void()> fun_remove_mail;

private:
    void updateDefaultInfo(int layoutId, const char* layoutFile);
    void updateInfo();
    void updateHaveGoodsInfo();
    const char* layoutFile_ = "";
};

// "2026年11月21日 10:05": the send time as the popup writes it.
std::string getMailSendTimeText(const BaseMail& mail);
