#pragma once
#include "engine/Json.h"

#include <string>

namespace engine {

// Small settings that must survive a restart, kept as one JSON object in <writable path>/UserDefault.json.
// Every change is written at once and atomically: after a crash or a kill the file holds either the old
// or the new values, never a torn mix. Used from the engine's one thread only.
class UserDefault {
public:
    static UserDefault& getInstance();

    // A missing key or a value of another type gives `def`. Integers count as doubles; a double, a bool or an
    // integer outside int's range does not count as an integer.
    std::string getStringForKey(const std::string& key, const std::string& def = "");
    int getIntegerForKey(const std::string& key, int def = 0);
    bool getBoolForKey(const std::string& key, bool def = false);
    double getDoubleForKey(const std::string& key, double def = 0);

    void setStringForKey(const std::string& key, const std::string& value);
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setDoubleForKey(const std::string& key, double value);
    void deleteValueForKey(const std::string& key);
    // Several keys in one atomic write: after a kill the file holds all of the old values or all of the new.
    // `values` is an object of key -> string, integer, bool or double; anything else is ignored.
    void setValuesForKeys(const Json& values);

    // Writes the values out now (every set already does; this retries after a failed write).
    void flush();

    // Drops what is in memory and reads the file again from the current writable path. Start-up calls it,
    // so that what interrupted saves of the last run left behind is cleared away at once.
    void reload();
    void reloadForTests() { reload(); }

    static constexpr const char* kFileName = "UserDefault.json";
    // Far more than the game ever writes: a file this large is damaged and is set aside unread.
    static constexpr long long kMaxFileBytes = 4LL * 1024 * 1024;

private:
    UserDefault() = default;
    void ensureLoaded();
    void load();
    // Temporary files of saves that a kill cut short; nothing else would ever remove them.
    void removeStaleTemporaryFiles();
    void setValue(const std::string& key, Json value);
    const Json* find(const std::string& key);
    bool save();

    bool loaded_ = false;
    std::string path_;
    Json values_ = Json::object();
};

} // namespace engine
