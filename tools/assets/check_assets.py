#!/usr/bin/python3
"""Checks the game's resource folder against assets/manifest.json.

Usage: check_assets.py <resource root> [--verbose]

Runs with Debian's /usr/bin/python3 and the standard library only, so the test
suite needs no art tool. It reports every problem it finds (one line each) and
exits 1 if there was any. What it checks:

- every picture, sheet, sound and data file of the manifest exists (the staged
  font is only reported when it is absent from the system too);
- every sheet plist is format 2 of the common packer format and holds every frame
  the manifest promises, each frame inside the texture;
- every sheet picture, and every picture the engine loads, is an 8-bit RGBA PNG;
  sheet pictures are power-of-two sized, at most 2048 on a side;
- each localization file has every key, picture keys name existing pictures, the
  "ITEMDESC" format has exactly one number placeholder, the sheet keys name the
  language's title and trophy sheets;
- the object catalogue, the trophy board and the level files are in the formats
  the game reads, every level names only catalogued objects, and an ordinary
  level's batched objects take their frames from the sheets loaded for its stage;
- the levels offer enough suns and hearts for the sun and heart trophies;
- every sheet, picture and sound has the size and SHA-256 the manifest records
  (file_records.py), so a cut or damaged copy fails.
"""
import json
import os
import plistlib
import re
import struct
import sys

import file_records
# The object types' facts (which are platforms, which hurt, which sit in the common node and so
# draw from the common sheet) are the game's own table, written out for the tools.
from object_kinds import BLOCK_TYPES, COMMON_TYPES, HURT_TYPES, KINDS, PEDAL_TYPES

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
MAX_SHEET_SIDE = 2048
FRAME_KEYS = ("frame", "offset", "rotated", "sourceSize", "sourceColorRect")
META_KEYS = ("format", "textureFileName", "size")

LEVEL_RECORD_KEYS = ("time", "name", "speed", "x", "y", "minRand", "maxRand", "length", "flipX")
NUMBER = r"\s*-?\d+(?:\.\d*)?(?:[eE][-+]?\d+)?\s*"
POINT_RE = re.compile(r"^\{(%s),(%s)\}$" % (NUMBER, NUMBER))
RECT_RE = re.compile(r"^\{\{(%s),(%s)\},\{(%s),(%s)\}\}$" % (NUMBER, NUMBER, NUMBER, NUMBER))


class Report:
    def __init__(self, verbose):
        self.problems = []
        self.verbose = verbose

    def fail(self, message):
        self.problems.append(message)
        print("FAIL " + message)

    def note(self, message):
        if self.verbose:
            print("ok   " + message)


def parse_point(text):
    m = POINT_RE.match(str(text).replace(" ", ""))
    return (float(m.group(1)), float(m.group(2))) if m else None


def parse_rect(text):
    m = RECT_RE.match(str(text).replace(" ", ""))
    return tuple(float(m.group(i)) for i in range(1, 5)) if m else None


def png_header(path):
    """(width, height, bit depth, colour type) of a PNG, or None if it is not one."""
    try:
        with open(path, "rb") as f:
            head = f.read(33)
    except OSError:
        return None
    if len(head) < 33 or head[:8] != PNG_SIGNATURE or head[12:16] != b"IHDR":
        return None
    width, height, depth, colour = struct.unpack(">IIBB", head[16:26])
    return width, height, depth, colour


def is_power_of_two(n):
    return n > 0 and (n & (n - 1)) == 0


def load_plist(path, report):
    try:
        with open(path, "rb") as f:
            return plistlib.load(f)
    except (OSError, plistlib.InvalidFileException, ValueError) as e:
        report.fail("%s: cannot be read as a property list (%s)" % (path, e))
        return None


