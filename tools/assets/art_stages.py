"""The four stages: level objects, scrolling backgrounds and the start pictures.

1 meadow, 2 forest with leaf platforms, 3 town in the sky with paper-plane
platforms, 4 night sky with flying saucers. Backgrounds are panoramas of three
480 x 320 tiles that wrap (tile 3 joins tile 1); scenery is placed modulo the
panorama width so the seam never shows.
"""
import math
import random

from objects import OBJECTS
from svgkit import (svg, rect, circle, ellipse, path, poly, group, text, star, tovik, vgrad, rgrad,
                    INK, GOLD, GOLD_DARK, RED, RED_DARK, GREEN, GREEN_DARK, WOOD, WOOD_DARK, BLUE, BLUE_DARK)

PANORAMA = 1440
THEMES = {
    1: dict(sky=("#8fd8ff", "#e8fbff"), far="#b6e88a", far_dark="#8fcc6a", near="#7ed957", near_dark="#4aa83a",
            top="#7ed957", top_dark="#3c8f2e", body="#c98a4b", body_dark="#7a4a22"),
    2: dict(sky=("#a8dcb0", "#eef8d8"), far="#6fbf7a", far_dark="#4f9a5c", near="#3f8f4f", near_dark="#2a6a38",
            top="#8ccf5a", top_dark="#4a8a2a", body="#a8713f", body_dark="#5e3a1a"),
    3: dict(sky=("#ffc8a8", "#fff1dc"), far="#ffffff", far_dark="#f1d8d0", near="#ffe3cf", near_dark="#d9a88a",
            top="#e8685a", top_dark="#9a3a30", body="#f3e0c4", body_dark="#a8865c"),
    4: dict(sky=("#151a45", "#3b3f8f"), far="#2a2f6a", far_dark="#1e2255", near="#24285c", near_dark="#141842",
            top="#b8b8d8", top_dark="#6a6a9a", body="#8a8ab0", body_dark="#4a4a72"),
}


def size_of(name):
    for o in OBJECTS.values():
        if name in o[2]:
            return o[3]
    raise KeyError(name)


def ground_tile(stage):
    t = THEMES[stage]
    w, h = 53, 36
    b = rect(1, 3, w - 2, h - 4, 7, t["body"], t["body_dark"], 2)
    b += rect(5, 14, w - 10, h - 18, 5, "#ffffff", opacity=0.08)
    if stage == 1:
        b += circle(14, 24, 2.5, t["body_dark"], opacity=0.4) + circle(36, 28, 2, t["body_dark"], opacity=0.4)
        b += path("M 1 12 Q 1 2 10 2 L 43 2 Q 52 2 52 12 L 52 13 Q 46 17 40 13 Q 33 18 26 13 Q 19 18 12 13 Q 6 17 1 13 Z",
                  t["top"], t["top_dark"], 2)
    elif stage == 2:
        b += ellipse(26, 22, 14, 7, "none", t["body_dark"], 1.5, opacity=0.6)
        b += ellipse(26, 22, 6, 3, "none", t["body_dark"], 1.5, opacity=0.6)
        b += path("M 1 11 Q 1 2 10 2 L 43 2 Q 52 2 52 11 Q 40 15 26 12 Q 12 15 1 11 Z", t["top"], t["top_dark"], 2)
    elif stage == 3:
        for k in range(3):
            b += path("M %g 14 Q %g 24 %g 14" % (3 + k * 16, 11 + k * 16, 19 + k * 16), "#e8685a", "#9a3a30", 1.5)
        b += rect(1, 2, w - 2, 11, 5, t["top"], t["top_dark"], 2)
        b += rect(24, 21, 9, 10, 2, "#8fd0ff", "#6a5038", 1.5)
    else:
        b += circle(15, 22, 4, t["body_dark"], opacity=0.5) + circle(38, 27, 3, t["body_dark"], opacity=0.5)
        b += path("M 1 11 Q 1 2 10 2 L 43 2 Q 52 2 52 11 Q 40 14 26 11 Q 12 14 1 11 Z", t["top"], t["top_dark"], 2)
        b += star(40, 7, 2.5, "#fff8c0", None, 0)
    b += rect(6, 4, w - 12, 3, 1.5, "#ffffff", opacity=0.35)
    return svg(w, h, b)


