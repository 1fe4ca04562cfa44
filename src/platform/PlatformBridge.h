#pragma once
// The game's side of the channel SDKs. The SDKs answer through the callbacks
// below, which only store what they are given and raise a flag; the global
// tick polls the flags here and acts on the game's one thread.
#include <memory>
#include <string>

#include "engine/Json.h"
#include "engine/ui/Widget.h"

// --- callbacks the native side calls ---
void setMiLoginCallBack(int code, const std::string& uid, const std::string& sessionId);
void setUCInitCallBack(int code);
// Ignored once the UC login has succeeded.
void setUCLoginCallBack(int code, const std::string& sid);
void setUCExitCallBack();
void setUCLogoutCallBack();

// First step of every global tick, before and after login: on Mi and UC polls the
// flags the SDK callbacks raised; on the default platform does nothing.
void updatePlatform();
void updatePlatfromMI();
void updatePlatfromUC();

// The channel's report of a finished login (the last login load step): on UC the role report, elsewhere nothing.
void loadPlatformLogin();
// Tells the UC SDK the zone and the player, then hands it the role report.
void handlePlatformLogin();
// The UcRoleReport text: the player's id, name and level, the chosen zone's id and name.
std::string ucRoleReportText(const engine::Json& roleId, const std::string& roleName, long long roleLevel);

// The UC entry request: asks the game server whether the UC account of the SDK's sid is
// registered, then registers (nickname first) or logs in. The enter box shows again on failure.
void setHttpUCEntry(const engine::ui::WidgetPtr& enterBox, const engine::ui::WidgetPtr& enterButton);

// The Mi SDK's codes the poll tells apart.
inline constexpr int kMiLoginCancelled = -12;
inline constexpr int kMiLoginInProgress = -18006;
inline constexpr int kUcLoginCancelled = -600;
