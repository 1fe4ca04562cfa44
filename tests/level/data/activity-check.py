# The server's state after the activity run: one entry of the tomb hunt counted on the Sunday the server's
# clock stood at, and the battle's record open.
import json, sys
player = json.load(open(sys.argv[1]))["accounts"][0]["player"]
sunday = (1798344000 + 8 * 3600) // 86400
entry = player.get("activityEntries", {}).get("101", {})
problems = []
if entry.get("sum") != 1 or entry.get("day") != sunday: problems.append("the tomb hunt's entry: %s" % entry)
if any(k in player.get("activityEntries", {}) for k in ("102", "201", "202", "203", "204")):
    problems.append("another activity counted an entry")
print("\n".join(problems))
sys.exit(1 if problems else 0)
