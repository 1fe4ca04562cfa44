#!/usr/bin/env python3
"""Lays out the hero skeleton descriptors (one per skin of AllHeros.json) and the
hero sound table. The durations keep the battle windows playable: "defense" runs
longer than the 0.6 s guard window at the slowest defence time scale, every
attack runs past the attack-cancel window, and each hit event falls before the
end of its attack."""
import json, os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
heroes = json.load(open(os.path.join(ROOT, "res/json/AllHeros.json"), encoding="utf-8"))

ATTACKS = {  # name: (duration, effect event time, hit event time)
    "attack_weak1": (0.6, 0.1, 0.25),
    "attack_weak2": (0.6, 0.1, 0.25),
    "attack_weak3": (0.6, 0.1, 0.25),
    "attack_heavy": (0.8, 0.15, 0.35),
    "attack_combo2": (0.8, 0.15, 0.35),
    "attack_combo3": (0.9, 0.15, 0.4),
    "attack_riposte": (0.8, 0.15, 0.3),
}

def skeleton(skin, kind):
    anims = {
        "standby": {"duration": 1.0},
        "run": {"duration": 0.5, "events": [{"name": kind + "_step", "time": 0.25}]},
        "stop": {"duration": 0.3},
        "defense": {"duration": 1.0, "events": [{"name": kind + "_defense", "time": 0.05}]},
        "critical": {"duration": 1.0},
        "hurt": {"duration": 0.5, "events": [{"name": kind + "_hurt", "time": 0.25}]},
        "dead": {"duration": 0.8},
        "win": {"duration": 1.0},
    }
    for name, (dur, eft, hit) in ATTACKS.items():
        anims[name] = {"duration": dur, "events": [
            {"name": "effect_" + name[len("attack_"):], "time": eft},
            {"name": name, "time": hit}]}
    return {"name": skin, "bones": [{"name": "root"}, {"name": "body", "parent": "root"}],
            "skins": ["default", skin], "boundingBox": {"x": -60, "y": 0, "w": 120, "h": 220},
            "animations": anims}

out = os.path.join(ROOT, "res/armature/generals/ossel")
os.makedirs(out, exist_ok=True)
kinds = set()
for h in heroes.values():
    kinds.add(h["type"])
    with open(os.path.join(out, h["skin"] + ".json"), "w", encoding="utf-8") as f:
        json.dump(skeleton(h["skin"], h["type"]), f, ensure_ascii=False, indent=1)
        f.write("\n")

sounds = {}
for kind in ["sword", "spear", "fan", "bow"]:
    sounds[kind] = {
        "attack_weak1": kind + "_weak", "attack_weak2": kind + "_weak", "attack_weak3": kind + "_weak",
        "attack_heavy": kind + "_heavy", "attack_combo2": kind + "_combo", "attack_combo3": kind + "_combo",
        "attack_riposte": kind + "_riposte", kind + "_hurt": kind + "_hurt", kind + "_defense": kind + "_defense",
    }
with open(os.path.join(ROOT, "res/json/hero_sound_effects.json"), "w", encoding="utf-8") as f:
    json.dump(sounds, f, ensure_ascii=False, indent=1)
    f.write("\n")