def check_rgba_png(root, name, report):
    header = png_header(os.path.join(root, name))
    if header is None:
        report.fail("%s: missing or not a PNG" % name)
        return None
    width, height, depth, colour = header
    if depth != 8 or colour != 6:
        report.fail("%s: must be 8-bit RGBA (bit depth %d, colour type %d)" % (name, depth, colour))
    return width, height


def check_sheet(root, sheet_name, sheet, report):
    """Checks one sheet; returns the set of frame names its plist holds."""
    png, plist_name = sheet["png"], sheet["plist"]
    size = check_rgba_png(root, png, report)
    if size:
        w, h = size
        if not (is_power_of_two(w) and is_power_of_two(h)) or max(w, h) > MAX_SHEET_SIDE:
            report.fail("%s: sheet picture is %dx%d, must be power-of-two sides of at most %d"
                        % (png, w, h, MAX_SHEET_SIDE))
    path = os.path.join(root, plist_name)
    if not os.path.isfile(path):
        report.fail("%s: missing sheet plist of %s" % (plist_name, sheet_name))
        return set()
    data = load_plist(path, report)
    if not isinstance(data, dict):
        return set()
    frames, meta = data.get("frames"), data.get("metadata")
    if not isinstance(frames, dict) or not isinstance(meta, dict):
        report.fail("%s: needs a 'frames' dictionary and a 'metadata' dictionary" % plist_name)
        return set()
    for key in META_KEYS:
        if key not in meta:
            report.fail("%s: metadata lacks '%s'" % (plist_name, key))
    if str(meta.get("format")) != "2":
        report.fail("%s: metadata format is %r, must be 2" % (plist_name, meta.get("format")))
    if meta.get("textureFileName") != png:
        report.fail("%s: textureFileName is %r, expected %r" % (plist_name, meta.get("textureFileName"), png))
    meta_size = parse_point(meta.get("size", ""))
    if size and meta_size and (int(meta_size[0]), int(meta_size[1])) != size:
        report.fail("%s: metadata size %s differs from the picture's %dx%d" % (plist_name, meta.get("size"), *size))
    for fname, fr in frames.items():
        if not isinstance(fr, dict):
            report.fail("%s: frame %s is not a dictionary" % (plist_name, fname))
            continue
        missing = [k for k in FRAME_KEYS if k not in fr]
        if missing:
            report.fail("%s: frame %s lacks %s" % (plist_name, fname, ", ".join(missing)))
            continue
        rect = parse_rect(fr["frame"])
        color_rect = parse_rect(fr["sourceColorRect"])
        if rect is None or color_rect is None or parse_point(fr["offset"]) is None \
                or parse_point(fr["sourceSize"]) is None or not isinstance(fr["rotated"], bool):
            report.fail("%s: frame %s has a malformed value" % (plist_name, fname))
            continue
        x, y, w, h = rect
        if fr["rotated"]:
            w, h = h, w
        if size and (x < 0 or y < 0 or x + w > size[0] or y + h > size[1]):
            report.fail("%s: frame %s lies outside the %dx%d picture" % (plist_name, fname, *size))
    names = set(frames)
    for promised in sheet["frames"]:
        if promised not in names:
            report.fail("%s: sheet %s does not hold the frame %s" % (plist_name, sheet_name, promised))
    report.note("sheet %s: %d frames" % (sheet_name, len(names)))
    return names


def frame_size(root, sheet, frame_name):
    """(width, height) of a frame as the sprite shows it, or None."""
    path = os.path.join(root, sheet["plist"])
    try:
        with open(path, "rb") as f:
            fr = plistlib.load(f)["frames"][frame_name]
        return parse_point(fr["sourceSize"])
    except (OSError, KeyError, TypeError, ValueError, plistlib.InvalidFileException):
        return None


