# The server's state after the mall's run: two free single draws and a ten-draw made, the hero of the golden
# draw owned, the ten-draw's gold taken, the lottery task claimed.
import json, sys
player = json.load(open(sys.argv[1]))["accounts"][0]["player"]
gacha = player.get("gacha", {})
problems = []
if gacha.get("draws") != 3: problems.append("not three draws: %s" % gacha)
if gacha.get("gold_count") != 1: problems.append("not one free wooden draw counted")
if not gacha.get("money_next") or not gacha.get("gold_next"): problems.append("a free draw's timer not started")
if "109" not in player.get("heros", {}): problems.append("the golden draw's hero is not owned")
if player.get("gold", 0) >= 10000: problems.append("the ten-draw's 90000 gold not taken")
if 5 not in player.get("taskClaimed", []): problems.append("the lottery task not claimed")
print("\n".join(problems))
sys.exit(1 if problems else 0)