def spiky(w, h, i, fill, dark, face=True, hurt=False):
    cx, cy, r = w / 2, h / 2 + 3, min(w, h) / 2 - 5
    pts = []
    n = 10
    rot = 9 if i == 2 else 0
    for k in range(n * 2):
        rr = r + 5 if k % 2 == 0 else r
        a = math.radians(rot + k * 180 / n)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    b = poly(pts, fill, dark, 1.5) + circle(cx, cy, r - 1, fill)
    if face:
        if hurt:
            b += path("M %g %g L %g %g M %g %g L %g %g" % (cx - 6, cy - 4, cx - 2, cy - 1, cx + 6, cy - 4, cx + 2, cy - 1),
                      stroke=INK, sw=1.6)
            b += ellipse(cx, cy + 4, 3, 2.4, "#d9534f", INK, 1)
        else:
            b += circle(cx - 4, cy - 1, 1.8, INK) + circle(cx + 4, cy - 1, 1.8, INK)
            b += path("M %g %g Q %g %g %g %g" % (cx - 3, cy + 4, cx, cy + 2, cx + 3, cy + 4), stroke=INK, sw=1.3)
    return b


def flyer(w, h, i, body, dark, wing, kind):
    cx, cy = w / 2, h / 2 + 2
    up = (i == 2)
    b = ""
    wy = cy - (9 if up else 2)
    if kind == "bat":
        b += path("M %g %g Q %g %g %g %g Q %g %g %g %g Z" % (cx - 4, cy, cx - 14, wy - 6, cx - 19, wy + 6, cx - 12, cy + 2, cx - 4, cy + 3),
                  wing, dark, 1.5)
        b += path("M %g %g Q %g %g %g %g Q %g %g %g %g Z" % (cx + 4, cy, cx + 14, wy - 6, cx + 19, wy + 6, cx + 12, cy + 2, cx + 4, cy + 3),
                  wing, dark, 1.5)
    else:
        b += ellipse(cx - 5, wy, 6, 4 if up else 3, wing, dark, 1.3, opacity=0.9)
        b += ellipse(cx + 3, wy - 1, 6, 4 if up else 3, wing, dark, 1.3, opacity=0.9)
    b += ellipse(cx, cy + 2, w * 0.3, h * 0.3, body, dark, 1.8)
    if kind == "bee":
        b += rect(cx - 3, cy - 5, 3, 13, 1, INK, opacity=0.8) + rect(cx + 3, cy - 5, 3, 13, 1, INK, opacity=0.8)
        b += poly([(cx + w * 0.3, cy + 2), (cx + w * 0.3 + 5, cy + 3), (cx + w * 0.3, cy + 5)], INK)
    if kind == "comet":
        b = ""
        for k in range(3):
            b += path("M %g %g L %g %g" % (cx - 4, cy - 4 + k * 5, cx + 18, cy - 8 + k * 6 + (2 if up else 0)),
                      stroke="#9fd8ff", sw=4 - k, opacity=0.7)
        b += circle(cx - 6, cy + 1, 9, "#ffd06a", "#c8742a", 1.8)
    fx = cx - w * 0.18
    if i == 3:
        b += path("M %g %g L %g %g M %g %g L %g %g" % (fx - 3, cy - 2, fx, cy, fx + 5, cy - 2, fx + 2, cy), stroke=INK, sw=1.5)
    else:
        b += circle(fx - 2, cy, 1.8, INK) + circle(fx + 3, cy, 1.8, INK)
    if kind == "bird":
        b += poly([(cx - w * 0.33, cy + 1), (cx - w * 0.45, cy + 3), (cx - w * 0.33, cy + 5)], "#ffb13d", "#c96d12", 1)
    return b


