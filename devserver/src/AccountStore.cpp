/*
 * Keeps accounts in a map by user id, with a second map from name to id, and turns the whole set
 * into JSON and back. Creating an account claims an id, stores a salted password hash and issues a
 * random token; later requests are matched by id and token instead of the password. The two maps
 * must change together, because a lookup by name goes on through the id. Nothing here locks, so
 * callers must serialise access, and pointers handed out refer to entries of the id map.
 */
#include "devserver/AccountStore.h"

#include "devserver/Sha256.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <random>

namespace devserver {
namespace {

// Each byte gives two digits, high half first, so 16 bytes make 32 characters and a byte of 0x2F
// becomes "2f".
std::string randomHex(std::size_t bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::string out;
    out.reserve(bytes * 2);
    for (std::size_t i = 0; i < bytes; ++i) {
        const auto byte = static_cast<unsigned>(device()) & 0xFFu;
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0x0F]);
    }
    return out;
}

// The salt goes first, with no separator. Stored hashes depend on this exact order, so changing it
// would make saved passwords stop matching.
std::string hashPassword(std::string_view salt, std::string_view password) {
    std::string input(salt);
    input.append(password);
    return sha256Hex(input);
}

bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned diff = 0; // no early exit, so the time taken says nothing about where they differ
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return diff == 0;
}

// Accepts the id as a JSON integer or as a string of digits: 42 and "42" both give 42, while "-1",
// "4.2" and "" give nothing.
std::optional<std::int64_t> userIdOf(const Json& value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    // Eighteen nines still fit in 64 signed bits, so the sum below cannot overflow; nineteen
    // digits could.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t id = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        id = id * 10 + (c - '0');
    }
    return id;
}

// contains() must come first, because indexing a const object with a missing key is undefined.
bool isString(const Json& object, const char* key) {
    return object.contains(key) && object[key].is_string();
}

} // namespace

Account* AccountStore::create(const std::string& name, std::string_view password) {
    if (idByName_.count(name)) return nullptr;
    Account account;
    account.name = name;
    // An id found in use also leads here. After a gap has been filled, the id following it may be
    // taken, and this check then starts a new search.
    if (nextUserId_ == std::numeric_limits<std::int64_t>::max() || byId_.count(nextUserId_)) {
        // A state file put the next id at the end of the range: take the first free one.
        std::int64_t free = kFirstUserId;
        // The map runs in ascending id order, so the first gap shows up in one pass: if the first
        // id is f and f, f+1 and f+3 exist, free climbs to f+2 and the loop stops at f+3.
        for (const auto& [id, existing] : byId_)
            if (id == free) ++free;
            else if (id > free) break;
        // The largest id is refused because the increment below would overflow.
        if (free == std::numeric_limits<std::int64_t>::max()) return nullptr;
        nextUserId_ = free;
    }
    account.userId = nextUserId_++;
    setPassword(account, password);
    issueToken(account);
    idByName_[name] = account.userId;
    return &(byId_[account.userId] = std::move(account));
}

Account* AccountStore::findByName(const std::string& name) {
    auto it = idByName_.find(name);
    return it == idByName_.end() ? nullptr : findById(it->second);
}

Account* AccountStore::findById(std::int64_t userId) {
    auto it = byId_.find(userId);
    return it == byId_.end() ? nullptr : &it->second;
}

std::vector<Account*> AccountStore::all() {
    std::vector<Account*> out;
    out.reserve(byId_.size());
    for (auto& [id, account] : byId_)
        out.push_back(&account);
    return out;
}

// Salt and hash are replaced together. A fresh salt means that setting the same password twice
// stores two different hashes.
void AccountStore::setPassword(Account& account, std::string_view password) {
    account.salt = randomHex(16);
    account.passwordHash = hashPassword(account.salt, password);
}

bool AccountStore::passwordMatches(const Account& account, std::string_view password) {
    return sameText(hashPassword(account.salt, password), account.passwordHash);
}

