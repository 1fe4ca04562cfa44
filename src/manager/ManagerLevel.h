#pragma once
// The campaign's shape: chapters, their stages, and each stage's battles in the
// normal and the elite difficulty, read once from the configuration tables. The
// player's progress is not kept here but in the player record: one battle id per
// difficulty, the next battle to fight. Within a difficulty ascending id is the
// order of play; elite ids sit between their stage's normal ids and the next
// stage's, so the two difficulties' progress ids compare with each other.
//
// Rows are handed out whole (copies): the screens read columns of their own.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

class ManagerLevel {
public:
    // The session's campaign, read on first use; reading it also fills the
    // campaign drop index (made when it does not exist yet).
    static ManagerLevel& getInstance();
    static void clear();

    ManagerLevel();

    // The stages of the chapter at that position (its `chapter`), by ascending id.
    std::vector<engine::Json> getStagesByIndex(int chapterPosition) const;
    // The stage's battles of one difficulty, by ascending id.
    std::vector<engine::Json> getBattlesByStageId(long long stageId, bool elite) const;
    // The `stage` of the battle's row; none for an unknown battle.
    std::optional<long long> getStagesIdByBattleId(long long battleId) const;
    std::optional<engine::Json> getStagesByKey(std::string_view stageId) const;
    std::optional<engine::Json> getBattlesByKey(std::string_view battleId) const;
    // The chapter at that position (from 1) of the id-ordered list; none outside it.
    std::optional<engine::Json> getChaptersByIndex(int position) const;
    int getChaptersLength() const { return int(t_json_all_chapters.size()); }

    // The next battle to fight once the server names battleId as the last one
    // cleared: 0 gives the first battle; the last battle, an id the difficulty
    // lacks, or an empty difficulty give g_n_user_max_clear_level.
    long long getNextBattlesIdById(long long battleId, bool elite) const;

    // Every battle of the stage in that difficulty lies below the player's next
    // battle (true for a stage without any).
    bool isStageClearByStageId(long long stageId, bool elite) const;
    // The player's next normal battle is the stage's last, and the battle just
    // fought is what opened it.
    bool isBattleEndByStageId(long long stageId) const;
    // Elite play is open while the next elite battle lies below the next normal one.
    static bool isExtraStageCanAttack();

    // The per-battle monster lists, as handed to the campaign drop index.
    const std::vector<engine::Json>& getAllBattleMonsters() const { return t_json_all_battle_monsters; }

private:
    std::vector<engine::Json> t_json_all_chapters;
    // Stages by ascending id for the scan by chapter, and keyed by id text for the lookup.
    std::vector<engine::Json> t_json_all_stages;
    std::map<std::string, engine::Json, std::less<>> t_json_key_all_stages;
    std::vector<engine::Json> t_json_all_battles;
    std::vector<engine::Json> t_json_all_battles_normal;
    std::vector<engine::Json> t_json_all_battles_extra;
    std::map<std::string, engine::Json, std::less<>> t_json_key_all_battles;
    std::vector<engine::Json> t_json_all_battle_monsters;
};

extern std::unique_ptr<ManagerLevel> g_managerlevel;
