# The server's state after the paid revive's run: one revive in ingots (20 of a new player's 200; the first price
# row asks 20 ingots or a voucher, and a new player holds no voucher), two battle records (the start and the
# retry), the last settled as a loss (no open record, no result kept) and its lose_stamina taken from a full
# stamina.
import json, os, sys
state = sys.argv[1]
player = json.load(open(state))["accounts"][0]["player"]
res = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "res", "json")
cap = next(r["stamina_limit"] for r in json.load(open(os.path.join(res, "PlayerLevelUpTable.json"))) if r["level"] == 1)
lose = json.load(open(os.path.join(res, "AllBattles.json")))["10101"]["lose_stamina"]
problems = []
if player["money"] != 200 - 20: problems.append("ingots %d, not 180" % player["money"])
if player.get("lastBattleRecord") != 2: problems.append("battle records %s, not 2" % player.get("lastBattleRecord"))
if "openBattle" in player: problems.append("a battle record left open")
if "10101" in player.get("battleResults", {}): problems.append("a result kept for a lost battle")
if player["stamina"] != cap - lose: problems.append("stamina %d, not %d" % (player["stamina"], cap - lose))
print("\n".join(problems))
sys.exit(1 if problems else 0)