// Overwrites the previous token, which then no longer passes checkLoginKeys(). The returned
// reference is to the account's own field, so a later call changes it.
const std::string& AccountStore::issueToken(Account& account) {
    account.token = randomHex(16);
    return account.token;
}

Account* AccountStore::checkLoginKeys(const Json& data) {
    if (!data.is_object() || !data.contains("userId") || !isString(data, "token")) return nullptr;
    std::optional<std::int64_t> id = userIdOf(data["userId"]);
    if (!id) return nullptr;
    Account* account = findById(*id);
    // fromJson() accepts an empty token, and without this test an empty token in the request would
    // match it.
    if (!account || account->token.empty()) return nullptr;
    return sameText(account->token, data["token"].get_ref<const std::string&>()) ? account : nullptr;
}

// Accounts come out in id order, so an unchanged store gives the same JSON each time.
Json AccountStore::toJson() const {
    Json accounts = Json::array();
    for (const auto& [id, account] : byId_) {
        accounts.push_back(Json{{"name", account.name},
                                {"userId", account.userId},
                                {"salt", account.salt},
                                {"passwordHash", account.passwordHash},
                                {"token", account.token},
                                {"player", account.player}});
    }
    return Json{{"version", kStateVersion}, {"nextUserId", nextUserId_}, {"accounts", std::move(accounts)}};
}

// Everything is built in local maps and moved in at the end, so a false return leaves the store as
// it was and puts the reason in `why`.
bool AccountStore::fromJson(const Json& state, std::string& why) {
    if (!state.is_object()) {
        why = "not a JSON object";
        return false;
    }
    if (!state.contains("version") || state["version"] != kStateVersion) {
        why = "unknown version";
        return false;
    }
    if (!state.contains("accounts") || !state["accounts"].is_array()) {
        why = "no accounts array";
        return false;
    }
    std::map<std::int64_t, Account> byId;
    std::unordered_map<std::string, std::int64_t> idByName;
    std::int64_t nextUserId = kFirstUserId;
    if (state.contains("nextUserId") && state["nextUserId"].is_number_integer())
        nextUserId = std::max(nextUserId, state["nextUserId"].get<std::int64_t>());

    std::size_t index = 0;
    for (const Json& entry : state["accounts"]) {
        const std::string where = "account " + std::to_string(index++);
        if (!entry.is_object() || !isString(entry, "name") || !isString(entry, "salt") ||
            !isString(entry, "passwordHash") || !isString(entry, "token") || !entry.contains("userId") ||
            !entry["userId"].is_number_integer() || !entry.contains("player") || !entry["player"].is_object()) {
            why = where + ": a field is missing or has the wrong type";
            return false;
        }
        Account account;
        account.name = entry["name"].get<std::string>();
        account.userId = entry["userId"].get<std::int64_t>();
        account.salt = entry["salt"].get<std::string>();
        account.passwordHash = entry["passwordHash"].get<std::string>();
        account.token = entry["token"].get<std::string>();
        account.player = entry["player"];
        // A SHA-256 hash written in hex has 64 digits.
        if (account.name.empty() || account.userId <= 0 || account.passwordHash.size() != 64) {
            why = where + ": empty name, bad user id or bad password hash";
            return false;
        }
        if (idByName.count(account.name) || byId.count(account.userId)) {
            why = where + ": name or user id used twice";
            return false;
        }
        // The next id ends up above the ids read: a saved value of 5 with an account 7 gives 8.
        // Adding 1 to the largest value would overflow.
        if (account.userId < std::numeric_limits<std::int64_t>::max())
            nextUserId = std::max(nextUserId, account.userId + 1);
        else
            nextUserId = account.userId; // create() finds a free id below it
        // The name must be indexed before the account is moved, while it still holds its text.
        idByName[account.name] = account.userId;
        byId[account.userId] = std::move(account);
    }
    byId_ = std::move(byId);
    idByName_ = std::move(idByName);
    nextUserId_ = nextUserId;
    return true;
}

} // namespace devserver
