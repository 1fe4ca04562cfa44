#include "Words.h"

namespace devserver {

void registerDefaultWords(DevServer& server) {
    registerDirectoryWords(server);
    registerRosterWords(server);
    registerCampaignWords(server);
    registerActivityWords(server);
    registerLoginWords(server);
    registerPlayerDataWords(server);
}

} // namespace devserver
