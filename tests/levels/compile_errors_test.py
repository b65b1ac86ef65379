#!/usr/bin/python3
"""The level compiler: what a source means, and one line naming the line and the reason for
each kind of mistake a designer makes."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "levels"))
import compile_levels as c  # noqa: E402

MISTAKES = [
    ("speed 3\n0 Gras -1 6\n", "line 2: unknown object 'Gras'"),
    ("0 Grass -1 6\n", "line 1: 'speed' must come before the first object"),
    ("speed 3\n0 Sun ^\n", "line 2: '^' needs a platform before it"),
    ("speed 3\n>1 Grass -1 6\n", "line 2: '>' needs a platform before it"),
    ("speed 3\n0 Grass high 6\n", "line 2: 'high' is not a number"),
    ("speed 3\n0 Grass -1 6\nspeed 4\n", "line 3: the speed is set once"),
    ("speed -3\n", "line 1: speed must be above 0"),
    ("speed 3\nback fork\n", "line 2: no platform marked 'fork'"),
    ("speed 3\nsped 4\n", "line 2: unknown word 'sped'"),
    ("speed 3\n", "no objects"),
    ("list 0\nspeed 3\nlist 1\nspeed 3\n12 Sun ^\n", "list 0 is empty"),
    ("list 0\nspeed 3\n12 Sun ^\nlist 2\nspeed 3\n12 Sun ^\n", "lists must be numbered 0..1"),
]


def main():
    failures = 0
    for text, want in MISTAKES:
        try:
            c.compile_source(text)
            got = "(compiled)"
        except c.SourceError as e:
            got = str(e)
        if want not in got:
            print("FAIL %r: want %r, got %r" % (text, want, got))
            failures += 1

    # What a source means: course positions become creation times and spawn points.
    level = c.compile_source("speed 2\n-3 Grass -1 14\n>1 Grass =+0.5 6\n+2 Sun ^+1\n")
    script = level["gameobjects"]
    names = [script[str(i)]["name"] for i in range(len(script))]
    times = [float(script[str(i)]["time"]) for i in range(len(script))]
    if names != ["Grass", "Grass", "Sun"] or times != sorted(times):
        print("FAIL records out of order: %s %s" % (names, times))
        failures += 1
    second, sun = script["1"], script["2"]
    # The second platform starts 1 m after the first ends (course 12): it passes the player's
    # column (x = -2) at 6 s and is made as it reaches the spawn line at x = 5, 3.5 s earlier.
    want_second = {"time": "2.5", "x": "5", "y": "-0.5", "length": "6", "speed": "-2"}
    if any(second[k] != v for k, v in want_second.items()):
        print("FAIL second platform %s, want %s" % (second, want_second))
        failures += 1
    # The sun floats 1 m above the platform: its top is its own height above that.
    if abs(float(sun["y"]) - (-0.5 + 1 + c.object_size("Sun")[1])) > 1e-3:
        print("FAIL sun height %s" % sun["y"])
        failures += 1
    if "settings" in level:
        print("FAIL a level without 'dark' has settings")
        failures += 1
    dark = c.compile_source("speed 2\ndark\n0 Grass -1 6\n")
    if dark.get("settings") != {"Dark": ["B,E"]}:
        print("FAIL dark level settings %s" % dark.get("settings"))
        failures += 1
    print("compiler: %d failures" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
