# The server's state after a new player's tutorial run: one account, guide 1001's character of its progress
# string marked and nothing else.
import json, sys
accounts = json.load(open(sys.argv[1]))["accounts"]
problems = []
if len(accounts) != 1: problems.append("accounts %d" % len(accounts))
elif accounts[0]["player"].get("guide") != "100000000":
    problems.append("guide %r" % accounts[0]["player"].get("guide"))
print("\n".join(problems))
sys.exit(1 if problems else 0)
