# The server's state after the hero equipment's run: the pieces put on, the skill raised once, the gold each
# step took, the summoned hero and one skill task.
import json, sys
player = json.load(open(sys.argv[1]))["accounts"][0]["player"]
hero, props = player["heros"]["104"], player["props"]
problems = []
if hero["grade"] != "green" or hero["equipment_1"] != 20212: problems.append("104's green piece not made and put on")
if hero["skill_1"] != 2: problems.append("104's first skill not raised exactly once")
if player["gold"] != 20000 - 125 - 200 - 600: problems.append("gold %s" % player["gold"])
if player["skillPoint"] != 9: problems.append("skill points %s" % player["skillPoint"])
if "102" not in player["heros"]: problems.append("102 not summoned")
if props: problems.append("goods left: %s" % props)
if sum(player.get("taskProgress", {}).values()) != 1: problems.append("not one skill task counted")
print("\n".join(problems))
sys.exit(1 if problems else 0)
