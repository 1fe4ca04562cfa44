/*
 * Passes one server to the registration function of each word group, so a single call sets up the
 * default words. A group left out of this list is not registered by that call.
 */
#include "Words.h"

namespace devserver {

void registerDefaultWords(DevServer& server) {
    registerDirectoryWords(server);
    registerCampaignWords(server);
    registerActivityWords(server);
    registerRosterWords(server);
    registerLoginWords(server);
    registerPlayerDataWords(server);
    registerHeroWords(server);
    registerClaimWords(server);
    registerGrowthWords(server);
    registerBattleWords(server);
    registerSettlementWords(server);
    registerHomeHubWords(server);
    registerMallWords(server);
    registerReviveWords(server);
    registerSweepWords(server);
    registerGoldStoreWords(server);
}

} // namespace devserver
