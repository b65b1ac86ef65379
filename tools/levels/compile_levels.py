#!/usr/bin/python3
"""Compiles the level sources (assets-src/levels/*.lvl) into the game's level files.

Usage: compile_levels.py [SOURCE_DIR [RESOURCE_ROOT]]
       (defaults: assets-src/levels and assets, relative to the repository)
       compile_levels.py --file SOURCE.lvl OUT.plist [--start SECONDS]
       (one source, as the level editor saves it; exit 1 with the fault line when it fails;
       --start: the level clock starts at SECONDS, for the editor's play from a point)

A level source describes a course the way a designer thinks of it: where along the
course each object stands, how high, how long. The compiler turns that into level
object records keyed "0", "1", ... in time order, each created just as it scrolls in
from the right edge of the screen. The source language is described in
assets-src/levels/README.md.

Any fault in a source stops the compiler with one line naming the file, the line and
the reason, and nothing is written for that file. Standard library only.
"""
import os
import plistlib
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "assets"))
from objects import OBJECTS, GROUND, size_metres  # noqa: E402
from object_kinds import PLATFORM_TYPES  # noqa: E402

PLAYER_X = -2.0   # left edge of the player's column, metres from the screen centre
SPAWN_X = 5.0     # objects are created just beyond the right edge of a 480-point screen


class SourceError(Exception):
    pass


def fmt(v):
    text = ("%.4f" % v).rstrip("0").rstrip(".")
    return text if text not in ("", "-0") else "0"


def object_size(name):
    if name == GROUND[0]:
        return (GROUND[2][0] / 53.0, GROUND[2][1] / 53.0)
    return size_metres(name)


def object_type(name):
    if name == GROUND[0]:
        return 0
    return OBJECTS[name][0]


class Course:
    """One level script being read: the course cursor and the objects placed so far."""

    def __init__(self, ground_top=None):
        self.speed = None
        self.items = []          # (d, top y, name, length, params, speed, flip)
        self.platform = None     # (d, top, length) of the last platform placed
        self.marks = {}          # platforms remembered by name, for routes that fork
        if ground_top is not None:
            self.platform = (0.0, ground_top, 1e9)

    def where(self, token):
        if token.startswith(">"):
            if self.platform is None:
                raise SourceError("'>' needs a platform before it")
            d0, _, length = self.platform
            return d0 + length + number(token[1:] or "0")
        if token.startswith("+"):
            if self.platform is None:
                raise SourceError("'+' needs a platform before it")
            return self.platform[0] + number(token[1:])
        return number(token)

    def height(self, token, name):
        # "^" stands on the current platform, "^+N" floats N above it; "=" and "=+N"
        # give a top relative to the current platform's top; a plain number is the top.
        h = object_size(name)[1]
        if token[0] in "^=":
            if self.platform is None:
                raise SourceError("'%s' needs a platform before it" % token[0])
            base = self.platform[1]
            offset = number(token[1:]) if len(token) > 1 else 0.0
            return base + offset + (h if token[0] == "^" else 0.0)
        return number(token)


def number(text):
    try:
        return float(text)
    except ValueError:
        raise SourceError("'%s' is not a number" % text)


def platform_length(name, length):
    """The length the game gives a platform: whole tiles, at least one."""
    width = object_size(name)[0]
    n = int(length / width) if length >= width else 1
    return n * width


def place(course, fields):
    if len(fields) < 3:
        raise SourceError("an object line is: WHERE NAME HEIGHT [LENGTH] [p=PARAMS] [v=SPEED] [flip]")
    where, name, height = fields[:3]
    if name not in OBJECTS and name != GROUND[0] and name != "Dark":
        raise SourceError("unknown object '%s'" % name)
    if course.speed is None:
        raise SourceError("'speed' must come before the first object")
    d = course.where(where)
    top = course.height(height, name) if name != "Dark" else number(height)
    length, params, speed, flip = 0.0, "", course.speed, False
    for f in fields[3:]:
        if f.startswith("p="):
            params = f[2:]
        elif f.startswith("v="):
            speed = number(f[2:])
            if speed <= 0:
                raise SourceError("v= must be above 0 (objects scroll to the left)")
        elif f == "flip":
            flip = True
        else:
            length = number(f)
    course.items.append((d, top, name, length, params, speed, flip))
    if name != "Dark" and object_type(name) in PLATFORM_TYPES:
        extent = platform_length(name, length) if object_type(name) != 5 else object_size(name)[0]
        course.platform = (d, top, extent)


