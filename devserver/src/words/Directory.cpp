/*
 * Answers getServerList with a single entry whose host and game port are read from the running
 * server at the time of the request; the word uses no account and is bound to the Directory
 * listener.
 */
#include "Words.h"
#include "devserver/DevServer.h"

namespace devserver {

// The directory lists one game server: this process's own game port.
void registerDirectoryWords(DevServer& server) {
    server.registerWord(
        "getServerList",
        [](RequestContext& context) {
            Json entry{{"id", 1},
                       {"ip", context.server.advertisedHost()},
                       {"port", context.server.ports().game},
                       {"name", "本地服务器"},
                       {"desc", "本地"},
                       {"status", 1},
                       {"new", true},
                       {"zone", "1区"}};
            return Json{{"srvList", Json::array({std::move(entry)})}};
        },
        false, Listener::Directory);
}

} // namespace devserver
