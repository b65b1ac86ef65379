"""Small SVG drawing kit shared by the art generators: palette, outlined shapes,
text in the game's two fonts, and the hero Tovik.

Style rules that keep the art coherent: flat fills with one soft top highlight,
a 2-point outline in a darker shade of the fill, rounded corners everywhere, and
the same warm palette on every screen.
"""
from xml.sax.saxutils import escape

FONT_LATIN = "NanumSquareRound"     # friendly rounded face for English words
FONT_KOREAN = "NanumGothic"         # Korean words are written in NanumGothic

INK = "#4a2f22"          # outline of the hero and of texts
CREAM = "#fff6e0"
GOLD = "#ffc83d"
GOLD_DARK = "#c9781e"
RED = "#ff5a5f"
RED_DARK = "#b5283a"
BLUE = "#4fb3ff"
BLUE_DARK = "#1f6fb8"
GREEN = "#7ed957"
GREEN_DARK = "#3c8f2e"
PURPLE = "#a57cff"
PURPLE_DARK = "#5b3db3"
GREY = "#b8b8c8"
GREY_DARK = "#6f6f82"
WOOD = "#d99a5b"
WOOD_DARK = "#8a5326"

_gradient_id = [0]


def svg(w, h, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<defs>%s</defs>\n%s\n</svg>\n' % (w, h, w, h, defs, body))


def uid(prefix="g"):
    _gradient_id[0] += 1
    return "%s%d" % (prefix, _gradient_id[0])


def vgrad(top, bottom, gid=None):
    gid = gid or uid()
    return gid, ('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
                 '<stop offset="1" stop-color="%s"/></linearGradient>' % (gid, top, bottom))


def rgrad(inner, outer, gid=None, inner_opacity=1, outer_opacity=1):
    gid = gid or uid()
    return gid, ('<radialGradient id="%s"><stop offset="0" stop-color="%s" stop-opacity="%s"/>'
                 '<stop offset="1" stop-color="%s" stop-opacity="%s"/></radialGradient>'
                 % (gid, inner, inner_opacity, outer, outer_opacity))


def attrs(fill=None, stroke=None, sw=2, opacity=None, extra=""):
    a = ' fill="%s"' % (fill or "none")
    if stroke:
        a += ' stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"' % (stroke, sw)
    if opacity is not None:
        a += ' opacity="%g"' % opacity
    return a + extra


def rect(x, y, w, h, r=0, fill=None, stroke=None, sw=2, opacity=None):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g"%s/>' % (x, y, w, h, r, attrs(fill, stroke, sw, opacity))


def circle(cx, cy, r, fill=None, stroke=None, sw=2, opacity=None):
    return '<circle cx="%g" cy="%g" r="%g"%s/>' % (cx, cy, r, attrs(fill, stroke, sw, opacity))


def ellipse(cx, cy, rx, ry, fill=None, stroke=None, sw=2, opacity=None):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g"%s/>' % (cx, cy, rx, ry, attrs(fill, stroke, sw, opacity))


def path(d, fill=None, stroke=None, sw=2, opacity=None):
    return '<path d="%s"%s/>' % (d, attrs(fill, stroke, sw, opacity))


def poly(points, fill=None, stroke=None, sw=2, opacity=None):
    pts = " ".join("%g,%g" % p for p in points)
    return '<polygon points="%s"%s/>' % (pts, attrs(fill, stroke, sw, opacity))


def group(body, transform=None, opacity=None):
    t = ' transform="%s"' % transform if transform else ""
    o = ' opacity="%g"' % opacity if opacity is not None else ""
    return "<g%s%s>%s</g>" % (t, o, body)


def font_for(lang):
    return FONT_KOREAN if lang == "kr" else FONT_LATIN


def text(x, y, s, size, fill="#ffffff", lang="en", anchor="middle", stroke=None, sw=3, weight="bold"):
    """Text centred on (x, y) by default; an outline is drawn under the fill."""
    fam = font_for(lang)
    # rsvg places the baseline itself; 0.36 of the size below the centre line
    # puts capitals and Hangul visually centred on y.
    base = ('x="%g" y="%g" font-family="%s" font-size="%g" font-weight="%s" text-anchor="%s"'
            % (x, y + size * 0.36, fam, size, weight, anchor))
    out = ""
    if stroke:
        out += ('<text %s fill="%s" stroke="%s" stroke-width="%g" stroke-linejoin="round">%s</text>'
                % (base, stroke, stroke, sw, escape(s)))
    out += '<text %s fill="%s">%s</text>' % (base, fill, escape(s))
    return out


def lines(x, y, rows, size, fill, lang, anchor="middle", gap=1.3, stroke=None, sw=3):
    """Several lines of text centred as a block on y."""
    out = ""
    top = y - (len(rows) - 1) * size * gap / 2
    for i, row in enumerate(rows):
        out += text(x, top + i * size * gap, row, size, fill, lang, anchor, stroke, sw)
    return out


def star(cx, cy, r, fill=GOLD, stroke=GOLD_DARK, sw=2, points=5, inner=0.5, rot=-90):
    import math
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(rot + i * 180.0 / points)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(pts, fill, stroke, sw)


def heart(cx, cy, s, fill=RED, stroke=RED_DARK, sw=2, shine=True):
    """A heart about 2s wide, centred on (cx, cy)."""
    d = ("M %g %g C %g %g %g %g %g %g C %g %g %g %g %g %g Z" % (
        cx, cy + s * 0.9,
        cx - s * 1.6, cy - s * 0.1, cx - s * 0.9, cy - s * 1.3, cx, cy - s * 0.45,
        cx + s * 0.9, cy - s * 1.3, cx + s * 1.6, cy - s * 0.1, cx, cy + s * 0.9))
    out = path(d, fill, stroke, sw)
    if shine:
        out += ellipse(cx - s * 0.5, cy - s * 0.45, s * 0.28, s * 0.18, "#ffffff", opacity=0.7)
    return out


def sun_face(cx, cy, r, rays=True, smile=True, rot=0):
    import math
    out = ""
    if rays:
        for i in range(8):
            a = math.radians(rot + i * 45)
            x1, y1 = cx + math.cos(a) * r * 1.05, cy + math.sin(a) * r * 1.05
            x2, y2 = cx + math.cos(a) * r * 1.5, cy + math.sin(a) * r * 1.5
            out += '<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="#ffb020" stroke-width="%g" stroke-linecap="round"/>' % (
                x1, y1, x2, y2, r * 0.28)
    out += circle(cx, cy, r, "#ffd84a", "#e08a12", max(1.2, r * 0.12))
    out += ellipse(cx - r * 0.3, cy - r * 0.35, r * 0.3, r * 0.18, "#ffffff", opacity=0.6)
    if smile:
        out += circle(cx - r * 0.32, cy - r * 0.05, r * 0.1, INK) + circle(cx + r * 0.32, cy - r * 0.05, r * 0.1, INK)
        out += path("M %g %g Q %g %g %g %g" % (cx - r * 0.35, cy + r * 0.25, cx, cy + r * 0.6, cx + r * 0.35, cy + r * 0.25),
                    stroke=INK, sw=max(1, r * 0.1))
        out += circle(cx - r * 0.55, cy + r * 0.22, r * 0.12, "#ff8a7a", opacity=0.7)
        out += circle(cx + r * 0.55, cy + r * 0.22, r * 0.12, "#ff8a7a", opacity=0.7)
    return out


def coin(cx, cy, r):
    return (circle(cx, cy, r, "#ffd23f", "#c98512", max(1, r * 0.15)) +
            circle(cx, cy, r * 0.62, "none", "#e8a21c", max(1, r * 0.12)) +
            ellipse(cx - r * 0.3, cy - r * 0.35, r * 0.25, r * 0.15, "#ffffff", opacity=0.7))


def tovik(cx, cy, r, squash=1.0, eyes="open", mouth="smile", body=GOLD, outline=GOLD_DARK,
          arms="down", feet=True, tilt=0, sprout=True):
    """The hero: a small round creature with a leaf sprout, big eyes and stubby feet.
    (cx, cy) is the body centre, r its radius; squash < 1 flattens, > 1 stretches."""
    rx, ry = r / squash ** 0.5, r * squash ** 0.5
    sw = max(1.5, r * 0.11)
    out = ""
    if sprout:
        out += path("M %g %g Q %g %g %g %g" % (cx, cy - ry * 0.92, cx + r * 0.05, cy - ry * 1.25, cx - r * 0.05, cy - ry * 1.35),
                    stroke=GREEN_DARK, sw=sw)
        out += path("M %g %g Q %g %g %g %g Q %g %g %g %g Z" % (
            cx - r * 0.05, cy - ry * 1.3, cx + r * 0.35, cy - ry * 1.65, cx + r * 0.6, cy - ry * 1.35,
            cx + r * 0.3, cy - ry * 1.15, cx - r * 0.05, cy - ry * 1.3), GREEN, GREEN_DARK, sw * 0.8)
    if feet:
        fy = cy + ry * 0.92
        out += ellipse(cx - r * 0.42, fy, r * 0.3, r * 0.17, "#f29d38", outline, sw * 0.8)
        out += ellipse(cx + r * 0.42, fy, r * 0.3, r * 0.17, "#f29d38", outline, sw * 0.8)
    if arms == "up":
        out += ellipse(cx - rx * 0.98, cy - ry * 0.35, r * 0.16, r * 0.3, body, outline, sw * 0.8)
        out += ellipse(cx + rx * 0.98, cy - ry * 0.35, r * 0.16, r * 0.3, body, outline, sw * 0.8)
    elif arms == "down":
        out += ellipse(cx - rx * 0.97, cy + ry * 0.2, r * 0.15, r * 0.25, body, outline, sw * 0.8)
        out += ellipse(cx + rx * 0.97, cy + ry * 0.2, r * 0.15, r * 0.25, body, outline, sw * 0.8)
    out += ellipse(cx, cy, rx, ry, body, outline, sw)
    out += ellipse(cx, cy + ry * 0.35, rx * 0.62, ry * 0.45, "#ffe7a6", opacity=0.9)
    out += ellipse(cx - rx * 0.4, cy - ry * 0.5, rx * 0.28, ry * 0.17, "#ffffff", opacity=0.65)
    ex, ey, er = rx * 0.36, cy - ry * 0.12, r * 0.2
    for sx in (-1, 1):
        x = cx + sx * ex
        if eyes == "open":
            out += ellipse(x, ey, er * 0.85, er, "#ffffff", INK, sw * 0.6)
            out += circle(x + r * 0.04, ey + r * 0.03, er * 0.55, INK)
            out += circle(x + r * 0.09, ey - r * 0.05, er * 0.2, "#ffffff")
        elif eyes == "closed":
            out += path("M %g %g Q %g %g %g %g" % (x - er, ey, x, ey + er * 0.8, x + er, ey), stroke=INK, sw=sw * 0.8)
        elif eyes == "happy":
            out += path("M %g %g Q %g %g %g %g" % (x - er, ey + er * 0.3, x, ey - er * 0.9, x + er, ey + er * 0.3),
                        stroke=INK, sw=sw * 0.8)
        elif eyes == "dizzy":
            out += path("M %g %g L %g %g M %g %g L %g %g" % (x - er * 0.7, ey - er * 0.7, x + er * 0.7, ey + er * 0.7,
                                                          x + er * 0.7, ey - er * 0.7, x - er * 0.7, ey + er * 0.7),
                        stroke=INK, sw=sw * 0.8)
        elif eyes == "wide":
            out += circle(x, ey, er * 1.1, "#ffffff", INK, sw * 0.6) + circle(x, ey, er * 0.45, INK)
    my = cy + ry * 0.32
    if mouth == "smile":
        out += path("M %g %g Q %g %g %g %g" % (cx - r * 0.22, my, cx, my + r * 0.25, cx + r * 0.22, my), stroke=INK, sw=sw * 0.8)
    elif mouth == "open":
        out += path("M %g %g Q %g %g %g %g Z" % (cx - r * 0.24, my - r * 0.04, cx, my + r * 0.42, cx + r * 0.24, my - r * 0.04),
                    "#d9534f", INK, sw * 0.7)
    elif mouth == "o":
        out += ellipse(cx, my + r * 0.06, r * 0.1, r * 0.13, "#d9534f", INK, sw * 0.6)
    elif mouth == "sad":
        out += path("M %g %g Q %g %g %g %g" % (cx - r * 0.2, my + r * 0.15, cx, my - r * 0.05, cx + r * 0.2, my + r * 0.15),
                    stroke=INK, sw=sw * 0.8)
    out += circle(cx - rx * 0.62, cy + ry * 0.18, r * 0.12, "#ff8a7a", opacity=0.6)
    out += circle(cx + rx * 0.62, cy + ry * 0.18, r * 0.12, "#ff8a7a", opacity=0.6)
    if tilt:
        out = group(out, "rotate(%g %g %g)" % (tilt, cx, cy))
    return out


def round_button(size, fill, dark, icon, pressed=False):
    """A round button of the given size with an icon drawn by icon(cx, cy, r)."""
    c = size / 2.0
    r = c - 2
    gid, d = vgrad(fill if not pressed else dark, dark)
    body = circle(c, c + 1.5, r, dark)
    body += circle(c, c, r - 0.5, "url(#%s)" % gid, dark, 2)
    body += ellipse(c, c - r * 0.45, r * 0.6, r * 0.28, "#ffffff", opacity=0.35)
    body += icon(c, c, r)
    return svg(size, size, body, d)


def pill_button(w, h, label, lang, fill, dark, text_size=None, pressed=False, icon=None):
    """A rounded word button; pressed buttons are darker and sit 2 points lower."""
    off = 2 if pressed else 0
    top = dark if pressed else fill
    gid, d = vgrad(top, dark)
    body = rect(2, 4, w - 4, h - 6, (h - 6) / 2, dark)
    body += rect(2, 2 + off, w - 4, h - 7, (h - 7) / 2, "url(#%s)" % gid, dark, 2)
    body += rect(8, 5 + off, w - 16, (h - 7) * 0.35, (h - 7) * 0.17, "#ffffff", opacity=0.3)
    size = text_size or min(h * 0.45, (w - 16) / max(1, len(label)) * (1.9 if lang == "kr" else 1.6))
    tx = w / 2.0
    if icon:
        body += icon(h * 0.55, h / 2.0 + off - 1, h * 0.3)
        tx = w / 2.0 + h * 0.25
    body += text(tx, h / 2.0 + off - 1, label, size, "#ffffff", lang, stroke=dark, sw=3)
    return svg(w, h, body, d)


def panel(w, h, fill=CREAM, edge=WOOD, dark=WOOD_DARK, inset=True):
    """A wooden-framed cream panel, the base of every dialog."""
    body = rect(3, 5, w - 6, h - 6, 18, dark)
    body += rect(3, 3, w - 6, h - 7, 18, edge, dark, 2.5)
    if inset:
        body += rect(12, 12, w - 24, h - 25, 12, fill, "#e6c58f", 2)
        body += rect(16, 15, w - 32, 10, 5, "#ffffff", opacity=0.5)
    return body
