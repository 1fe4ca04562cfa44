#pragma once

namespace devserver {

class DevServer;

// Each group of request words registers its answers in its own file; this
// calls them all. A new file adds its function here and in Words.cpp.
void registerDefaultWords(DevServer& server);

void registerDirectoryWords(DevServer& server);
void registerCampaignWords(DevServer& server);
void registerActivityWords(DevServer& server);
void registerRosterWords(DevServer& server);
void registerLoginWords(DevServer& server);
void registerPlayerDataWords(DevServer& server);
void registerHeroWords(DevServer& server);
void registerGrowthWords(DevServer& server);
void registerClaimWords(DevServer& server);
void registerBattleWords(DevServer& server);
void registerSettlementWords(DevServer& server);
void registerHomeHubWords(DevServer& server);
void registerMallWords(DevServer& server);
void registerReviveWords(DevServer& server);
void registerSweepWords(DevServer& server);
void registerGoldStoreWords(DevServer& server);

} // namespace devserver
