"""Pictures shared by every level and every screen: the hero and his effects,
pick-ups and level ends, the heads-up display, the interface sheet's round
buttons, the count-down, the number-art atlases, the darkness masks and the
rainbow ground."""
import math

from objects import OBJECTS, GROUND
from svgkit import (svg, rect, circle, ellipse, path, poly, group, text, star, heart, sun_face, tovik,
                    round_button, vgrad, rgrad, INK, GOLD, GOLD_DARK, RED, RED_DARK, BLUE, BLUE_DARK,
                    GREEN, GREEN_DARK, GREY, GREY_DARK, CREAM, PURPLE, PURPLE_DARK)


def size_of(name):
    for o in OBJECTS.values():
        if name in o[2]:
            return o[3]
    raise KeyError(name)


def player_frames(out):
    w, h = 35, 41
    poses = {
        1: dict(squash=1.0, eyes="open", mouth="smile"),
        2: dict(squash=0.94, eyes="open", mouth="smile"),
        3: dict(squash=0.9, eyes="closed", mouth="smile"),
        4: dict(squash=1.0, eyes="happy", mouth="smile"),
        5: dict(squash=1.12, eyes="wide", mouth="o", arms="up"),
        6: dict(squash=1.05, eyes="happy", mouth="open", arms="up"),
        7: dict(squash=0.9, eyes="dizzy", mouth="o"),
        8: dict(squash=0.95, eyes="happy", mouth="open", arms="up", tilt=-20),
    }
    for i, p in poses.items():
        r = 13.2
        ry = r * p["squash"] ** 0.5
        cy = h - 3 - ry
        out[("CommonSheet", "Player_%02d.png" % i)] = svg(w, h, tovik(w / 2, cy, r, **p))


def effects(out):
    # sun collected: a burst of small suns and sparkles above the head
    b = ""
    for i, (x, y, r) in enumerate([(20, 16, 9), (8, 8, 4), (33, 7, 4), (6, 24, 3), (34, 24, 3)]):
        b += sun_face(x, y, r, rays=(i == 0), smile=(i == 0)) if i == 0 else star(x, y, r + 1, "#fff48a", "#e0a020", 1)
    out[("CommonSheet", "EffectGetSun.png")] = svg(40, 32, b)
    b = heart(20, 18, 9) + star(6, 8, 4, "#ffffff", "#ff8aa0", 1) + star(34, 9, 4, "#ffffff", "#ff8aa0", 1)
    b += text(33, 25, "+", 12, "#ffffff", stroke=RED_DARK, sw=3)
    out[("CommonSheet", "EffectGetCure.png")] = svg(40, 32, b)
    b = star(18, 16, 15, "#fff27a", "#ff7b2e", 2, points=8, inner=0.55)
    b += star(18, 16, 7, "#ffffff", None, 0, points=8, inner=0.55)
    out[("CommonSheet", "EffectHurt.png")] = svg(36, 32, b)
    for i, spread in ((1, 0.0), (2, 1.0)):
        b = ""
        for k, (x, y, r) in enumerate([(6, 12, 4.5), (12, 9, 5.5), (18, 12, 4)]):
            b += circle(x + spread * (k - 1) * 2, y - spread * 2, r * (1 - spread * 0.25), "#fffaf0", "#d8c8a8", 1.2,
                        opacity=1 - spread * 0.4)
        out[("CommonSheet", "EffectFallOnGround_%02d.png" % i)] = svg(24, 16, b)
    # the paper plane the hero rides after a revive
    b = poly([(2, 14), (68, 4), (30, 22)], "#ffffff", "#7a8ab8", 1.6)
    b += poly([(30, 22), (68, 4), (36, 28)], "#dfe6ff", "#7a8ab8", 1.6)
    b += poly([(2, 14), (30, 22), (22, 18)], "#c8d2f5", "#7a8ab8", 1.2)
    out[("CommonSheet", "Paperplane.png")] = svg(70, 30, b)


