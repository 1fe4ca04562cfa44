# The server's state after the refused revive's run: no ingot taken, one battle record only, settled as a loss
# (no open record, no result kept) with its lose_stamina taken from a full stamina.
import json, os, sys
player = json.load(open(sys.argv[1]))["accounts"][0]["player"]
res = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "res", "json")
cap = next(r["stamina_limit"] for r in json.load(open(os.path.join(res, "PlayerLevelUpTable.json"))) if r["level"] == 1)
lose = json.load(open(os.path.join(res, "AllBattles.json")))["10101"]["lose_stamina"]
problems = []
if player["money"] != 200: problems.append("ingots %d, not 200" % player["money"])
if player.get("lastBattleRecord") != 1: problems.append("battle records %s, not 1" % player.get("lastBattleRecord"))
if "openBattle" in player: problems.append("a battle record left open")
if "10101" in player.get("battleResults", {}): problems.append("a result kept for a lost battle")
if player["stamina"] != cap - lose: problems.append("stamina %d, not %d" % (player["stamina"], cap - lose))
print("\n".join(problems))
sys.exit(1 if problems else 0)
