#pragma once
// A stand-in for the desktop's Secret Service, served on a given D-Bus bus from its own thread: enough of the
// protocol for libsecret to store, look up and clear items with the "plain" transfer. The test reads what
// arrived and can make the service slow to answer.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace services_test {

class FakeSecretService {
public:
    struct Item {
        std::string path;
        std::string label;
        std::map<std::string, std::string> attributes;
        std::string secret;
    };

    explicit FakeSecretService(const std::string& busAddress);
    ~FakeSecretService();
    FakeSecretService(const FakeSecretService&) = delete;
    FakeSecretService& operator=(const FakeSecretService&) = delete;

    bool running() const { return running_; }
    std::vector<Item> items() const;
    // Every answer waits this long first (0 = at once).
    void setReplyDelayMs(int ms) { replyDelayMs_ = ms; }

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<int> replyDelayMs_{0};
};

} // namespace services_test
