#include "Words.h"

namespace devserver {

void registerDefaultWords(DevServer& server) {
    registerDirectoryWords(server);
    registerRosterWords(server);
}

} // namespace devserver