def check_localization(root, manifest, report):
    loc = manifest["localization"]
    sheets = manifest["sheets"]
    for lang, fname in loc["files"].items():
        path = os.path.join(root, fname)
        if not os.path.isfile(path):
            report.fail("%s: missing localization file" % fname)
            continue
        texts = load_plist(path, report)
        if not isinstance(texts, dict):
            continue
        for key in loc["textKeys"] + loc["pictureKeys"] + list(loc["formatPictureKeys"]) + list(loc["sheetKeys"]):
            value = texts.get(key)
            if not isinstance(value, str) or not value.strip():
                report.fail("%s: key %s is missing or empty" % (fname, key))
        for key in loc["pictureKeys"]:
            value = texts.get(key)
            if isinstance(value, str) and value:
                check_rgba_png(root, value, report)
        for key, numbers in loc["formatPictureKeys"].items():
            value = texts.get(key)
            if not isinstance(value, str):
                continue
            if len(re.findall(r"%", value)) != 1 or "%d" not in value:
                report.fail("%s: %s must hold exactly one %%d placeholder, is %r" % (fname, key, value))
                continue
            for n in numbers:
                name = value.replace("%d", str(n))
                if len(name) >= 50:
                    report.fail("%s: %s gives %r, 50 characters or more" % (fname, key, name))
                check_rgba_png(root, name, report)
        for key, ref in loc["sheetKeys"].items():
            sheet = sheets.get(ref["sheet"] % lang)
            if sheet is None:
                report.fail("manifest: no sheet %s for key %s" % (ref["sheet"] % lang, key))
                continue
            if texts.get(key) != sheet[ref["part"]]:
                report.fail("%s: %s is %r, expected %r" % (fname, key, texts.get(key), sheet[ref["part"]]))
        report.note("localization %s" % fname)


def as_int(value):
    try:
        return int(str(value).strip())
    except ValueError:
        return None


def check_catalogue(root, manifest, sheet_frames, report):
    """Checks gameobjects.plist; returns its entries (name -> dict) or {}."""
    cat = manifest["catalogue"]
    path = os.path.join(root, cat["file"])
    if not os.path.isfile(path):
        report.fail("%s: missing object catalogue" % cat["file"])
        return {}
    data = load_plist(path, report)
    entries = data.get("GameObjects") if isinstance(data, dict) else None
    if not isinstance(entries, dict) or not entries:
        report.fail("%s: needs a non-empty 'GameObjects' dictionary" % cat["file"])
        return {}
    stage_names = sorted(n for n in manifest["sheets"] if re.fullmatch(r"Stage\dSheet", n))
    ppm = manifest["pointsPerMetre"]
    for name, e in entries.items():
        where = "%s: %s" % (cat["file"], name)
        t = as_int(e.get("type", ""))
        if t not in KINDS:
            report.fail("%s has no type 0-%d" % (where, max(KINDS)))
            continue
        frames = e.get("frames")
        if not isinstance(frames, list) or not frames:
            report.fail("%s has no frames" % where)
            continue
        size = parse_point(e.get("size", ""))
        if size is None:
            report.fail("%s has no size {w,h}" % where)
        if name == cat["ground"]["name"]:
            header = png_header(os.path.join(root, cat["ground"]["picture"]))
            if header and size:
                _check_size(where, size, (header[0] * len(frames), header[1]), ppm, report)
            continue
        if t in COMMON_TYPES:
            homes = [cat["commonSheet"]]
        else:
            homes = [s for s in stage_names if all(f in sheet_frames.get(s, ()) for f in frames)]
        for f in frames:
            if not any(f in sheet_frames.get(s, ()) for s in homes):
                report.fail("%s: frame %s is not in %s" % (where, f, " or ".join(homes) or "any one stage sheet"))
        if homes and size:
            fs = frame_size(root, manifest["sheets"][homes[0]], frames[0])
            if fs:
                count = len(frames) if t in PEDAL_TYPES else 1
                _check_size(where, size, (fs[0] * count, fs[1]), ppm, report)
        if t in BLOCK_TYPES:
            for key in ("nomal",) + (("hurt",) if t in HURT_TYPES else ()):
                idx = e.get(key)
                if not isinstance(idx, list) or not idx:
                    report.fail("%s lacks '%s'" % (where, key))
                    continue
                for i in idx:
                    n = as_int(i)
                    if n is None or not 0 <= n < len(frames):
                        report.fail("%s: '%s' index %r outside frames" % (where, key, i))
        e["_homes"] = homes
    report.note("catalogue: %d entries" % len(entries))
    return entries


