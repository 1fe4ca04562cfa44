# The server's state after the refused revive's run: nothing taken, the one battle record still open with no
# revive counted, the stamina full.
import json, os, sys
state = sys.argv[1]
player = json.load(open(state))["accounts"][0]["player"]
res = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "res", "json")
cap = next(r["stamina_limit"] for r in json.load(open(os.path.join(res, "PlayerLevelUpTable.json"))) if r["level"] == 1)
problems = []
if player["money"] != 200: problems.append("ingots %d, not 200" % player["money"])
record = player.get("openBattle")
if not record: problems.append("the battle record was closed")
elif record.get("revives", 0) != 0: problems.append("a refused revive counted")
if player["stamina"] != cap: problems.append("stamina %d, not %d" % (player["stamina"], cap))
print("\n".join(problems))
sys.exit(1 if problems else 0)
