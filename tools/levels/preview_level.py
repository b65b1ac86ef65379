#!/usr/bin/python3
"""Draws a whole level's course as one PNG map, with the bot's winning path on it.

Usage: preview_level.py LEVEL OUT.png [--path PATH.json] [--assets DIR]

LEVEL is a level index 0-31. PATH.json is what `zb_level_bot --paths DIR` writes (the touches
and the player's height in every frame of the winning run on the real game). The course is cut
into rows of 50 metres, stacked top to bottom; every object is drawn with its own picture at its
course position (where it passes the player), platforms with all their tiles. The path is the
player's feet, a dot marks each touch.

Debian's /usr/bin/python3 with python3-pil.
"""
import json
import os
import plistlib
import re
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "assets"))
from object_kinds import PEDAL_TYPES  # noqa: E402
PX = 24                 # pixels per metre on the map
ROW_METRES = 50
TOP, BOTTOM = 3.2, -3.8  # metres above / below the screen's middle shown in each row
PLAYER_X = -2.0


def parse_pair(text):
    return [float(v) for v in re.findall(r"-?[\d.]+", text)]


class Sheets:
    """Frames of the stage and common sheets, cut out of their pictures."""

    def __init__(self, root, names):
        self.frames = {}
        for name in names:
            plist = os.path.join(root, name + ".plist")
            if not os.path.isfile(plist):
                continue
            data = plistlib.load(open(plist, "rb"))
            picture = Image.open(os.path.join(root, data["metadata"]["textureFileName"])).convert("RGBA")
            for frame, info in data["frames"].items():
                x, y, w, h = parse_pair(info["frame"])
                box = (int(x), int(y), int(x + (h if info.get("rotated") else w)),
                       int(y + (w if info.get("rotated") else h)))
                img = picture.crop(box)
                if info.get("rotated"):
                    img = img.rotate(90, expand=True)
                self.frames[frame] = img

    def get(self, name, scale):
        img = self.frames.get(name)
        if img is None:
            return None
        w, h = max(1, round(img.width * scale)), max(1, round(img.height * scale))
        return img.resize((w, h), Image.BILINEAR)


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    level, out = int(argv[1]), argv[2]
    path_file = None
    root = os.path.join(HERE, "..", "..", "assets")
    args = argv[3:]
    while args:
        if args[0] == "--path" and len(args) > 1:
            path_file, args = args[1], args[2:]
        elif args[0] == "--assets" and len(args) > 1:
            root, args = args[1], args[2:]
        else:
            print("preview: unknown argument %s" % args[0], file=sys.stderr)
            return 2
    stage, number = level // 8 + 1, level % 8 + 1
    level_path = os.path.join(root, "levels", "Level%d_%02d.plist" % (stage, number))
    try:
        data = plistlib.load(open(level_path, "rb"))
        catalogue = plistlib.load(open(os.path.join(root, "gameobjects.plist"), "rb"))["GameObjects"]
    except (OSError, plistlib.InvalidFileException, KeyError) as e:
        print("[preview] %s: cannot be read (%s)" % (level_path, e), file=sys.stderr)
        return 1
    script = data["gameobjects"]
    records = [script[str(i)] for i in range(len(script))]
    speeds = [abs(float(r["speed"])) for r in records if float(r["speed"]) != 0]
    level_speed = max(set(speeds), key=speeds.count) if speeds else 3.0
    sheets = Sheets(root, ["Stage%dSheet" % stage, "CommonSheet"])
    scale = PX / 53.0

    # Course position of each object: where its left edge passes the player's column.
    placed = []
    for r in records:
        entry = catalogue.get(r["name"])
        if entry is None:
            continue
        speed = abs(float(r["speed"])) or level_speed
        arrival = float(r["time"]) + (float(r["x"]) - PLAYER_X) / speed
        d = arrival * level_speed
        placed.append((d, float(r["y"]), r, entry))
    def extent(p):
        d, _, r, entry = p
        w = parse_pair(entry.get("size", "{0,0}"))[0]
        return d + max(w, float(r["length"]))
    course_end = max((extent(p) for p in placed), default=0) + 1
    rows = max(1, int(-(-course_end // ROW_METRES)))
    row_h = int((TOP - BOTTOM) * PX)
    width = ROW_METRES * PX
    dark = "Dark" in data.get("settings", {})
    sky = (38, 40, 70) if dark else (196, 226, 250)
    image = Image.new("RGBA", (width, rows * row_h), sky + (255,))
    draw = ImageDraw.Draw(image)

    def to_px(d, y):
        row = int(d // ROW_METRES)
        return (d - row * ROW_METRES) * PX, row * row_h + (TOP - y) * PX

    for row in range(rows):
        y0 = row * row_h
        draw.line([(0, y0), (width, y0)], fill=(90, 90, 120, 255))
        draw.text((4, y0 + 2), "%d m" % (row * ROW_METRES), fill=(40, 40, 40, 255) if not dark else (220, 220, 220, 255))
        _, death_y = to_px(row * ROW_METRES, -3.77)
        draw.line([(0, death_y), (width, death_y)], fill=(200, 60, 60, 255))

    for d, top, r, entry in sorted(placed, key=lambda p: int(p[3]["type"]) in PEDAL_TYPES, reverse=True):
        t = int(entry["type"])
        frames = entry.get("frames", [])
        w_m, h_m = parse_pair(entry.get("size", "{0,0}"))[:2] or (0, 0)
        length = float(r["length"])
        tiles = 1
        if t in PEDAL_TYPES:
            tiles = max(1, int(length / w_m)) if length >= w_m else 1
        for i in range(tiles):
            for j, frame in enumerate(frames if t in PEDAL_TYPES else frames[:1]):
                img = sheets.get(frame, scale)
                if img is None:
                    continue
                x_m = d + i * w_m + j * (w_m / max(1, len(frames)))
                px, py = to_px(x_m, top)
                image.alpha_composite(img, (int(px), int(py)))
        if t in (13, 14):
            px, py = to_px(d, top)
            draw.text((px, py - 12), "TRUE" if t == 13 else "HAPPY", fill=(255, 255, 255, 255))

    if path_file:
        run = json.load(open(path_file))
        points = []
        for n, y in enumerate(run["path"]):
            d = (n + 1) / 60.0 * level_speed + 0.3
            points.append((d, (y - 160) / 53.0))
        last_row, segment = None, []
        for d, y in points:
            row = int(d // ROW_METRES)
            if row != last_row and segment:
                draw.line(segment, fill=(230, 40, 140, 255), width=2)
                segment = []
            segment.append(to_px(d, y))
            last_row = row
        if segment:
            draw.line(segment, fill=(230, 40, 140, 255), width=2)
        for t in run.get("touches", []):
            n = int(round(t * 60))
            if 0 <= n - 1 < len(points):
                d, y = points[n - 1]
                px, py = to_px(d, y)
                draw.ellipse([px - 3, py - 3, px + 3, py + 3], fill=(255, 210, 0, 255), outline=(0, 0, 0, 255))
    image.convert("RGB").save(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