def springy(w, h, i, cap, cap_dark, stem, kind):
    squash = {1: 1.0, 2: 0.7, 3: 1.0}[i]
    ch = (h - 6) * squash
    b = ""
    if kind == "mushroom":
        b += rect(w / 2 - 14, h - 12, 28, 12, 5, stem, "#c8b898", 1.5)
        b += path("M 3 %g Q 3 %g %g %g Q %g %g %g %g Z" % (h - 8, h - 8 - ch * 2, w / 2, h - 8 - ch * 1.2, w - 3,
                                                         h - 8 - ch * 2, w - 3, h - 8), cap, cap_dark, 2)
        b = svg_clip_top(b, h)
        for k in range(4):
            b += circle(16 + k * 25, h - 12 - ch * 0.5 + (k % 2) * 3, 4, "#ffffff", opacity=0.85)
    elif kind == "awning":
        y0 = h - ch - 4
        b += rect(8, y0 + 6, 4, h - y0 - 6, 1, "#8a6a4a") + rect(w - 12, y0 + 6, 4, h - y0 - 6, 1, "#8a6a4a")
        for k in range(6):
            b += path("M %g %g L %g %g L %g %g Q %g %g %g %g Z" % (2 + k * 17, y0, 19 + k * 17, y0, 19 + k * 17, y0 + 10,
                                                                  10.5 + k * 17, y0 + 15, 2 + k * 17, y0 + 10),
                      cap if k % 2 == 0 else "#ffffff", cap_dark, 1.5)
    else:
        y0 = h - ch - 2
        b += rect(6, h - 8, w - 12, 7, 3, "#5a5a82", "#2a2a52", 1.5)
        for k in range(3):
            yy = y0 + 4 + k * (h - 10 - y0) / 3.0
            b += path("M 20 %g Q %g %g %g %g" % (yy, w / 2, yy + 3, w - 20, yy), stroke="#c0c0e0", sw=2)
        b += rect(3, y0, w - 6, 8, 4, cap, cap_dark, 2) + rect(10, y0 + 1.5, w - 20, 2, 1, "#ffffff", opacity=0.5)
    return b


def svg_clip_top(b, h):
    return b


def plank(w, h, fill, dark, kind):
    if kind == "plank":
        b = rect(1, 2, w - 2, h - 4, 4, fill, dark, 2)
        b += path("M 20 5 L 34 5 M 45 11 L 62 11", stroke=dark, sw=1.2, opacity=0.6)
        b += circle(6, h / 2, 1.5, dark) + circle(w - 6, h / 2, 1.5, dark)
    elif kind == "leaf":
        b = path("M 2 %g Q %g -4 %g %g Q %g %g 2 %g Z" % (h / 2, w / 2, w - 2, h / 2, w / 2, h + 6, h / 2), fill, dark, 2)
        b += path("M 6 %g L %g %g" % (h / 2, w - 8, h / 2), stroke=dark, sw=1.4)
        for k in range(4):
            x = 16 + k * (w - 30) / 3.0
            b += path("M %g %g L %g %g M %g %g L %g %g" % (x, h / 2, x + 7, 4, x, h / 2, x + 7, h - 4), stroke=dark, sw=1, opacity=0.7)
    elif kind == "cloud":
        b = ""
        for k, (x, r) in enumerate([(14, 10), (30, 12), (48, 12), (64, 10)]):
            b += circle(x, h - 11, r, fill, dark, 2)
        b += rect(6, h - 14, w - 12, 12, 6, fill)
        b += ellipse(w / 2, h - 7, w / 2 - 10, 4, "#ffffff", opacity=0.6)
    elif kind == "meteor":
        b = path("M 4 %g Q 2 4 20 3 L %g 2 Q %g 4 %g %g Q %g %g %g %g L 14 %g Q 4 %g 4 %g Z" % (
            h / 2, w - 16, w - 2, w - 3, h / 2, w - 2, h - 2, w - 18, h - 2, h - 2, h - 2, h / 2), fill, dark, 2)
        b += circle(22, 10, 3, dark, opacity=0.5) + circle(50, 14, 4, dark, opacity=0.5) + circle(64, 8, 2, dark, opacity=0.5)
    elif kind == "star":
        b = rect(2, 4, w - 4, h - 8, (h - 8) / 2, "#fff2a0", "#d8a82a", 2)
        for k in range(4):
            b += star(12 + k * 19, h / 2, 5, "#ffd23f", "#d8a82a", 1)
    return b


