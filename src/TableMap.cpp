/*
 * Counts additions per key and keeps the number of distinct keys beside the map.
 */
#include "TableMap.h"

void TableMap::add(const std::string& key) {
    auto [it, inserted] = t_map.try_emplace(key, 0);
    ++it->second;
    if (inserted) ++n_length;
}
