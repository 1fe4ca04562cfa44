# The server's state after the gold store's run: one paid restock at the first row's price, a second list
# drawn, one purchase counted for the SHOPPING task (task 9) and its price taken.
import json, sys
player = json.load(open(sys.argv[1]))["accounts"][0]["player"]
store = player.get("goldStore", {})
problems = []
if store.get("refreshNums") != 1: problems.append("paid restocks %s" % store.get("refreshNums"))
if store.get("draws") != 2: problems.append("lists drawn %s" % store.get("draws"))
if player.get("taskProgress", {}).get("9") != 1: problems.append("SHOPPING count %s" % player.get("taskProgress"))
spent = (200000 - player["gold"]) + (2000 - 20 - player["money"])
if spent <= 0: problems.append("no price taken: gold %s, money %s" % (player["gold"], player["money"]))
if player["props"] == {"60001": {"num": 10}}: problems.append("nothing granted")
print("\n".join(problems))
sys.exit(1 if problems else 0)
