#pragma once
#include "devserver/Json.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace devserver {

struct Account {
    std::string name;
    std::string salt;         // hex, random per password
    std::string passwordHash; // hex SHA-256 of the salt text followed by the password
    std::int64_t userId = 0;
    std::string token; // the current session; empty before the first login
    Json player = Json::object();
};

// Accounts by name and by user id. Not thread-safe: the server guards it.
class AccountStore {
public:
    static constexpr std::int64_t kFirstUserId = 10001;
    static constexpr int kStateVersion = 1;

    // Null when the name is taken. The new account has a token already.
    Account* create(const std::string& name, std::string_view password);
    Account* findByName(const std::string& name);
    Account* findById(std::int64_t userId);
    std::size_t size() const { return byId_.size(); }
    // Every account, by user id.
    std::vector<Account*> all();

    static void setPassword(Account& account, std::string_view password);
    static bool passwordMatches(const Account& account, std::string_view password);
    // A fresh random token; the old one stops working.
    static const std::string& issueToken(Account& account);

    // The account whose userId (number or digits) and token are in `data`, or null.
    Account* checkLoginKeys(const Json& data);

    Json toJson() const;
    // Replaces the whole store; on false the store is unchanged and `why` says what was wrong.
    bool fromJson(const Json& state, std::string& why);

private:
    std::map<std::int64_t, Account> byId_;
    std::unordered_map<std::string, std::int64_t> idByName_;
    std::int64_t nextUserId_ = kFirstUserId;
};

} // namespace devserver
