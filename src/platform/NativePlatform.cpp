/*
 * Turns each channel request into a ChannelSdkCall, a name plus text arguments, and hands it to
 * the current ChannelSdk. No result is returned here.
 */
#include "platform/NativePlatform.h"

#include "BuildSettings.h"
#include "engine/Log.h"

std::unique_ptr<NativePlatform> g_nativeplatform;
std::unique_ptr<Umeng> g_umeng;

std::unique_ptr<NativePlatform> NativePlatform::create() {
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<NativePlatform>(new NativePlatform(BuildSettings::platform()));
}

void NativePlatform::initUC() { sdk_->call({"initUC", {}}); }
void NativePlatform::setUCLogin() { sdk_->call({"setUCLogin", {}}); }
void NativePlatform::setUCExit() { sdk_->call({"setUCExit", {}}); }
void NativePlatform::setUCNotifyZone(const std::string& zoneName, const std::string& playerId,
                                     const std::string& playerName) {
    // Arguments are positional: zone name, player id, player name.
    sdk_->call({"setUCNotifyZone", {zoneName, playerId, playerName}});
}
void NativePlatform::setUCSubmitExtendData(const std::string& text) { sdk_->call({"setUCSubmitExtendData", {text}}); }
void NativePlatform::setMiLogin() { sdk_->call({"setMiLogin", {}}); }