def floater(w, h, kind, night=False):
    if kind == "plane":
        body = "#ffffff" if not night else "#e0e6ff"
        b = poly([(2, 10), (w - 2, 4), (w * 0.4, h - 3)], body, "#7a8ab8", 1.6)
        b += poly([(w * 0.4, h - 3), (w - 2, 4), (w * 0.46, h - 8)], "#dfe6ff" if not night else "#b8c2ef", "#7a8ab8", 1.4)
        b += rect(8, 5, w - 20, 4, 2, "#ffffff", opacity=0.8)
        if night:
            b += star(w * 0.62, 10, 3, "#ffd23f", None, 0)
    elif kind == "kite":
        b = path("M 2 12 Q %g 0 %g 12 L %g %g L 2 %g Z" % (w / 2, w - 2, w - 6, h - 6, h - 6), "#ff9fbf", "#b5506e", 2)
        b += path("M 2 12 L %g 12" % (w - 2), stroke="#b5506e", sw=1.2)
        b += rect(6, h - 8, w - 12, 5, 2, "#ffffff", "#b5506e", 1.2)
    elif kind == "dandelion":
        b = ""
        for k in range(7):
            x = 8 + k * (w - 16) / 6.0
            b += circle(x, 10, 7, "#ffffff", "#c8c8b8", 1.3, opacity=0.95)
        b += rect(3, 12, w - 6, h - 14, (h - 14) / 2, "#8fd06a", GREEN_DARK, 2)
    elif kind == "bigleaf":
        b = path("M 2 %g Q %g -2 %g %g Q %g %g 2 %g Z" % (h / 2 + 2, w / 2, w - 2, h / 2 + 2, w / 2, h + 4, h / 2 + 2),
                 "#a8e06a", "#4a8a2a", 2)
        b += path("M 6 %g Q %g %g %g %g" % (h / 2 + 2, w / 2, h / 2, w - 8, h / 2 + 2), stroke="#4a8a2a", sw=1.5)
    elif kind == "saucer":
        b = ellipse(w / 2, 11, 16, 10, "#9fe8ff", "#3a8ab0", 1.8, opacity=0.9)
        b += tovik(w / 2, 12, 5.5, feet=False, arms=None, sprout=False, body="#9ee06a", outline="#3c8f2e")
        b += ellipse(w / 2, h - 10, w / 2 - 2, 8, "#c0c4dc", "#5a5e82", 2)
        for k in range(5):
            b += circle(14 + k * (w - 28) / 4.0, h - 9, 2.2, "#ffe14d" if k % 2 == 0 else "#ff8a7a")
    return b