def pickups(out):
    for i in (1, 2):
        w, h = size_of("Sun_01.png")
        out[("CommonSheet", "Sun_%02d.png" % i)] = svg(w, h, sun_face(16, 16, 9.5, rot=(0 if i == 1 else 22.5)))
        w, h = size_of("Heart_01.png")
        s = 8.5 if i == 1 else 7.8
        out[("CommonSheet", "Heart_%02d.png" % i)] = svg(w, h, heart(14, 13.5, s, RED, RED_DARK, 2))
        w, h = size_of("Torch_01.png")
        flame = ("M 11 %g C 3 %g 5 10 11 3 C 17 10 19 %g 11 %g Z" % (19, 15, 15, 19)) if i == 1 else \
                ("M 11 %g C 4 %g 6 11 12 2 C 17 11 18 %g 11 %g Z" % (19, 14, 14, 19))
        b = rect(8, 18, 6, 21, 2, "#b87333", "#6e3f17", 1.5) + rect(5, 16, 12, 5, 2, "#8c8c9c", "#555566", 1.5)
        b += circle(11, 11, 10, "#ffdd66", opacity=0.25) + path(flame, "#ff9a2e", "#d9541e", 1.5)
        b += path("M 11 17 C 8 14 9 11 11 8 C 13 11 14 14 11 17 Z", "#fff2a0")
        out[("CommonSheet", "Torch_%02d.png" % i)] = svg(w, h, b)
        # level ends: a flag post; the true ending's is golden with a star, the
        # happy ending's carries a rainbow
        for name, cloth, dark in (("Goal", "#ff6b6b", RED_DARK), ("GoalTrue", GOLD, GOLD_DARK),
                                  ("GoalHappy", "#6ad0ff", BLUE_DARK)):
            w, h = size_of(name + "_01.png")
            wave = 3 if i == 1 else -3
            b = rect(4, 6, 5, h - 10, 2, "#e8e0d0", "#7a6a55", 1.5) + circle(6.5, 6, 4, GOLD, GOLD_DARK, 1.5)
            b += ellipse(12, h - 4, 11, 3.5, "#000000", opacity=0.15)
            b += path("M 9 12 Q %g %g 26 16 Q %g %g 42 14 L 42 40 Q %g %g 26 42 Q %g %g 9 38 Z"
                      % (17, 12 - wave, 34, 18 + wave, 34, 44 + wave, 17, 38 - wave), cloth, dark, 2)
            if name == "GoalTrue":
                b += star(26, 27, 8, "#ffffff", GOLD_DARK, 1.5)
            elif name == "GoalHappy":
                for k, c in enumerate(("#ff5a5f", "#ffb13d", "#ffe14d", "#7ed957", "#4fb3ff")):
                    b += path("M %g 36 Q 26 %g %g 36" % (14 + k * 1.6, 18 + k * 2.4, 38 - k * 1.6), stroke=c, sw=1.8)
            else:
                b += tovik(26, 27, 6.5, sprout=False, feet=False, arms=None)
            out[("CommonSheet", "%s_%02d.png" % (name, i))] = svg(w, h, b)


def digit_glyph(ch, x, y, size, fill, outline):
    return text(x, y, ch, size, fill, "en", stroke=outline, sw=3)


def hud(out):
    def pause_icon(c, cy, r):
        return rect(c - r * 0.42, cy - r * 0.45, r * 0.28, r * 0.9, 2, "#ffffff") + \
               rect(c + r * 0.14, cy - r * 0.45, r * 0.28, r * 0.9, 2, "#ffffff")

    def help_icon(c, cy, r):
        return text(c, cy, "?", r * 1.3, "#ffffff", stroke=None)

    out[("CommonSheet", "PauseButton.png")] = round_button(40, BLUE, BLUE_DARK, pause_icon)
    out[("CommonSheet", "HelpButton.png")] = round_button(40, GREEN, GREEN_DARK, help_icon)
    out[("CommonSheet", "HP.png")] = svg(24, 22, heart(12, 11.5, 7.5, RED, RED_DARK, 1.8))
    out[("CommonSheet", "HP_hurt.png")] = svg(24, 22, heart(12, 11.5, 7.5, "#e8dede", "#9a8a8a", 1.8, shine=False) +
                                            path("M 12 6 L 10 11 L 14 13 L 11 18", stroke="#9a8a8a", sw=1.5))
    gid, d = vgrad("#fff3c4", "#ffd36b")
    b = rect(1, 2, 98, 8, 4, "#6b4a2e") + rect(2, 3, 96, 6, 3, "url(#%s)" % gid)
    b += circle(96, 6, 4, "#ff6b6b", "#b5283a", 1.2)
    out[("CommonSheet", "ProcessBar.png")] = svg(100, 12, b, d)
    out[("CommonSheet", "ProcessTovik.png")] = svg(18, 20, tovik(9, 12, 6.5, feet=False, arms=None))
    for ch, name in [(str(i), "%d.png" % i) for i in range(10)] + [("-", "-.png")]:
        out[("CommonSheet", name)] = svg(14, 18, digit_glyph(ch, 7, 9, 15, "#ffffff", "#3a2a6a"))
    b = rect(6, 4, 3, 40, 1.5, "#8a6a4a") + path("M 9 5 L 42 12 L 9 26 Z", GOLD, GOLD_DARK, 2)
    b += star(21, 15, 6, "#ffffff", GOLD_DARK, 1.2)
    out[("CommonSheet", "PerfectFlag.png")] = svg(48, 48, group(b, "translate(2 0)"))


