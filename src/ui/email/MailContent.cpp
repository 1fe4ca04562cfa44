/*
 * Fills the popup for one mail or notice and, in its goods form, carries out the claim of the
 * attachments. Both show methods store the record, let updateDefaultInfo build the layer and the
 * shared text, then wire their own button: updateInfo for closing, updateHaveGoodsInfo for
 * claiming. The listeners capture the record, the callback and a weak layer rather than the
 * MailContent object, so they work on after that object has gone. The caller must add the returned
 * layer to a scene.
 */
#include "ui/email/MailContent.h"

#include <algorithm>

#include "GameGlobal.h"
#include "LoadgameUI.h"
#include "base/BaseGood.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "http/HttpApi.h"
#include "http/HttpJson.h"
#include "http/HttpTip.h"
#include "manager/ManagerGood.h"
#include "manager/ManagerUserData.h"
#include "util/IconFunctions.h"
#include "util/KitSound.h"
#include "util/TouchGuard.h"

namespace {
using engine::ui::findWidget;
using engine::ui::Text;

constexpr const char* kDefaultFile = "the_mailbox_1.json";
constexpr const char* kGoodsFile = "the_mailbox_2.json";
constexpr const char* kPanel = "the_mailbox_bj";
constexpr const char* kBackdrop = "Panel_14";
} // namespace

// The parts are joined as they stand, so a leading zero, as in 10:05, must already be in the
// record's text.
std::string getMailSendTimeText(const BaseMail& mail) {
    return mail.s_send_time_year + "年" + mail.getSendTimeMonth() + "月" + mail.getSendTimeDay() + "日 " +
           mail.s_send_time_hours + ":" + mail.s_send_time_minute;
}

std::shared_ptr<MailContent> MailContent::create() {
    return std::make_shared<MailContent>();
}

engine::NodePtr MailContent::showDefaultInfo(const BaseMailPtr& mail) {
    basemail = mail;
    updateDefaultInfo(g_enum_n_ui_file_name_id::MAILCONTENT, kDefaultFile);
    updateInfo();
    return layer;
}

engine::NodePtr MailContent::showHaveGoodsInfo(const BaseMailPtr& mail, std::function<void()> removeMail) {
    basemail = mail;
    // Stored before updateHaveGoodsInfo runs, because that method copies the callback into the
    // claim listener; set later, it would not reach the claim.
    fun_remove_mail = std::move(removeMail);
    updateDefaultInfo(g_enum_n_ui_file_name_id::MAILCONTENT_GOODS, kGoodsFile);
    updateHaveGoodsInfo();
    return layer;
}

// Makes a new layer on each call and fills the parts common to both forms. A null mail leaves the
// layout's own texts, yet the layer still exists for the caller.
void MailContent::updateDefaultInfo(int layoutId, const char* layoutFile) {
    // Kept in the member because updateInfo and getClosePanelName look up widgets later and need
    // the file name of the form in use.
    layoutFile_ = layoutFile;
    layer = engine::Layer::create();
    widget_info = LoadgameUI::getInstance().loadWidgetByID(layoutId);
    if (!widget_info) widget_info = engine::ui::Widget::create();
    layer->addChild(widget_info, 0, 0);
    if (!basemail) return;

    findWidget<Text>(widget_info, "taitou", layoutFile_)->setString(basemail->getTitle());
    findWidget<Text>(widget_info, "send_name", layoutFile_)->setString(basemail->getSenderName());
    findWidget<Text>(widget_info, "send_time", layoutFile_)->setString(getMailSendTimeText(*basemail));
    findWidget<engine::ui::ImageView>(widget_info, kPanel, layoutFile_)->setScale9Enabled(true);

    // The body wraps at the area's width; a long one scrolls, a short one sits at the top.
    auto area = findWidget<engine::ui::ScrollView>(widget_info, "huadongceng", layoutFile_);
    auto body = findWidget<Text>(widget_info, "wenzimiaoshu", layoutFile_);
    const engine::Size view = area->getContentSize();
    body->setString(basemail->getSendContent());
    // The first pass fixes just the width, so the measured height is that of the wrapped text; the
    // second pass then sets the area to that full size.
    body->setTextAreaSize({view.width, 0});
    const engine::Size textSize{view.width, body->getTextSize().height};
    body->setTextAreaSize(textSize);
    body->setAnchorPoint({0, 1});
    // The anchor is the top left corner and y runs upward, so y is the top edge. In a view 200
    // high, a text of 120 is placed at 200 and touches the top, while a text of 500 is placed at
    // 500, the top of its scroll range.
    body->setPosition({0, std::max(textSize.height, view.height)});
    area->setInnerContainerSize(textSize);
}