def objects(out):
    for name, (t, stage, frames, (w, h), nomal, hurt) in OBJECTS.items():
        if stage == 0:
            continue
        sheet = "Stage%dSheet" % stage
        th = THEMES[stage]
        for idx, frame in enumerate(frames):
            i = idx + 1
            if t == 0:
                body = ground_tile(stage)
                out[(sheet, frame)] = body
                continue
            if t == 1:
                kinds = {1: ("#b07adf", "#5e3a8a"), 2: ("#a8713f", "#5e3a1a"), 3: ("#3a3a4a", "#15151f"),
                         4: ("#ff7aa8", "#a0305a")}
                fill, dark = kinds[stage]
                if stage == 3:
                    b = flyer(w, h, i, "#3a3a4a", "#15151f", "#5a5a6a", "bird") if False else ""
                    b = ellipse(w / 2, h / 2 + 3, 11, 9, fill, dark, 1.8)
                    b += poly([(w / 2 + 8, h / 2), (w - 1, h / 2 - (6 if i == 2 else 2)), (w / 2 + 9, h / 2 + 5)], fill, dark, 1.5)
                    b += circle(w / 2 - 7, h / 2 - 5, 6, fill, dark, 1.8)
                    b += poly([(w / 2 - 12, h / 2 - 5), (w / 2 - 18, h / 2 - 3), (w / 2 - 12, h / 2 - 1)], "#ffb13d", "#c96d12", 1)
                    b += circle(w / 2 - 8, h / 2 - 6, 1.6, "#ffffff") if i != 3 else \
                        path("M %g %g l 3 2" % (w / 2 - 10, h / 2 - 8), stroke="#ff5a5f", sw=1.6)
                    b += rect(w / 2 - 4, h - 4, 2, 4, 1, "#ffb13d") + rect(w / 2 + 2, h - 4, 2, 4, 1, "#ffb13d")
                    if i == 3:
                        b += star(w - 5, 5, 4, "#ff5a5f", None, 0)
                else:
                    b = spiky(w, h, i, fill, dark, hurt=(i == 3))
                out[(sheet, frame)] = svg(w, h, b)
                continue
            if t == 10:
                kind = {1: "bee", 2: "bat", 3: "bird", 4: "comet"}[stage]
                colours = {1: ("#ffd23f", "#8a5a00", "#e8f6ff"), 2: ("#6a5a8a", "#2a2040", "#8a7aaa"),
                           3: ("#c8c8d8", "#5a5a72", "#ffffff"), 4: ("#ffd06a", "#8a4a10", "#ffffff")}[stage]
                out[(sheet, frame)] = svg(w, h, flyer(w, h, i, colours[0], colours[1], colours[2], kind))
                continue
            if t == 5:
                kind, cap, dark, stem = {1: ("mushroom", "#ff6b6b", RED_DARK, "#fff3dc"),
                                         2: ("mushroom", "#ffb13d", "#a8580a", "#fff3dc"),
                                         3: ("awning", "#4fb3ff", BLUE_DARK, None),
                                         4: ("pad", "#a57cff", "#5b3db3", None)}[stage]
                out[(sheet, frame)] = svg(w, h, springy(w, h, i, cap, dark, stem, kind))
                continue
            if t == 7:
                if stage == 1 and name == "Flower":
                    sway = -2 if i == 2 else 2
                    b = path("M 12 30 Q %g 20 %g 12" % (12 + sway, 12 + sway), stroke=GREEN_DARK, sw=2)
                    b += ellipse(8, 22, 4, 2, GREEN, GREEN_DARK, 1)
                    for k in range(5):
                        a = math.radians(k * 72 + (10 if i == 2 else 0))
                        b += circle(12 + sway + 5 * math.cos(a), 10 + 5 * math.sin(a), 4, "#ff9fbf", "#c0507a", 1)
                    b += circle(12 + sway, 10, 3, "#ffe14d", "#c9a012", 1)
                elif name == "Sign":
                    b = rect(13, 14, 4, 20, 1, WOOD_DARK) + rect(2, 3, 26, 14, 3, WOOD, WOOD_DARK, 1.8)
                    b += path("M 8 10 L 20 10 M 16 6 L 20 10 L 16 14", stroke="#ffffff", sw=2)
                elif name == "Fern":
                    b = ""
                    for k, a in enumerate((-40, -15, 15, 40)):
                        b += group(path("M 18 32 Q 18 12 18 4", stroke="#2a7a3a", sw=2) +
                                   "".join(ellipse(18 + (3 if j % 2 else -3), 26 - j * 5, 4, 2, "#5fbf5a", "#2a7a3a", 0.8)
                                           for j in range(5)),
                                   "rotate(%g 18 32)" % (a + (4 if i == 2 else 0)))
                elif name == "Balloons":
                    b = ""
                    for k, (x, y, c) in enumerate([(9, 12, "#ff5a5f"), (21, 10, "#4fb3ff"), (15, 20, "#ffe14d")]):
                        dy = (1 if (k + i) % 2 else -1)
                        b += path("M %g %g Q %g %g 15 46" % (x, y + 8 + dy, x + 2, y + 20), stroke="#8a8a9a", sw=1)
                        b += ellipse(x, y + dy, 6, 8, c, INK, 1.2) + ellipse(x - 2, y - 3 + dy, 1.5, 2.5, "#ffffff", opacity=0.7)
                else:  # Planet
                    b = circle(20, 17, 10, "#ff9f6a", "#a8502a", 1.8)
                    b += ellipse(20, 17, 19, 5, "none", "#ffe14d", 2.2)
                    b += path("M 4 15 Q 20 24 36 15", stroke="#ff9f6a", sw=3)
                    b += star(35 if i == 1 else 5, 5, 3, "#fff8c0", None, 0)
                out[(sheet, frame)] = svg(w, h, b)
                continue
            if t == 8:
                kind, fill, dark = {1: ("plank", WOOD, WOOD_DARK), 2: ("leaf", "#e8b84a", "#9a6a1a"),
                                    3: ("cloud", "#ffffff", "#c8b8c8"), 4: ("meteor", "#8a7a9a", "#4a3a5a")}[stage]
                out[(sheet, frame)] = svg(w, h, plank(w, h, fill, dark, kind))
                continue
            if t == 9:
                kind = {1: "dandelion", 2: "bigleaf", 3: "kite", 4: None}[stage]
                b = plank(w, h, None, None, "star") if stage == 4 else floater(w, h, kind)
                out[(sheet, frame)] = svg(w, h, b)
                continue
            if t == 11:
                out[(sheet, frame)] = svg(w, h, floater(w, h, "plane", night=(stage == 4)))
                continue
            if t == 12:
                out[(sheet, frame)] = svg(w, h, floater(w, h, "saucer"))
                continue


def periodic(rng, count, width=PANORAMA):
    xs = [rng.uniform(0, width) for _ in range(count)]
    return xs