def ui_sheet(out):
    def no_icon(c, cy, r):
        k = r * 0.38
        return path("M %g %g L %g %g M %g %g L %g %g" % (c - k, cy - k, c + k, cy + k, c + k, cy - k, c - k, cy + k),
                    stroke="#ffffff", sw=r * 0.26)

    def back_icon(c, cy, r):
        return path("M %g %g L %g %g L %g %g M %g %g L %g %g" % (c + r * 0.1, cy - r * 0.42, c - r * 0.35, cy, c + r * 0.1,
                                                              cy + r * 0.42, c - r * 0.3, cy, c + r * 0.42, cy),
                    stroke="#ffffff", sw=r * 0.24)

    def play_icon(c, cy, r):
        return poly([(c - r * 0.28, cy - r * 0.45), (c + r * 0.45, cy), (c - r * 0.28, cy + r * 0.45)], "#ffffff",
                    "#ffffff", r * 0.12)

    out[("UISheet", "ButtonNo.png")] = round_button(40, RED, RED_DARK, no_icon)
    out[("UISheet", "BackButton.png")] = round_button(40, "#ffb13d", "#c96d12", back_icon)
    out[("UISheet", "ContinueButton.png")] = round_button(40, GREEN, GREEN_DARK, play_icon)
    out[("UISheet", "Button_Press.png")] = svg(40, 40, circle(20, 21.5, 18, "#3a3a5a") +
                                               circle(20, 21, 17.5, "#6a6a8a", "#3a3a5a", 2) +
                                               circle(20, 21, 11, "#ffffff", opacity=0.25))


def countdown(out):
    colours = {1: ("#ff6b6b", RED_DARK), 2: ("#ffb13d", "#c96d12"), 3: ("#7ed957", GREEN_DARK)}
    for n, (fill, dark) in colours.items():
        b = circle(44, 46, 40, "#ffffff", dark, 4, opacity=0.9)
        b += text(44, 46, str(n), 62, fill, stroke=dark, sw=6)
        out[("CountDownFrame", "ingame-num%d.png" % n)] = svg(88, 92, b)


def number_atlases(out):
    # Cells 14 x 18 from "." (code 46): ". / 0 1 2 ... 9"
    chars = "./0123456789"
    for colour, fill, outline in (("red", "#ff5a5f", "#7a1020"), ("yellow", "#ffd23f", "#7a4a00"),
                                  ("white", "#ffffff", "#2a2a4a"), ("black", "#2a2a3a", "#ffffff")):
        b = "".join(digit_glyph(ch, 7 + 14 * i, 9, 15, fill, outline) for i, ch in enumerate(chars))
        out[("files", "art_number_%s.png" % colour)] = svg(14 * len(chars), 18, b)


def masks(out):
    # Full-window overlays, drawn a little larger than the 480 x 320 design so
    # wider windows stay covered. The lit circle of the torch mask is around the
    # hero's column (design x 150) at mid height.
    w, h = 720, 400
    out[("files", "DarkMask.png")] = svg(w, h, rect(0, 0, w, h, 0, "#05061a", opacity=0.93))
    cx, cy = 150 + (w - 480) / 2, h / 2 - 20
    gid = "lit"
    d = ('<radialGradient id="%s" cx="%g" cy="%g" r="150" gradientUnits="userSpaceOnUse">'
         '<stop offset="0" stop-color="#05061a" stop-opacity="0"/>'
         '<stop offset="0.45" stop-color="#05061a" stop-opacity="0.05"/>'
         '<stop offset="0.8" stop-color="#05061a" stop-opacity="0.75"/>'
         '<stop offset="1" stop-color="#05061a" stop-opacity="0.93"/></radialGradient>' % (gid, cx, cy))
    out[("files", "ETouchMask.png")] = svg(w, h, rect(0, 0, w, h, 0, "url(#lit)"), d)


def rainbow_ground(out):
    name, picture, (w, h) = GROUND
    colours = ["#ff5a5f", "#ff9f3d", "#ffe14d", "#7ed957", "#4fb3ff", "#a57cff"]
    band = (h - 10) / len(colours)
    b = ""
    for i, c in enumerate(colours):
        b += rect(0, 4 + i * band, w, band + 1, 0, c)
    b += rect(0, 0, w, 6, 0, "#ffffff", opacity=0.8)
    for x in range(0, w, 40):
        b += ellipse(x + 20, 5, 16, 5, "#ffffff")
    out[("files", picture)] = svg(w, h, b)


def build(out):
    player_frames(out)
    effects(out)
    pickups(out)
    hud(out)
    ui_sheet(out)
    countdown(out)
    number_atlases(out)
    masks(out)
    rainbow_ground(out)