def script_of(course, start=0.0):
    # An object passes the player's column when its course point d does (d metres at
    # the level speed), whatever its own speed; it is created as it reaches the
    # spawn line, or when the clock starts (0, or `start`) where it is when it should
    # already be on screen.
    records = []
    for d, top, name, length, params, speed, flip in course.items:
        arrival = d / course.speed
        t = round(max(start, arrival - (SPAWN_X - PLAYER_X) / speed), 2)
        x_spawn = PLAYER_X + speed * (arrival - t)
        records.append((t, d, {
            "name": name, "speed": fmt(-speed), "x": fmt(x_spawn), "y": fmt(top),
            "minRand": "0", "maxRand": "0", "length": fmt(length), "script": "", "params": params,
            "flipX": "1" if flip else "0", "time": fmt(t)}))
    records.sort(key=lambda r: (r[0], r[1]))
    return {str(i): rec for i, (_, _, rec) in enumerate(records)}


def compile_source(text, start=0.0):
    """Source text -> the level file's dictionary. Raises SourceError(line, reason)."""
    settings = {}
    lists = {}
    course = Course()
    current = None
    for number_, raw in enumerate(text.splitlines(), start=1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        fields = line.split()
        try:
            word = fields[0]
            if word == "title":
                continue
            if word == "speed":
                if course.items:
                    raise SourceError("the speed is set once, before the first object of a course")
                course.speed = number(fields[1])
                if course.speed <= 0:
                    raise SourceError("speed must be above 0 (objects scroll to the left)")
            elif word == "mark":
                if course.platform is None:
                    raise SourceError("'mark' needs a platform before it")
                course.marks[fields[1]] = course.platform
            elif word == "back":
                if fields[1] not in course.marks:
                    raise SourceError("no platform marked '%s'" % fields[1])
                course.platform = course.marks[fields[1]]
            elif word == "dark":
                settings["Dark"] = ["B,E"]
            elif word == "list":
                # A challenge list: a course of its own on the rainbow ground (top at -1.5 m).
                current = fields[1]
                if current in lists:
                    raise SourceError("list %s given twice" % current)
                course = Course(ground_top=-1.5)
                lists[current] = course
            elif re.match(r"^[-+>0-9.]", word):
                place(course, fields)
            else:
                raise SourceError("unknown word '%s'" % word)
        except SourceError as e:
            raise SourceError("line %d: %s" % (number_, e))
        except IndexError:
            raise SourceError("line %d: '%s' needs a value" % (number_, fields[0]))
    if lists:
        keys = sorted(lists, key=int)
        if keys != [str(i) for i in range(len(keys))]:
            raise SourceError("lists must be numbered 0..%d" % (len(keys) - 1))
        for k in keys:
            if not lists[k].items:
                raise SourceError("list %s is empty" % k)
        level = {"gameobjects": {k: script_of(lists[k]) for k in keys}}
    else:
        if not course.items:
            raise SourceError("no objects")
        level = {"gameobjects": script_of(course, start)}
    if settings:
        level["settings"] = settings
    return level


def compile_dir(source_dir, root):
    failures = 0
    for name in sorted(os.listdir(source_dir)):
        if not name.endswith(".lvl"):
            continue
        path = os.path.join(source_dir, name)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        try:
            level = compile_source(text)
        except SourceError as e:
            print("[levels] %s: %s" % (path, e), file=sys.stderr)
            failures += 1
            continue
        out = os.path.join(root, "levels", name[:-4] + ".plist")
        os.makedirs(os.path.dirname(out), exist_ok=True)
        with open(out, "wb") as f:
            plistlib.dump(level, f, sort_keys=True)
    return failures


def compile_file(source, out, start=0.0):
    with open(source, encoding="utf-8") as f:
        text = f.read()
    try:
        level = compile_source(text, start)
    except SourceError as e:
        print("[levels] %s: %s" % (source, e), file=sys.stderr)
        return 1
    with open(out, "wb") as f:
        plistlib.dump(level, f, sort_keys=True)
    return 0


def main(argv):
    if len(argv) == 4 and argv[1] == "--file":
        return compile_file(argv[2], argv[3])
    if len(argv) == 6 and argv[1] == "--file" and argv[4] == "--start":
        try:
            start = float(argv[5])
        except ValueError:
            start = -1.0
        if not start >= 0:
            print("[levels] --start needs seconds, not '%s'" % argv[5], file=sys.stderr)
            return 2
        return compile_file(argv[2], argv[3], start)
    repo = os.path.join(HERE, "..", "..")
    source_dir = argv[1] if len(argv) > 1 else os.path.join(repo, "assets-src", "levels")
    root = argv[2] if len(argv) > 2 else os.path.join(repo, "assets")
    return 1 if compile_dir(source_dir, root) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