def _check_size(where, size, pixels, ppm, report):
    want = (pixels[0] / ppm, pixels[1] / ppm)
    if abs(size[0] - want[0]) > 0.01 or abs(size[1] - want[1]) > 0.01:
        report.fail("%s: size {%g,%g} m does not match its picture (%g x %g points = {%.4f,%.4f} m)"
                    % (where, size[0], size[1], pixels[0], pixels[1], want[0], want[1]))


def check_level_script(where, script, entries, stage, report):
    if not isinstance(script, dict) or not script:
        report.fail("%s: empty level script" % where)
        return set()
    keys = sorted(script, key=lambda k: as_int(k) if as_int(k) is not None else -1)
    if keys != [str(i) for i in range(len(script))]:
        report.fail("%s: records must be keyed 0..%d" % (where, len(script) - 1))
        return set()
    last_time, types = -1e9, set()
    for k in keys:
        rec = script[k]
        missing = [key for key in LEVEL_RECORD_KEYS if key not in rec]
        if missing:
            report.fail("%s record %s lacks %s" % (where, k, ", ".join(missing)))
            continue
        try:
            t = float(rec["time"])
            for key in ("speed", "x", "y", "minRand", "maxRand", "length"):
                float(rec[key])
        except (TypeError, ValueError):
            report.fail("%s record %s has a non-numeric value" % (where, k))
            continue
        if t < last_time:
            report.fail("%s record %s: time %g before the previous record's %g" % (where, k, t, last_time))
        last_time = t
        name = rec["name"]
        if name == "Dark":
            continue
        e = entries.get(name)
        if e is None:
            report.fail("%s record %s: %s is not in the catalogue" % (where, k, name))
            continue
        typ = as_int(e.get("type"))
        types.add(typ)
        if stage is not None and typ not in COMMON_TYPES and name != "GroundRainbow":
            if "Stage%dSheet" % stage not in e.get("_homes", []):
                report.fail("%s record %s: %s has no frames in Stage%dSheet" % (where, k, name, stage))
        if typ == 10 and str(rec.get("params", "")).strip():
            if len(str(rec["params"]).split(",")) != 3:
                report.fail("%s record %s: a moving hazard's params need three numbers" % (where, k))
    return types


def count_type(script, entries, object_type):
    """How many records of a level script make an object of the given type."""
    return sum(1 for rec in script.values() if isinstance(rec, dict)
               and as_int(entries.get(rec.get("name"), {}).get("type")) == object_type)


