#!/usr/bin/python3
"""Writes the game's data files into the resource root (default: assets/):

- "gameobjects.plist", the object catalogue, from the table in objects.py;
- "thophy.plist", the places of the twenty trophies on the trophy board;
- the levels "levels/Level%d_%02d.plist" (all 32 and the challenge file
  "levels/Level1_09.plist"), compiled from their designed sources in
  assets-src/levels by tools/levels/compile_levels.py.
"""
import os
import plistlib
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "levels"))
from objects import OBJECTS, GROUND, metres, size_metres  # noqa: E402
import compile_levels  # noqa: E402


def catalogue():
    entries = {}
    for name, (t, _, frames, _, nomal, hurt) in OBJECTS.items():
        w, h = size_metres(name)
        e = {"type": str(t), "frames": list(frames), "size": "{%s,%s}" % (fmt(w), fmt(h))}
        if nomal is not None:
            e["nomal"] = [str(i) for i in nomal]
        if hurt is not None:
            e["hurt"] = [str(i) for i in hurt]
        entries[name] = e
    name, picture, (w, h) = GROUND
    entries[name] = {"type": "0", "frames": [picture], "size": "{%s,%s}" % (fmt(metres(w)), fmt(metres(h)))}
    return {"GameObjects": entries}


def trophy_board():
    # Trophies 0-11 form a grid with one column per stage and one row per kind
    # (stage cleared, hearts, suns); the all-stages and lifetime trophies sit on
    # the right, clear of the description shown at the board's lower right.
    places = []
    for i in range(12):
        places.append((50 + 60 * (i // 3), 62 + 52 * (i % 3)))
    places += [(318, 62), (422, 62)]
    places += [(292 + 52 * k, 114) for k in range(4)]
    places += [(318, 166), (422, 166)]
    return {"thophys": ["{%d,%d}" % p for p in places]}


def fmt(v):
    text = ("%.5f" % v).rstrip("0").rstrip(".")
    return text if text not in ("", "-0") else "0"


def write(path, data):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        plistlib.dump(data, f, sort_keys=True)


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    write(os.path.join(root, "gameobjects.plist"), catalogue())
    write(os.path.join(root, "thophy.plist"), trophy_board())
    sources = os.path.join(HERE, "..", "..", "assets-src", "levels")
    return 1 if compile_levels.compile_dir(sources, root) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