void MailContent::updateInfo() {
    std::weak_ptr<engine::Node> weakLayer = layer;
    findWidget<engine::ui::Button>(widget_info, "the_mailbox_close", layoutFile_)
        ->addTouchEventListener([weakLayer](engine::ui::Widget*, engine::TouchPhase phase) {
            if (phase != engine::TouchPhase::Ended) return;
            playKitEffect("ui");
            setLayerRemove(weakLayer.lock());
        });
}

void MailContent::updateHaveGoodsInfo() {
    if (!basemail) return;
    const long long gold = basemail->getGiveGoldNum();
    const long long money = basemail->getGiveMoneyNum();
    findWidget<Text>(widget_info, "jinbishuliang", kGoodsFile)->setString(std::to_string(gold));
    findWidget<Text>(widget_info, "yuanbaoshuliang", kGoodsFile)->setString(std::to_string(money));
    auto goldGroup = findWidget(widget_info, "jinbi", kGoodsFile);
    auto moneyGroup = findWidget(widget_info, "yuanbao", kGoodsFile);
    // Without gold the money group moves into the gold group's place, so no gap is left: gold 0
    // and money 30 show the 30 where gold would stand. With both at zero both groups are hidden.
    if (gold == 0) {
        goldGroup->setVisible(false);
        moneyGroup->setPosition(goldGroup->getPosition());
    }
    if (money == 0) moneyGroup->setVisible(false);

    int i = 0;
    for (const auto& good : basemail->getBaseGood()) {
        // Holders are numbered from 1 in the order of the goods, and a missing holder still uses
        // up its number.
        engine::ui::WidgetPtr holder = engine::ui::Helper::seekWidgetByName(widget_info, "zhuangbei" + std::to_string(++i));
        if (!holder) {
            engine::debugLog("%s: no holder zhuangbei%d; the good is granted but not shown", kGoodsFile, i);
            continue;
        }
        GoodsIconHandle(good, holder.get(), good->getHoldNumber());
    }

    // The claim: the grant uses this popup's record, whatever a refill has done to the store since.
    BaseMailPtr mail = basemail;
    // Copied to a local so that the listener owns its own callback and does not need this object
    // when the reply arrives.
    std::function<void()> removeMail = fun_remove_mail;
    std::weak_ptr<engine::Node> weakLayer = layer;
    findWidget<engine::ui::Button>(widget_info, "lingqu", kGoodsFile)
        ->addTouchEventListener([mail, removeMail, weakLayer](engine::ui::Widget* sender, engine::TouchPhase phase) {
            if (phase == engine::TouchPhase::Began) playKitEffect("ui");
            if (phase != engine::TouchPhase::Ended) return;
            if (!isButtonTouch(sender, g_enum_n_node_touch_enable_type::HTTP)) return;
            // Marked before the request goes out, so that the isButtonTouch test above can turn
            // down a second tap while the reply is pending.
            setButtonTouchTime(sender);
            // The reply may come after the popup has closed, so the button is held weakly and
            // locked before it is touched.
            std::weak_ptr<engine::ui::Widget> weakButton =
                std::static_pointer_cast<engine::ui::Widget>(sender->shared_from_this());
            sendHttpJson(g_enum_http_api_id::DO_EMAIL_ANNEX, engine::Json{{"emailId", mail->getId()}},
                         [mail, removeMail, weakLayer, weakButton](bool ok, const engine::Json& reply) {
                             if (!ok) {
                                 // A reply without "msg" passes a null value to the tip instead of
                                 // reading a missing key.
                                 setHttpTip(reply.contains("msg") ? reply["msg"] : engine::Json());
                                 if (auto b = weakButton.lock()) resetButtonTouchTime(b.get());
                             } else {
                                 // The mail leaves the list and the store before the grant; the
                                 // captured record keeps the amounts and goods alive for the lines
                                 // below.
                                 if (removeMail) removeMail();
                                 if (g_manageruserdata) {
                                     g_manageruserdata->addUserGold(mail->getGiveGoldNum());
                                     g_manageruserdata->addUserRmb(mail->getGiveMoneyNum());
                                 }
                                 if (g_managergood)
                                     for (const auto& good : mail->getBaseGood())
                                         g_managergood->addbaseGoodById(good->getId(), good->getHoldNumber());
                             }
                             // Runs after a refusal as well as after a grant, so the popup goes in
                             // both cases.
                             setLayerRemove(weakLayer.lock());
                         });
        });
}

std::string MailContent::getPanelName() {
    return kPanel;
}

std::string MailContent::getClosePanelName() {
    // Needs the widget and layoutFile_ set by updateDefaultInfo; before a show method has run, the
    // call just returns the name.
    if (widget_info) findWidget(widget_info, kPanel, layoutFile_)->setTouchEnabled(true);
    return kBackdrop;
}