def check_levels(root, manifest, entries, report):
    lv = manifest["levels"]
    trophies = manifest["trophies"]
    all_types = set()
    hearts = {}
    for name in lv["all"]:
        path = os.path.join(root, name)
        required = name in lv["required"]
        if not os.path.isfile(path):
            if required:
                report.fail("%s: missing level file" % name)
            continue
        data = load_plist(path, report)
        if not isinstance(data, dict) or not isinstance(data.get("gameobjects"), dict):
            report.fail("%s: needs a 'gameobjects' dictionary" % name)
            continue
        settings = data.get("settings")
        if settings is not None and not isinstance(settings, dict):
            report.fail("%s: 'settings' must be a dictionary" % name)
        if name == lv["challenge"]:
            lists = data["gameobjects"]
            if len(lists) < lv["challengeMinLists"]:
                report.fail("%s: needs at least %d lists" % (name, lv["challengeMinLists"]))
            for key, script in lists.items():
                all_types |= check_level_script("%s list %s" % (name, key), script, entries, None, report)
        else:
            stage = int(re.search(r"Level(\d)_", name).group(1))
            all_types |= check_level_script(name, data["gameobjects"], entries, stage, report)
            suns = count_type(data["gameobjects"], entries, 2)
            if suns < trophies["sunsPerLevel"]:
                report.fail("%s: offers %d suns, the sun trophies need %d" % (name, suns, trophies["sunsPerLevel"]))
            hearts[stage] = hearts.get(stage, 0) + count_type(data["gameobjects"], entries, 3)
    missing = set(KINDS) - all_types
    if missing:
        report.fail("levels: no level uses the object types %s" % sorted(missing))
    # A stage's heart trophy adds up the hearts of its eight levels, so the levels
    # must offer at least that many or the trophy can never be earned.
    for stage, need in enumerate(trophies["heartsPerStage"], start=1):
        if hearts.get(stage, 0) < need:
            report.fail("levels: stage %d offers %d hearts, its heart trophy needs %d"
                        % (stage, hearts.get(stage, 0), need))
    report.note("levels: object types used %s" % sorted(all_types))


def check_trophies(root, manifest, report):
    tr = manifest["trophies"]
    path = os.path.join(root, tr["file"])
    if not os.path.isfile(path):
        report.fail("%s: missing trophy board" % tr["file"])
        return
    data = load_plist(path, report)
    places = data.get("thophys") if isinstance(data, dict) else None
    if not isinstance(places, list) or len(places) != tr["count"]:
        report.fail("%s: 'thophys' must list %d places" % (tr["file"], tr["count"]))
        return
    for i, p in enumerate(places):
        pt = parse_point(p) if isinstance(p, str) else None
        if pt is None or not (0 <= pt[0] <= 480 and 0 <= pt[1] <= 320):
            report.fail("%s: place %d (%r) is not a point on the 480x320 board" % (tr["file"], i, p))


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    root = argv[1]
    report = Report("--verbose" in argv)
    with open(os.path.join(root, "manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)

    sheet_frames = {name: check_sheet(root, name, s, report) for name, s in manifest["sheets"].items()}
    for pic in manifest["pictures"]:
        if pic["load"] == "file":
            check_rgba_png(root, pic["name"], report)
        sheets = []
        if pic["load"] == "frame":
            sheets = [pic["sheet"] % lang for lang in manifest["localization"]["files"]] \
                if pic.get("localizedSheet") else [pic["sheet"]]
        if pic.get("alsoFrameIn"):
            sheets.append(pic["alsoFrameIn"])
        for s in sheets:
            if s not in manifest["sheets"]:
                report.fail("manifest: %s names the unknown sheet %s" % (pic["name"], s))
            elif pic["name"] not in manifest["sheets"][s]["frames"]:
                report.fail("manifest: %s is not among the frames sheet %s promises" % (pic["name"], s))
    for name in manifest["sounds"] + manifest["data"]:
        if not os.path.isfile(os.path.join(root, name)):
            report.fail("%s: missing" % name)
    for font in manifest["fonts"]:
        here = os.path.isfile(os.path.join(root, font["name"]))
        if not here and not (font.get("staged") and os.path.isfile(font["stagedFrom"])):
            report.fail("%s: missing, and its staging source %s is absent" % (font["name"], font.get("stagedFrom")))
    check_localization(root, manifest, report)
    entries = check_catalogue(root, manifest, sheet_frames, report)
    check_levels(root, manifest, entries, report)
    check_trophies(root, manifest, report)
    file_records.verify(root, manifest, report)

    if report.problems:
        print("%d problem(s) in %s" % (len(report.problems), root))
        return 1
    print("assets ok: %d sheets, %d pictures, %d sounds" % (len(manifest["sheets"]), len(manifest["pictures"]),
                                                           len(manifest["sounds"])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
