#pragma once
#include <map>
#include <string>

// A counting map: how many times each key was added. A number key counts as its
// decimal text, so 12 and "12" are one key.
class TableMap {
public:
    static TableMap create() { return TableMap(); }
    void add(const std::string& key);
    void add(long long key) { add(std::to_string(key)); }
    const std::map<std::string, int>& get() const { return t_map; }
    int getLength() const { return n_length; }

private:
    std::map<std::string, int> t_map;
    int n_length = 0;
};
