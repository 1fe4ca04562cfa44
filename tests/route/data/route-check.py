# The server's state after the whole tutorial route of one new player: every guide marked, the hero the
# guided draw gave, the first hero's grade raised and its level and a skill of it up, the battles won.
import json, os, sys
here = os.path.dirname(os.path.abspath(__file__))
pools = json.load(open(os.path.join(here, "..", "..", "..", "res", "server", "GachaPools.json")))
accounts = json.load(open(sys.argv[1]))["accounts"]
problems = []
if len(accounts) != 1:
    problems.append("accounts %d" % len(accounts))
else:
    p = accounts[0]["player"]
    heros = p.get("heros", {})
    first = heros.get("101", {})
    if p.get("guide") != "111111111":
        problems.append("guide %r" % p.get("guide"))
    if str(pools.get("guideHero")) not in heros:
        problems.append("no hero %s from the guided draw" % pools.get("guideHero"))
    if first.get("grade") in (None, "white"):
        problems.append("hero 101 at grade %r" % first.get("grade"))
    if first.get("level", 0) < 5:
        problems.append("hero 101 at level %r" % first.get("level"))
    if max(first.get("skill_%d" % k, 0) for k in range(1, 5)) < 2:
        problems.append("no skill of hero 101 raised")
    if p.get("level", 0) < 5:
        problems.append("player level %r" % p.get("level"))
    if p.get("top_battle", 0) < 10103:
        problems.append("top battle %r" % p.get("top_battle"))
print("\n".join(problems))
sys.exit(1 if problems else 0)
