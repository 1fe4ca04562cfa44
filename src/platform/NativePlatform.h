#pragma once
// The game's native platform object: which build this is, and the door to the
// two channel SDKs. No SDK exists on this machine; the channel calls go to a
// fake SDK that records them, and tests answer through the game's callbacks.
#include <memory>
#include <string>
#include <vector>

struct ChannelSdkCall {
    std::string name;
    std::vector<std::string> args;
    bool operator==(const ChannelSdkCall&) const = default;
};

// What stands behind the channel calls. The default records them.
class ChannelSdk {
public:
    virtual ~ChannelSdk() = default;
    virtual void call(const ChannelSdkCall& c) { calls.push_back(c); }
    std::vector<ChannelSdkCall> calls;
};

class NativePlatform {
public:
    static std::unique_ptr<NativePlatform> create();
    // 0 default, 1 UC, 2 Mi: the build setting, VELMORA_PLATFORM overriding it; fixed for the run.
    int getPlatformType() const { return platformType_; }
    void initUC();
    void setUCLogin();
    void setUCExit();
    void setUCNotifyZone(const std::string& zoneName, const std::string& playerId, const std::string& playerName);
    void setUCSubmitExtendData(const std::string& text);
    void setMiLogin();

    ChannelSdk& sdk() { return *sdk_; }
    void setSdk(std::unique_ptr<ChannelSdk> sdk) { sdk_ = sdk ? std::move(sdk) : std::make_unique<ChannelSdk>(); }

private:
    explicit NativePlatform(int type) : platformType_(type), sdk_(std::make_unique<ChannelSdk>()) {}
    int platformType_;
    std::unique_ptr<ChannelSdk> sdk_;
};

extern std::unique_ptr<NativePlatform> g_nativeplatform;

// The analytics object; made only on Android, so this build leaves g_umeng empty.
class Umeng {
public:
    void SendEvent(const std::string& name) { events.push_back(name); }
    std::vector<std::string> events;
};
extern std::unique_ptr<Umeng> g_umeng;
