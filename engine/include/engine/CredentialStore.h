#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// Where the remembered login password is kept. Never a plain file, and never logged.
class CredentialStore {
public:
    virtual ~CredentialStore();
    // Whether secrets can be kept at all. When false, store and erase return false and lookup finds nothing.
    virtual bool available() const = 0;
    virtual bool store(const std::string& account, const std::string& secret) = 0;
    virtual std::optional<std::string> lookup(const std::string& account) = 0;
    // True when no secret for the account is kept afterwards (also when there was none).
    virtual bool erase(const std::string& account) = 0;
};

// The installed store. The first call without one installed makes the default choice:
// the Secret Service when it answers, else a NullCredentialStore.
CredentialStore& credentialStore();
// nullptr makes the next credentialStore() choose the default again.
void installCredentialStore(std::unique_ptr<CredentialStore> store);
std::unique_ptr<CredentialStore> makeDefaultCredentialStore();

// Remembers nothing.
class NullCredentialStore : public CredentialStore {
public:
    bool available() const override { return false; }
    bool store(const std::string&, const std::string&) override { return false; }
    std::optional<std::string> lookup(const std::string&) override { return std::nullopt; }
    bool erase(const std::string&) override { return false; }
};

// Keeps secrets in memory for the life of the object (tests).
class MemoryCredentialStore : public CredentialStore {
public:
    bool available() const override { return true; }
    bool store(const std::string& account, const std::string& secret) override;
    std::optional<std::string> lookup(const std::string& account) override;
    bool erase(const std::string& account) override;

private:
    std::map<std::string, std::string> secrets_;
};

// The desktop's Secret Service over D-Bus (libsecret), schema "org.velmora.Login" keyed by "account".
// Available only when DBUS_SESSION_BUS_ADDRESS names a session bus that answers and the Secret Service is on it;
// the check runs once, on the first call that needs it. Every D-Bus exchange gives up after `timeout`, so a
// bus that accepts the connection and then says nothing cannot hang the game. A store that gave up may still be
// carried out by the service later. Engine thread only.
class SecretServiceCredentialStore : public CredentialStore {
public:
    explicit SecretServiceCredentialStore(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    ~SecretServiceCredentialStore() override;
    SecretServiceCredentialStore(const SecretServiceCredentialStore&) = delete;
    SecretServiceCredentialStore& operator=(const SecretServiceCredentialStore&) = delete;

    bool available() const override;
    bool store(const std::string& account, const std::string& secret) override;
    std::optional<std::string> lookup(const std::string& account) override;
    bool erase(const std::string& account) override;

    static constexpr const char* kSchemaName = "org.velmora.Login";
    static constexpr const char* kAccountAttribute = "account";

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace engine