def wrap_copies(x, half_width):
    """Positions at which to draw an element centred on x so that it wraps."""
    out = [x]
    if x - half_width < 0:
        out.append(x + PANORAMA)
    if x + half_width > PANORAMA:
        out.append(x - PANORAMA)
    return out


def hills(rng, base, amp, fill, dark, count, width=PANORAMA):
    # a smooth periodic ridge made of sine terms with whole periods
    pts = []
    terms = [(rng.uniform(0.6, 1.0) * amp, k, rng.uniform(0, 6.28)) for k in (2, 3, 5)]
    for x in range(0, width + 1, 12):
        y = base - sum(a * math.sin(2 * math.pi * k * x / width + p) for a, k, p in terms) / 2
        pts.append((x, y))
    d = "M 0 330 " + " ".join("L %g %g" % p for p in pts) + " L %d 330 Z" % width
    return path(d, fill, dark, 2)


def cloud(x, y, s, fill="#ffffff", opacity=0.95):
    b = ""
    for dx, dy, r in ((-1.2, 0.2, 0.7), (-0.4, -0.3, 1.0), (0.6, -0.1, 0.85), (1.3, 0.3, 0.6)):
        b += circle(x + dx * s, y + dy * s, r * s, fill)
    b += rect(x - 1.6 * s, y, 3.2 * s, 0.9 * s, 0.45 * s, fill)
    return group(b, opacity=opacity)


def tree(x, base, s, trunk, leaf, leaf_dark):
    return (rect(x - 0.15 * s, base - 1.2 * s, 0.3 * s, 1.2 * s, 0.1 * s, trunk) +
            circle(x, base - 1.6 * s, 0.8 * s, leaf, leaf_dark, 2) +
            circle(x - 0.5 * s, base - 1.2 * s, 0.55 * s, leaf, leaf_dark, 2) +
            circle(x + 0.5 * s, base - 1.25 * s, 0.55 * s, leaf, leaf_dark, 2))


def house(x, base, s, wall, roof):
    return (rect(x - 0.5 * s, base - 0.9 * s, s, 0.9 * s, 0.08 * s, wall, "#a8865c", 1.5) +
            poly([(x - 0.65 * s, base - 0.85 * s), (x, base - 1.45 * s), (x + 0.65 * s, base - 0.85 * s)], roof, "#9a3a30", 1.5) +
            rect(x - 0.18 * s, base - 0.6 * s, 0.36 * s, 0.3 * s, 0.05 * s, "#8fd0ff", "#6a5038", 1))


def panorama_far(stage):
    t = THEMES[stage]
    rng = random.Random(stage * 7)
    gid, d = vgrad(*t["sky"])
    b = rect(0, 0, PANORAMA, 320, 0, "url(#%s)" % gid)
    if stage == 4:
        for _ in range(140):
            x, y = rng.uniform(0, PANORAMA), rng.uniform(0, 230)
            b += circle(x, y, rng.uniform(0.6, 1.8), "#ffffff", opacity=rng.uniform(0.4, 1.0))
        for _ in range(10):
            x, y = rng.uniform(20, PANORAMA - 20), rng.uniform(20, 180)
            b += star(x, y, rng.uniform(4, 7), "#fff8c0", None, 0)
        b += circle(300, 80, 34, "#fff4c8", opacity=0.25) + circle(300, 80, 26, "#fff4c8", "#e8d890", 2)
        b += circle(292, 72, 5, "#e8d890") + circle(310, 90, 4, "#e8d890")
        b += hills(rng, 260, 30, t["far"], t["far_dark"], 3)
    else:
        sun_x = 380 if stage != 2 else 1100
        if stage in (1, 3):
            b += circle(sun_x, 70, 40, "#fff6c0", opacity=0.5) + circle(sun_x, 70, 28, "#fff1a0", "#ffd86a", 2)
        for _ in range(9):
            x, y, s = rng.uniform(0, PANORAMA), rng.uniform(30, 150), rng.uniform(14, 24)
            for xx in wrap_copies(x, 2 * s):
                b += cloud(xx, y, s, "#ffffff", 0.9 if stage != 2 else 0.5)
        if stage == 1:
            b += hills(rng, 240, 40, t["far"], t["far_dark"], 3)
        elif stage == 2:
            for _ in range(26):
                x = rng.uniform(0, PANORAMA)
                for xx in wrap_copies(x, 20):
                    b += rect(xx - 9, 60, 18, 270, 6, "#8fb88a", opacity=0.6)
            b += hills(rng, 250, 30, t["far"], t["far_dark"], 3)
        else:
            for k in range(6):
                x, y = 120 + k * 240 + rng.uniform(-30, 30), rng.uniform(170, 220)
                for xx in wrap_copies(x, 80):
                    b += ellipse(xx, y + 10, 70, 16, "#ffffff", "#f1d8d0", 2)
                    b += house(xx - 25, y + 2, 34, "#fff3e0", "#e8685a") + house(xx + 25, y + 4, 28, "#fff3e0", "#4fb3ff")
            b += hills(rng, 300, 16, "#ffffff", "#f1d8d0", 3)
    return b, d


