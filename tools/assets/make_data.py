#!/usr/bin/python3
"""Writes the game's data files into the resource root (default: assets/):

- "gameobjects.plist", the object catalogue, from the table in objects.py;
- "thophy.plist", the places of the twenty trophies on the trophy board;
- the starter levels "levels/Level%d_%02d.plist" for all 32 levels and the
  challenge file "levels/Level1_09.plist".

The levels are generated from a few course pieces with a fixed seed per level,
so running this again gives the same files. They are deliberately easy: wide
platforms, short gaps, slow scrolling; the later levels of a stage add the
stage's special platforms and a few hazards.

World rules the pieces rely on (the game's physics): a jump starts at 9.54 m/s,
an air jump at 8.5 m/s, gravity is 35 m/s^2, so one jump rises about 1.3 m and
stays about 0.55 s in the air. Objects scroll left at the level's speed in m/s
(speed -3 moves about 3 m/s). An object's level y is the height of its top edge
above the middle of the screen, its level x the position of its left edge from
the centre; the player's left edge stands at x = -2 m.
"""
import os
import plistlib
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from objects import OBJECTS, GROUND, STAGE_ROLES, PEDAL_TYPES, metres, size_metres  # noqa: E402

PLAYER_X = -2.0     # left edge of the player's column, metres
SPAWN_X = 5.0       # objects appear just right of a 480-point window
HUD_TOP = 1.9       # nothing the player needs is placed above this height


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


class Course:
    """Collects objects by their course position and turns them into a level script."""

    def __init__(self, speed):
        self.speed = speed          # metres per second, positive; objects move left
        self.items = []             # (course position of the left edge, y of the top, name, length, params)

    def add(self, d, y, name, length=0.0, params=""):
        self.items.append((d, y, name, length, params))

    def script(self, start_time=0.0):
        records = []
        for d, y, name, length, params in self.items:
            x = d + PLAYER_X                       # where the left edge is at time 0
            t = max(0.0, (x - SPAWN_X) / self.speed)
            x_spawn = x - self.speed * t
            records.append((round(t + start_time, 2), d, {
                "name": name, "speed": fmt(-self.speed), "x": fmt(round(x_spawn, 3)), "y": fmt(round(y, 3)),
                "minRand": "0", "maxRand": "0", "length": fmt(length), "script": "", "params": params,
                "flipX": "0"}))
        records.sort(key=lambda r: (r[0], r[1]))
        out = {}
        for i, (t, _, rec) in enumerate(records):
            rec = dict(rec)
            rec["time"] = fmt(t)
            out[str(i)] = rec
        return out


def top_of(name, base):
    """Level y of an object standing on a surface at level y 'base'."""
    return base + size_metres(name)[1]


