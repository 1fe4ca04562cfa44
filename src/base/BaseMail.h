#pragma once
// One mail or notice as the server last sent it. Notices are announcements to
// everybody: text only, always read. Mails are the player's own: read or
// unread, optionally with gold, premium currency and goods attached.
#include <memory>
#include <string>
#include <vector>

class BaseGood;

namespace g_enum_n_mail_type {
enum : int { MAIL = 1, NOTICE = 2 };
} // namespace g_enum_n_mail_type

class BaseMail {
public:
    static std::shared_ptr<BaseMail> create() { return std::make_shared<BaseMail>(); }

    void setId(int id) { n_id = id; }
    int getId() const { return n_id; }
    void setType(int type) { n_type = type; }
    int getType() const { return n_type; }
    void setIsOpen(bool open) { b_is_open = open; }
    bool getIsOpen() const { return b_is_open; }
    void setTitle(const std::string& s) { s_title = s; }
    const std::string& getTitle() const { return s_title; }
    void setSenderName(const std::string& s) { s_sender_name = s; }
    const std::string& getSenderName() const { return s_sender_name; }
    void setIconName(const std::string& s) { s_icon_name = s; }
    const std::string& getIconName() const { return s_icon_name; }
    void setSendContent(const std::string& s) { s_send_content = s; }
    const std::string& getSendContent() const { return s_send_content; }
    void setGiveGoldNum(long long n) { n_give_gold_num = n; }
    long long getGiveGoldNum() const { return n_give_gold_num; }
    void setGiveMoneyNum(long long n) { n_give_money_num = n; }
    long long getGiveMoneyNum() const { return n_give_money_num; }
    void setSendTime(const std::string& month, const std::string& day) {
        s_send_time_month = month;
        s_send_time_day = day;
    }
    const std::string& getSendTimeMonth() const { return s_send_time_month; }
    const std::string& getSendTimeDay() const { return s_send_time_day; }
    void addBaseGood(const std::shared_ptr<BaseGood>& good) { t_basegood_give.push_back(good); }
    const std::vector<std::shared_ptr<BaseGood>>& getBaseGood() const { return t_basegood_give; }

    // Gold, premium currency or goods are attached. A mail whose goods list the server sent
    // non-empty counts even when none of its goods is known here, so that it is claimed, never only read.
    bool hasAttachments() const {
        return !t_basegood_give.empty() || b_goods_listed || n_give_gold_num > 0 || n_give_money_num > 0;
    }

    bool b_is_open = false;
    int n_id = 1;
    int n_type = g_enum_n_mail_type::MAIL;
    // The send time's parts as cut from the server's text ("05" stays "05"); "" when it had another form.
    std::string s_send_time_year;
    std::string s_send_time_day;
    std::string s_send_time_month;
    std::string s_send_time_hours;
    std::string s_send_time_minute;
    std::string s_title;
    std::string s_sender_name;
    std::string s_icon_name; // sent with a mail; no screen shows it
    std::string s_send_content;
    long long n_give_gold_num = 0;
    long long n_give_money_num = 0;
    // Fresh records whose held count is the attached quantity; not the player's held ones.
    std::vector<std::shared_ptr<BaseGood>> t_basegood_give;
    bool b_goods_listed = false; // the server's `prop` was a non-empty list
};

using BaseMailPtr = std::shared_ptr<BaseMail>;

// The parts of a send time "YYYY-MM-DD HH:MM:SS": year, month, day, hour, minute, as text; all five
// empty for a text of another form.
struct MailSendTime {
    std::string year, month, day, hours, minute;
};
MailSendTime splitMailSendTime(const std::string& sendtime);
// Whether a's send time is later than b's: year, month, day, hour and minute compared as numbers
// (a part that is no number counts as 0).
bool isMailSentLater(const BaseMail& a, const BaseMail& b);
