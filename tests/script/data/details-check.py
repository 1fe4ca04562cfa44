# The server's state after the hero details' run: the star risen for the souls of the old star, three
# experience items used, the grade raised with its pieces used up.
import json, sys
player = json.load(open(sys.argv[1]))["accounts"][0]["player"]
a, b, props = player["heros"]["101"], player["heros"]["104"], player["props"]
problems = []
if a["star"] != 3: problems.append("101 is not at star 3")
if props.get("50101", {}).get("num") != 10: problems.append("the souls of star 2 (50) were not taken")
if b["grade"] != "green" or any(b["equipment_%d" % s] for s in range(1, 7)): problems.append("104's grade-up")
if sum(v["num"] for k, v in props.items() if k.startswith("600")) != 21:
    problems.append("not three experience items used")
print("\n".join(problems))
sys.exit(1 if problems else 0)
