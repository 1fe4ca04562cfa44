#include "Words.h"

namespace devserver {

void registerDefaultWords(DevServer& server) {
    registerDirectoryWords(server);
    registerPlayerDataWords(server);
}

} // namespace devserver