def panorama_middle(stage):
    t = THEMES[stage]
    rng = random.Random(stage * 13)
    b = hills(rng, 290, 26, t["near"], t["near_dark"], 3)
    if stage == 1:
        for _ in range(14):
            x = rng.uniform(0, PANORAMA)
            for xx in wrap_copies(x, 40):
                b += tree(xx, 300, rng.uniform(28, 40), "#9a6a3a", "#5fbf4a", "#3c8f2e")
        for _ in range(40):
            x = rng.uniform(0, PANORAMA)
            b += circle(x, rng.uniform(296, 316), 3, rng.choice(["#ff9fbf", "#ffe14d", "#ffffff"]))
    elif stage == 2:
        for _ in range(18):
            x = rng.uniform(0, PANORAMA)
            for xx in wrap_copies(x, 50):
                b += tree(xx, 310, rng.uniform(40, 60), "#6a4a2a", "#2f7a3f", "#1f5a2a")
    elif stage == 3:
        b = ""
        for k in range(9):
            x, y = 80 + k * 160 + rng.uniform(-20, 20), rng.uniform(250, 290)
            for xx in wrap_copies(x, 60):
                b += ellipse(xx, y + 12, 56, 14, "#ffe3cf", "#d9a88a", 2)
                b += house(xx - 18, y + 6, 26, "#fff7ea", rng.choice(["#e8685a", "#4fb3ff", "#7ed957"]))
                b += house(xx + 16, y + 8, 22, "#fff7ea", rng.choice(["#e8685a", "#ffb13d"]))
    else:
        for _ in range(10):
            x, y = rng.uniform(0, PANORAMA), rng.uniform(280, 300)
            for xx in wrap_copies(x, 60):
                b += cloud(xx, y, rng.uniform(20, 28), "#3a3f7a", 1.0)
    return b, ""


def backgrounds(out):
    for stage in range(1, 5):
        sheet = "Stage%dBgSheet" % stage
        far, d1 = panorama_far(stage)
        mid, d2 = panorama_middle(stage)
        for i in range(3):
            shift = '<g transform="translate(%d 0)">%%s</g>' % (-480 * i)
            out[(sheet, "Background%d_%02d.png" % (stage, i + 1))] = svg(480, 320, shift % far, d1)
            out[(sheet, "MiddleBackground%d_%02d.png" % (stage, i + 1))] = svg(480, 320, shift % mid, d2)


def start_pictures(out):
    # the stage's curtain: two halves that slide apart when the level starts
    for stage in range(1, 5):
        t = THEMES[stage]
        far, d = panorama_far(stage)
        mid, _ = panorama_middle(stage)
        scene = far + mid
        upper = scene + rect(0, 0, 480, 160, 0, "#000000", opacity=0.15)
        upper += rect(0, 150, 480, 10, 0, t["top"]) + rect(0, 158, 480, 2, 0, t["top_dark"])
        out[("Stage%dSheet" % stage, "start%da.png" % stage)] = svg(480, 160, upper, d)
        lower = '<g transform="translate(0 -160)">%s</g>' % scene
        lower += rect(0, 0, 480, 10, 0, t["top"]) + rect(0, 0, 480, 2, 0, t["top_dark"])
        lower += tovik(240, 80, 34, eyes="happy", mouth="open", arms="up")
        lower += text(240, 138, "%d" % stage, 26, "#ffffff", stroke=t["top_dark"], sw=5)
        out[("Stage%dSheet" % stage, "start%db.png" % stage)] = svg(480, 160, lower, d)


def build(out):
    objects(out)
    backgrounds(out)
    start_pictures(out)
