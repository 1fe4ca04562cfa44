# The server's state after the sweeps' run: one single sweep and one of ten (a second single sweep would
# have left a voucher for the ten and taken 14 ingots, not 16), their stamina, the experience of eleven.
import json, sys
player = json.load(open(sys.argv[1]))["accounts"][0]["player"]
problems = []
if "9007" in player.get("props", {}): problems.append("vouchers left")
if player["money"] != 200 - 16: problems.append("ingots %d, not 184" % player["money"])
if player["level"] != 12 or player["exps"] != 24: problems.append("level %d exps %d" % (player["level"], player["exps"]))
if player["gold"] != 20000 + 11 * 70: problems.append("gold %d" % player["gold"])
print("\n".join(problems))
sys.exit(1 if problems else 0)
