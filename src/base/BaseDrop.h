#pragma once
// One monster's droppable goods in one battle, as the battle lists and the
// goods' drop sources show them. The goods actually won come from the server.
#include <memory>
#include <vector>

class BaseDrop {
public:
    static std::shared_ptr<BaseDrop> create() { return std::make_shared<BaseDrop>(); }

    void setBattleId(long long id) { n_battle_id = id; }
    long long getBattleId() const { return n_battle_id; }
    void setMonsterId(long long id) { n_monster_id = id; }
    long long getMonsterId() const { return n_monster_id; }
    // Appends a good; the list keeps the order of the row's goods columns.
    void addDropGoodId(long long id) { t_drop_good_id.push_back(id); }
    const std::vector<long long>& getDropGoodIds() const { return t_drop_good_id; }

    long long n_battle_id = 0;
    long long n_monster_id = 0;
    std::vector<long long> t_drop_good_id;
};