def build_level(stage, number):
    """One ordinary level: a run over platforms ending at a goal."""
    rng = random.Random(stage * 100 + number)
    roles = STAGE_ROLES[stage]
    speed = 2.8 + 0.12 * (number - 1) + 0.15 * (stage - 1)
    course = Course(speed)
    dark = (stage, number) in ((2, 6), (3, 7), (4, 4))
    ground = roles["ground"]
    hearts_wanted = {1: 4, 2: 2, 3: 2, 4: 3}[stage]
    pieces = 10 + number + stage

    # A long first platform under the falling player.
    y = -1.0
    d = -3.0
    first = 14
    course.add(d, y, ground, first)
    course.add(d + 9, top_of(roles["scenery"][0], y), roles["scenery"][0])
    d += first

    # Which special pieces this level teaches: the stage's kinds come in one by one.
    specials = ["hazard"]
    if number >= 2:
        specials.append("spring")
    if number >= 3:
        specials.append("weak")
    if number >= 4:
        specials.append("glide")
    if number >= 5:
        specials.append("mover")
    if roles["floater"] and number >= 1:
        specials.append("floater")
    if roles["saucer"] and number >= 2:
        specials.append("saucer")
    if number == 1:
        specials = ["hazard", "spring"] + [s for s in ("floater", "saucer", "weak", "glide", "mover") if roles.get(s)]

    # Every slot gets its pick-up whatever piece lands there: the stage's heart
    # trophy counts the hearts of all eight levels, so none may go missing.
    sun_slots = sorted(rng.sample(range(1, pieces - 1), 3))
    heart_slots = sorted(rng.sample([i for i in range(1, pieces - 1) if i not in sun_slots],
                                    min(hearts_wanted, pieces - 5)))
    torch_slots = list(range(0, pieces, 3)) if dark else []
    special_queue = list(specials)
    rng.shuffle(special_queue)
    special_queue = specials[:1] + [s for s in special_queue if s != specials[0]]
    max_gap = min(1.2 + 0.05 * number + 0.05 * stage, 1.7)

    for i in range(pieces):
        kind = special_queue.pop(0) if special_queue and i % 2 == 1 else "plain"
        if kind == "plain" and i % 2 == 1:
            kind = rng.choice(specials + ["plain", "plain"])
        gap = round(rng.uniform(0.8, max_gap), 2)
        length = rng.randint(5, 8)
        if kind == "spring":
            # ground, a short gap, the spring at the same height, then a higher platform
            d += gap * 0.6
            course.add(d, y, roles["spring"])
            d += size_metres(roles["spring"])[0] + 0.6
            y_high = min(y + 1.0, 0.3)
            course.add(d, y_high, ground, 6)
            if i in sun_slots:
                course.add(d + 1.5, y_high + 1.6, "Sun")
            if i in heart_slots:
                course.add(d + 4.5, y_high + 1.35, "Heart")
            d += 6
            y = y_high
            continue
        if kind in ("weak", "glide", "floater", "saucer"):
            name = roles[kind if kind != "floater" else "floater"]
            params = {"weak": "0.9", "glide": "0.7", "floater": "", "saucer": "0.8"}[kind]
            d += gap
            course.add(d, y, name, 0, params)
            if i in sun_slots:
                course.add(d + 0.3, y + 1.5, "Sun")
            d += size_metres(name)[0] + gap
            y = max(-1.4, min(0.3, y + rng.choice([0.0, 0.2, -0.2]) + (0.3 if kind == "glide" else 0.0)))
            course.add(d, y, ground, length)
            if i in heart_slots:
                course.add(d + length * 0.75, y + 1.35, "Heart")
            d += length
            continue
        # a plain platform, maybe with a hazard, a mover above or a step up or down
        d += gap
        y = max(-1.4, min(0.3, y + rng.choice([0.0, 0.0, 0.3, -0.3])))
        course.add(d, y, ground, length)
        if kind == "hazard":
            course.add(d + length * 0.55, top_of(roles["hazard"], y), roles["hazard"])
        if kind == "mover":
            course.add(d + length * 0.5, y + 2.1, roles["mover"], 0, "-0.6,1.2,0.8")
        if rng.random() < 0.4:
            scen = rng.choice(roles["scenery"])
            course.add(d + 0.6, top_of(scen, y), scen)
        if i in sun_slots:
            course.add(d + length * 0.3, y + 1.5, "Sun")
        if i in heart_slots:
            course.add(d + length * 0.75, y + 1.35, "Heart")
        if i in torch_slots:
            course.add(d + 1.0, top_of("Torch", y), "Torch")
        d += length

    # the run-out with the goal (the last level offers both endings)
    d += 1.0
    y_end = max(-1.2, min(0.0, y))
    course.add(d, y_end, ground, 12)
    if stage == 4 and number == 8:
        course.add(d + 2.0, y_end, roles["spring"])
        course.add(d + 5.2, y_end + 1.0, roles["floater"], 0, "")
        course.add(d + 5.8, top_of("GoalTrue", y_end + 1.0), "GoalTrue")
        course.add(d + 10.0, top_of("GoalHappy", y_end), "GoalHappy")
    else:
        course.add(d + 6.0, top_of("Goal", y_end), "Goal")

    level = {"gameobjects": course.script()}
    if dark:
        level["settings"] = {"Dark": ["B,E"]}
    return level


def build_challenge_list(k):
    """One challenge list: the rainbow ground carries the player; everything here
    floats above it or stands on it, mixing the four stages' objects."""
    rng = random.Random(900 + k)
    speed = 3.2 + 0.2 * k
    course = Course(speed)
    ground_top = -1.5                                   # the rainbow's top edge
    d = 4.0
    stages = [1 + (k + j) % 4 for j in range(4)]
    for j in range(8):
        roles = STAGE_ROLES[stages[j % 4]]
        choice = j % 4
        if choice == 0:
            course.add(d, top_of(roles["hazard"], ground_top), roles["hazard"])
            course.add(d - 0.2, ground_top + 1.6, "Sun")
        elif choice == 1:
            y = ground_top + 1.0
            course.add(d, y, roles["ground"], 4)
            course.add(d + 2, y + 1.5, "Sun")
            scen = roles["scenery"][0]
            course.add(d + 0.3, top_of(scen, y), scen)
        elif choice == 2:
            name = roles["floater"] or roles["weak"]
            params = "" if roles["floater"] else "1.0"
            course.add(d, ground_top + 1.1, name, 0, params)
            course.add(d + 2.5, ground_top + 1.3, "Heart")
            if roles["saucer"]:
                course.add(d + 3.5, ground_top + 1.2, roles["saucer"], 0, "1.0")
        else:
            course.add(d, ground_top + 2.6, roles["mover"], 0, "-0.5,1.0,1.0")
            course.add(d + 1.5, ground_top + 0.57, roles["spring"])
            course.add(d + 4.0, ground_top + 1.4, roles["glide"], 0, "0.5")
        d += rng.uniform(3.5, 5.0)
    return course.script()


def build_challenge():
    return {"gameobjects": {str(k): build_challenge_list(k) for k in range(4)}}


def write(path, data):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        plistlib.dump(data, f, sort_keys=True)


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    write(os.path.join(root, "gameobjects.plist"), catalogue())
    write(os.path.join(root, "thophy.plist"), trophy_board())
    for stage in range(1, 5):
        for number in range(1, 9):
            write(os.path.join(root, "levels", "Level%d_%02d.plist" % (stage, number)), build_level(stage, number))
    write(os.path.join(root, "levels", "Level1_09.plist"), build_challenge())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
