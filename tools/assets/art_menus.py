"""Screens and their pictures: main menu, level select, help, panels and result
screens, shop and currency widgets, trophies, and every picture that carries
words in English and Korean."""
import math

from svgkit import (svg, rect, circle, ellipse, path, poly, group, text, lines, star, heart, sun_face, coin, tovik,
                    round_button, pill_button, panel, vgrad, INK, CREAM, GOLD, GOLD_DARK, RED, RED_DARK, BLUE,
                    BLUE_DARK, GREEN, GREEN_DARK, GREY, GREY_DARK, PURPLE, PURPLE_DARK, WOOD, WOOD_DARK)
import art_stages

LANGS = ("en", "kr")

WORDS = {
    "BTN_START": ("START", "시작"), "BTN_TROPHY": ("TROPHY", "트로피"), "BTN_SHOP": ("SHOP", "상점"),
    "BTN_CHALLENGE": ("CHALLENGE", "도전"), "BTN_INVITE": ("INVITE", "초대"), "BTN_BACK": ("LEVELS", "레벨 선택"),
    "BTN_REPLAY": ("REPLAY", "다시 하기"), "BTN_GOON": ("CONTINUE", "계속하기"), "BTN_REVIVE": ("REVIVE", "부활"),
    "BTN_NEXTSTAGE": ("NEXT", "다음 레벨"),
}
BUTTON_LOOK = {  # size and colour of each word button
    "BTN_START": ((140, 60), GREEN, GREEN_DARK), "BTN_TROPHY": ((96, 46), GOLD, GOLD_DARK),
    "BTN_SHOP": ((92, 44), "#ff9f3d", "#b35a10"), "BTN_CHALLENGE": ((96, 44), PURPLE, PURPLE_DARK),
    "BTN_INVITE": ((80, 32), BLUE, BLUE_DARK), "BTN_BACK": ((130, 44), "#ffb13d", "#c96d12"),
    "BTN_REPLAY": ((130, 44), BLUE, BLUE_DARK), "BTN_GOON": ((130, 44), GREEN, GREEN_DARK),
    "BTN_REVIVE": ((130, 44), RED, RED_DARK), "BTN_NEXTSTAGE": ((130, 44), GREEN, GREEN_DARK),
}

TROPHIES = [  # (English, Korean) descriptions, matching what earns each trophy
    ("Stage 1 cleared!", "Open the forest stage.", "스테이지 1 클리어!", "숲 스테이지를 열었어요."),
    ("Meadow hearts", "Collect 28 hearts in stage 1.", "초원의 하트", "스테이지 1에서 하트 28개 모으기"),
    ("Meadow suns", "All 3 suns in every stage 1 level.", "초원의 해님", "스테이지 1 모든 레벨에서 해 3개"),
    ("Stage 2 cleared!", "Open the sky town stage.", "스테이지 2 클리어!", "하늘 마을 스테이지를 열었어요."),
    ("Forest hearts", "Collect 14 hearts in stage 2.", "숲의 하트", "스테이지 2에서 하트 14개 모으기"),
    ("Forest suns", "All 3 suns in every stage 2 level.", "숲의 해님", "스테이지 2 모든 레벨에서 해 3개"),
    ("Stage 3 cleared!", "Open the night sky stage.", "스테이지 3 클리어!", "밤하늘 스테이지를 열었어요."),
    ("Sky town hearts", "Collect 10 hearts in stage 3.", "하늘 마을의 하트", "스테이지 3에서 하트 10개 모으기"),
    ("Sky town suns", "All 3 suns in every stage 3 level.", "하늘 마을의 해님", "스테이지 3 모든 레벨에서 해 3개"),
    ("Last level open", "Reach the very last level.", "마지막 레벨", "마지막 레벨까지 왔어요."),
    ("Night sky hearts", "Collect 20 hearts in stage 4.", "밤하늘의 하트", "스테이지 4에서 하트 20개 모으기"),
    ("Night sky suns", "All 3 suns in every stage 4 level.", "밤하늘의 해님", "스테이지 4 모든 레벨에서 해 3개"),
    ("Heart collector", "Earn all four heart trophies.", "하트 수집가", "하트 트로피 4개를 모두 얻기"),
    ("Sun collector", "Earn all four sun trophies.", "해님 수집가", "해님 트로피 4개를 모두 얻기"),
    ("99 hearts", "Pick up 99 hearts in all.", "하트 99개", "하트를 모두 99개 줍기"),
    ("Paper pilot", "Land on paper planes 99 times.", "종이비행기 조종사", "종이비행기에 99번 착지"),
    ("Leaf hopper", "Land on leaves 99 times.", "나뭇잎 점퍼", "나뭇잎에 99번 착지"),
    ("UFO rider", "Land on flying saucers 99 times.", "UFO 탑승자", "비행접시에 99번 착지"),
    ("Never give up", "Try again after 200 falls.", "포기는 없다", "200번 넘어져도 다시 도전"),
    ("Brave in the dark", "Win a dark level with no torch.", "어둠 속의 용기", "횃불 없이 어두운 레벨 통과"),
]


def file(out, name, content):
    out[("files", name)] = content


def loc(out, key, lang, content):
    out[("files", "%s_%s.png" % (key.lower(), lang))] = content


def word_buttons(out):
    for key, (en, kr) in WORDS.items():
        (w, h), fill, dark = BUTTON_LOOK[key]
        for lang, word in (("en", en), ("kr", kr)):
            loc(out, key, lang, pill_button(w, h, word, lang, fill, dark))
            loc(out, key + "_DOWN", lang, pill_button(w, h, word, lang, fill, dark, pressed=True))


def word_picture(w, h, rows, lang, size, fill="#ffffff", outline=INK, extra=""):
    return svg(w, h, extra + lines(w / 2.0, h / 2.0, rows, size, fill, lang, stroke=outline, sw=4))


def localized_pictures(out):
    texts = {
        "PIC_START": (("READY... GO!",), ("준비... 출발!",)),
        "PIC_NEWRECORD": (("NEW", "RECORD!"), ("신기록!",)),
        "INVITE_ICO": (("Invite your friends", "and play together!"), ("친구를 초대하고", "함께 놀아요!")),
        "PIC_NOTOVIN": (("Out of hearts!", "Start this level for 100 gold?"), ("하트가 없어요!", "100골드로 이 레벨을 시작할까요?")),
        "PIC_SHOTCUT_JUMP": (("Jump higher!", "Get one more", "air jump."), ("더 높이 점프!", "공중 점프를", "하나 더 얻어요.")),
        "PIC_SHOTCUT_HEART": (("Tougher Tovik!", "Get one more", "heart per level."), ("더 튼튼한 토빅!", "레벨마다 하트를", "하나 더 얻어요.")),
    }
    for lang in LANGS:
        li = 0 if lang == "en" else 1
        rows = texts["PIC_START"][li]
        loc(out, "PIC_START", lang, word_picture(240, 80, rows, lang, 34, "#ffe14d", "#b35a10"))
        # The stamp is tilted: the picture leaves room for its rotated corners (122 x 52 turned
        # by 8 degrees needs 130 x 70, plus the outline).
        stamp = rect(7, 12, 122, 52, 10, "none", RED, 4) + rect(13, 18, 110, 40, 6, "none", RED, 1.5)
        loc(out, "PIC_NEWRECORD", lang, svg(136, 76, group(stamp + lines(68, 38, texts["PIC_NEWRECORD"][li], 17 if lang == "kr" else 14, RED, lang, gap=1.2),
                                                           "rotate(-8 68 38)")))
        body = tovik(40, 48, 22, eyes="happy", mouth="open", arms="up") + tovik(70, 56, 14, eyes="happy", body="#ff9fbf",
                                                                                outline="#b5506e")
        body += lines(160, 45, texts["INVITE_ICO"][li], 15, INK, lang)
        loc(out, "INVITE_ICO", lang, svg(250, 90, body))
        body = tovik(40, 55, 24, eyes="dizzy", mouth="sad") + heart(74, 28, 9, "#e8dede", "#9a8a8a", 1.8, shine=False)
        body += lines(175, 55, texts["PIC_NOTOVIN"][li], 15 if lang == "en" else 14, INK, lang, gap=1.6)
        loc(out, "PIC_NOTOVIN", lang, svg(290, 110, body))
        for key in ("PIC_SHOTCUT_JUMP", "PIC_SHOTCUT_HEART"):
            # Centred left of the panel's buttons, which begin 155 points into the picture.
            body = lines(80, 58, texts[key][li], 14, INK, lang, gap=1.45)
            loc(out, key, lang, svg(180, 104, body))
        # item descriptions for the shop popup, one per goods picture number
        descs = {
            0: (("Hearts", "You need one heart to start", "or replay a level. They come", "back by themselves: one every 8 min."),
                ("하트", "레벨을 시작하거나 다시 할 때", "하트가 하나 필요해요.", "8분마다 하나씩 저절로 채워져요.")),
            1: (("Slow motion", "Everything slows down for", "about four seconds.", "Great for tricky jumps!"),
                ("슬로 모션", "약 4초 동안", "모든 것이 느려져요.", "어려운 점프에 딱!")),
            2: (("Cure", "Heals one lost heart", "while you play.", ""),
                ("회복", "플레이 중에 잃은", "하트 하나를 되찾아요.", "")),
            3: (("Shield", "Nothing can hurt you", "for about four seconds.", ""),
                ("보호막", "약 4초 동안", "아무것도 다치게 할 수 없어요.", "")),
            4: (("Jump upgrade", "Each level adds one more", "jump in the air,", "up to five jumps in a row."),
                ("점프 업그레이드", "레벨마다 공중 점프가", "하나씩 늘어나요.", "최대 다섯 번 연속 점프!")),
            5: (("Heart upgrade", "Each level gives Tovik", "one more heart", "at the start of every level."),
                ("하트 업그레이드", "레벨마다 토빅이", "모든 레벨을 하트 하나 더", "가지고 시작해요.")),
            10: (("Free pass", "Play, replay and revive", "without spending hearts", "while the pass lasts."),
                 ("자유이용권", "이용권이 남아 있는 동안", "하트 없이 시작하고,", "다시 하고, 부활해요.")),
        }
        for d, rows in descs.items():
            r = [x for x in rows[li] if x]
            body = text(150, 22, r[0], 20, GOLD_DARK, lang)
            body += lines(150, 82, r[1:], 14, INK, lang, gap=1.5)
            out[("files", "itemdesc_%d_%s.png" % (d, lang))] = svg(300, 140, body)
        # the opening story before the first level, and the true ending
        op = (("Tovik wants to see", "the whole wide sky.", "Tap to jump - tap again", "in the air to jump higher!"),
              ("토빅은 넓은 하늘을", "모두 보고 싶어요.", "화면을 누르면 점프, 공중에서", "한 번 더 누르면 더 높이!"))
        far, d = art_stages.panorama_far(1)
        mid, _ = art_stages.panorama_middle(1)
        body = far + mid + rect(40, 30, 400, 150, 20, "#ffffff", "#e6c58f", 3, opacity=0.92)
        body += lines(240, 105, op[li], 19, INK, lang, gap=1.45)
        body += tovik(240, 240, 36, eyes="happy", mouth="open", arms="up")
        loc(out, "PIC_OPENING", lang, svg(480, 320, body, d))
        te = (("THE END", "Tovik reached the golden star", "and saw the whole sky. Thank you!"),
              ("끝", "토빅은 황금별에 닿아", "온 하늘을 보았어요. 고마워요!"))
        far, d = art_stages.panorama_far(4)
        body = far + circle(240, 120, 70, "#fff4c8", opacity=0.25) + star(240, 120, 52, GOLD, GOLD_DARK, 3)
        body += tovik(240, 128, 20, eyes="happy", mouth="open", arms="up")
        body += text(240, 225, te[li][0], 34, "#ffe14d", lang, stroke="#5b3db3", sw=5)
        body += lines(240, 272, te[li][1:], 16, "#ffffff", lang)
        loc(out, "PIC_TRUEENDING", lang, svg(480, 320, body, d))


def main_menu(out):
    far, d = art_stages.panorama_far(1)
    file(out, "MainUI-back.png", svg(480, 320, far, d))
    mid, _ = art_stages.panorama_middle(1)
    body = '<g transform="translate(0 -58)">%s</g>' % mid
    body += ellipse(240, 250, 200, 18, "#6ac94a", opacity=0.6)
    body += tovik(80, 220, 26, eyes="happy", mouth="open", arms="up")
    body += tovik(35, 238, 12, eyes="open", body="#ff9fbf", outline="#b5506e")
    file(out, "MainUI-middle.png", svg(480, 262, body))

    def q(c, cy, r):
        return text(c, cy, "?", r * 1.25, "#ffffff")
    file(out, "MainUI-Bhelp.png", round_button(44, GREEN, GREEN_DARK, q))
    file(out, "MainUI-Bhelpdown.png", round_button(44, GREEN, GREEN_DARK, q, pressed=True))

    def fb(c, cy, r):
        return text(c + 2, cy + 1, "f", r * 1.4, "#ffffff")
    file(out, "shop-facebook.png", round_button(44, "#4a6fc8", "#2a4388", fb))
    file(out, "shop-facebookdown.png", round_button(44, "#4a6fc8", "#2a4388", fb, pressed=True))
    file(out, "letter.png", svg(20, 16, rect(1, 2, 18, 13, 2, "#ffffff", RED_DARK, 1.5) +
                                path("M 2 3 L 10 10 L 18 3", stroke=RED_DARK, sw=1.5) + circle(17, 3, 3, RED)))
    body = star(14, 16, 11, GOLD, GOLD_DARK, 2) + star(82, 14, 8, GOLD, GOLD_DARK, 1.5)
    body += path("M 30 8 L 38 20 L 48 4 L 58 20 L 66 8 L 62 30 L 34 30 Z", GOLD, GOLD_DARK, 2)
    file(out, "mainUI-challenge.png", svg(96, 40, body))

    def note(c, cy, r, off=False):
        b = circle(c - r * 0.25, cy + r * 0.3, r * 0.22, "#ffffff") + rect(c - r * 0.08, cy - r * 0.45, r * 0.14, r * 0.8, 1, "#ffffff")
        b += path("M %g %g Q %g %g %g %g" % (c, cy - r * 0.45, c + r * 0.4, cy - r * 0.3, c + r * 0.35, cy), stroke="#ffffff", sw=2)
        if off:
            b += path("M %g %g L %g %g" % (c - r * 0.55, cy - r * 0.55, c + r * 0.55, cy + r * 0.55), stroke=RED, sw=3)
        return b

    def speaker(c, cy, r, off=False):
        b = poly([(c - r * 0.5, cy - r * 0.2), (c - r * 0.2, cy - r * 0.2), (c + r * 0.15, cy - r * 0.5),
                  (c + r * 0.15, cy + r * 0.5), (c - r * 0.2, cy + r * 0.2), (c - r * 0.5, cy + r * 0.2)], "#ffffff")
        if off:
            b += path("M %g %g L %g %g" % (c - r * 0.55, cy - r * 0.55, c + r * 0.55, cy + r * 0.55), stroke=RED, sw=3)
        else:
            b += path("M %g %g Q %g %g %g %g" % (c + r * 0.3, cy - r * 0.3, c + r * 0.5, cy, c + r * 0.3, cy + r * 0.3),
                      stroke="#ffffff", sw=2)
        return b
    file(out, "MainUI-Bmusic.png", round_button(34, BLUE, BLUE_DARK, note))
    file(out, "MainUI-Bmusicoff.png", round_button(34, GREY, GREY_DARK, lambda c, cy, r: note(c, cy, r, True)))
    file(out, "MainUI-Bsound.png", round_button(34, BLUE, BLUE_DARK, speaker))
    file(out, "MainUI-Bsoundoff.png", round_button(34, GREY, GREY_DARK, lambda c, cy, r: speaker(c, cy, r, True)))
    body = rect(0, 0, 240, 160, 0, "#ffffff") + circle(120, 62, 42, GOLD, GOLD_DARK, 3)
    body += tovik(120, 66, 24, eyes="happy", mouth="open", arms="up")
    body += text(120, 130, "PVK", 30, INK) + text(120, 150, "GAMES", 11, GOLD_DARK)
    file(out, "logo_PVK.png", svg(240, 160, body))


def title_sheets(out):
    names = {"en": "ZUNBARO", "kr": "준바로"}
    frames = {"1": dict(eyes="open", mouth="smile"), "2": dict(eyes="happy", mouth="smile", squash=0.9),
              "3": dict(eyes="happy", mouth="open", squash=1.1, arms="up"),
              "4a": dict(eyes="wide", mouth="o"), "4b": dict(eyes="happy", mouth="open", arms="up", tilt=-15),
              "5a": dict(eyes="closed", mouth="smile"), "5b": dict(eyes="happy", mouth="smile", tilt=15),
              "6a": dict(eyes="open", mouth="open", squash=1.15, arms="up"), "6b": dict(eyes="happy", mouth="open", squash=0.9)}
    for lang in LANGS:
        for key, pose in frames.items():
            hop = {"3": -6, "6a": -8, "4b": -4}.get(key, 0)
            body = text(142, 46, names[lang], 38 if lang == "en" else 46, "#ffe14d", lang, stroke="#b35a10", sw=8)
            body += text(142, 46, names[lang], 38 if lang == "en" else 46, "#ffe14d", lang)
            body += tovik(28, 52 + hop, 18, **pose)
            if key in ("4b", "5b", "6b"):
                body += star(230, 18, 7, "#ffffff", GOLD_DARK, 1.5) + star(214, 76, 5, "#ffffff", GOLD_DARK, 1.2)
            out[("TitleSheet_" + lang, "MainUI-logo%s.png" % key)] = svg(240, 90, body)


def panels(out):
    file(out, "ingame-pausebar.png", svg(330, 220, panel(330, 220)))
    file(out, "UISheet-bar2.png", svg(360, 230, panel(360, 230)))
    body = circle(55, 55, 44, "#e8f4ff", BLUE_DARK, 3) + rect(36, 32, 12, 46, 4, BLUE) + rect(62, 32, 12, 46, 4, BLUE)
    file(out, "ingame-pausebar-pause.png", svg(110, 110, body))
    body = star(55, 40, 14, GOLD, GOLD_DARK, 2) + star(22, 30, 8, GOLD, GOLD_DARK, 1.5) + star(88, 30, 8, GOLD, GOLD_DARK, 1.5)
    body += tovik(55, 78, 24, eyes="happy", mouth="open", arms="up")
    file(out, "ingame-pausebar-win.png", svg(110, 110, body))
    body = tovik(55, 66, 28, eyes="dizzy", mouth="o")
    for k in range(3):
        a = math.radians(k * 120 - 90)
        body += star(55 + 26 * math.cos(a), 24 + 8 * math.sin(a), 5, "#fff27a", GOLD_DARK, 1)
    file(out, "ingame-pausebar-die.png", svg(110, 110, body))
    for i, (fill, dark) in ((1, ("#6ac0ff", BLUE_DARK)), (2, (GREY, GREY_DARK))):
        gid, d = vgrad(fill, dark)
        body = rect(2, 3, 68, 36, 12, dark) + rect(2, 1, 68, 35, 12, "url(#%s)" % gid, dark, 2)
        body += circle(26, 20, 14, "#ffffff", opacity=0.3)
        file(out, "ingame-buttonback%d.png" % i, svg(72, 40, body, d))
    file(out, "ingame-buttonback3.png", svg(72, 40, rect(2, 1, 68, 35, 12, "#000000", opacity=0.45)))
    for look, fill, dark in (("", "#ffe3a0", "#c98512"), ("down", "#e0c080", "#9a6a10")):
        file(out, "button1%s.png" % look, svg(100, 40, rect(2, 3, 96, 35, 14, dark) +
                                              rect(2, 1 + (2 if look else 0), 96, 34, 14, fill, dark, 2)))
        file(out, "button2%s.png" % look, svg(146, 40, rect(2, 3, 142, 35, 14, dark) +
                                              rect(2, 1 + (2 if look else 0), 142, 34, 14, fill, dark, 2)))
    file(out, "gamestage_scoreback.png", svg(190, 30, rect(2, 2, 186, 26, 13, "#5a3a22", "#3a2212", 2, opacity=0.85)))
    body = rect(2, 4, 236, 34, 17, "#5b3db3", "#3a2280", 2) + text(132, 21, "NEW!", 20, "#ffe14d", stroke="#3a2280", sw=4)
    body += path("M 30 10 L 54 10 L 52 24 Q 42 32 32 24 Z", GOLD, GOLD_DARK, 2) + rect(38, 27, 8, 6, 1, GOLD_DARK)
    body += star(200, 14, 6, "#ffffff", None, 0) + star(214, 28, 4, "#ffffff", None, 0)
    file(out, "NewTrophy.png", svg(240, 42, body))
    far, d = art_stages.panorama_far(3)
    body = far + rect(0, 0, 480, 320, 0, "#ffffff", opacity=0.2)
    for k in range(7):
        body += path("M 40 300 Q 240 %g 440 300" % (40 + k * 16), stroke=["#ff5a5f", "#ff9f3d", "#ffe14d", "#7ed957",
                                                                          "#4fb3ff", "#6a6aff", "#a57cff"][k], sw=14)
    body += tovik(170, 262, 28, eyes="happy", mouth="open", arms="up") + tovik(240, 270, 22, eyes="happy", body="#ff9fbf",
                                                                            outline="#b5506e")
    body += tovik(305, 262, 26, eyes="happy", mouth="open", body="#9ee06a", outline="#3c8f2e")
    body += heart(240, 228, 10)
    file(out, "HappyEnding.png", svg(480, 320, body, d))


def goods(out):
    def icon(d, dim=False):
        b = ""
        if d == 0:
            for k, (x, y) in enumerate([(32, 66), (60, 70), (46, 50), (72, 48), (52, 30)]):
                b += coin(x, y, 18)
        elif d == 1:
            b = heart(50, 52, 26)
        elif d == 2:
            b = circle(50, 50, 34, "#e8f4ff", BLUE_DARK, 3) + path("M 50 50 L 50 26 M 50 50 L 66 60", stroke=INK, sw=4)
            b += text(78, 80, "×0.7", 16, BLUE_DARK)
        elif d == 3:
            b = rect(36, 34, 28, 44, 8, "#ff9fbf", RED_DARK, 3) + rect(40, 20, 20, 16, 4, "#ffffff", RED_DARK, 3)
            b += rect(46, 46, 8, 22, 2, "#ffffff") + rect(39, 53, 22, 8, 2, "#ffffff")
        elif d == 4:
            b = path("M 50 14 L 82 26 L 78 62 Q 66 84 50 90 Q 34 84 22 62 L 18 26 Z", "#9fe0ff", BLUE_DARK, 3)
            b += star(50, 50, 14, "#ffffff", BLUE_DARK, 2)
        elif d == 5:
            b = tovik(50, 62, 20, eyes="happy", mouth="open", arms="up")
            b += path("M 30 30 L 50 12 L 70 30", stroke=GREEN_DARK, sw=6) + path("M 34 40 L 50 26 L 66 40", stroke=GREEN, sw=5)
        elif d == 6:
            b = heart(50, 56, 24) + text(78, 24, "+1", 22, "#ffffff", stroke=RED_DARK, sw=4)
        elif d == 10:
            b = rect(14, 26, 72, 48, 8, "#ffe14d", GOLD_DARK, 3) + circle(14, 50, 8, "#fff6e0") + circle(86, 50, 8, "#fff6e0")
            b += text(50, 50, "PASS", 17, GOLD_DARK)
        if dim:
            b = group(b, opacity=0.6) + circle(50, 50, 46, "#000000", opacity=0.15)
        return b
    for d in (0, 1, 2, 3, 4, 5, 6, 10):
        file(out, "c%d.png" % d, svg(100, 100, icon(d)))
        if d:
            file(out, "c%ddisb.png" % d, svg(100, 100, icon(d, dim=True)))
    for i in (1, 2, 3):
        small = group(icon(i + 1), "scale(0.3)")
        file(out, "c%dsmall.png" % i, svg(30, 30, small))
        file(out, "c%ddown.png" % i, svg(30, 30, group(small, opacity=0.45)))


def shop(out):
    far, d = art_stages.panorama_far(3)
    file(out, "back.png", svg(480, 320, far + rect(0, 0, 480, 320, 0, "#ffffff", opacity=0.35), d))
    gid, gd = vgrad("#fff9ec", "#ffe8c0")
    body = rect(2, 3, 336, 74, 14, WOOD_DARK) + rect(2, 1, 336, 73, 14, "url(#%s)" % gid, WOOD, 2)
    body += circle(35, 38, 27, "#ffffff", "#e6c58f", 2)
    file(out, "shop-bar.png", svg(340, 78, body, gd))
    file(out, "shop-bar0coin.png", svg(18, 18, coin(9, 9, 8)))

    def big(name, fill, dark, icon):
        for look in ("", "down"):
            pressed = look == "down"
            gid, gdd = vgrad(dark if pressed else fill, dark)
            b = rect(3, 6, 94, 92, 26, dark) + rect(3, 3 + (3 if pressed else 0), 94, 90, 26, "url(#%s)" % gid, dark, 3)
            b += rect(14, 10 + (3 if pressed else 0), 72, 22, 11, "#ffffff", opacity=0.3)
            b += group(icon(), "translate(0 %d)" % (3 if pressed else 0))
            file(out, "%s%s.png" % (name, look), svg(100, 100, b, gdd))
    big("shop-button1", "#ffb13d", "#c96d12",
        lambda: path("M 58 28 L 34 50 L 58 72 M 36 50 L 72 50", stroke="#ffffff", sw=9))
    big("shop-button2", GREEN, GREEN_DARK, lambda: poly([(38, 26), (74, 50), (38, 74)], "#ffffff", "#ffffff", 4))
    big("shop-button3", PURPLE, PURPLE_DARK, lambda: poly([(38, 26), (74, 50), (38, 74)], "#ffffff", "#ffffff", 4) +
        star(76, 24, 9, GOLD, GOLD_DARK, 1.5))
    file(out, "shop-back.png", svg(330, 240, panel(330, 240)))
    body = rect(20, 8, 206, 32, 16, "#5a3a22", "#3a2212", 2, opacity=0.9) + coin(22, 24, 17)
    file(out, "shop-coin.png", svg(232, 48, body))

    def plus(c, cy, r):
        return path("M %g %g L %g %g M %g %g L %g %g" % (c - r * 0.45, cy, c + r * 0.45, cy, c, cy - r * 0.45, c, cy + r * 0.45),
                    stroke="#ffffff", sw=r * 0.35)
    file(out, "shop-coinplus.png", round_button(32, GREEN, GREEN_DARK, plus))
    file(out, "shop-coinplusdown.png", round_button(32, GREEN, GREEN_DARK, plus, pressed=True))
    file(out, "shop-tovek.png", svg(24, 22, heart(12, 11.5, 7.5)))
    file(out, "shop-tovekback.png", svg(28, 26, circle(14, 13, 12, "#3a2212", opacity=0.45)))
    file(out, "shop-tovekbar.png", svg(380, 34, rect(2, 2, 376, 30, 15, "#ffffff", "#e6c58f", 2, opacity=0.9)))


def level_select(out):
    for s in range(1, 5):
        far, d = art_stages.panorama_far(s)
        mid, _ = art_stages.panorama_middle(s)
        scene = far + mid
        out[("LevelSelectSheet", "StageBackground%da.png" % s)] = svg(480, 160, scene, d)
        out[("LevelSelectSheet", "StageBackground%db.png" % s)] = svg(480, 160, '<g transform="translate(0 -160)">%s</g>' % scene, d)
        t = art_stages.THEMES[s]
        body = rect(30, 3, 200, 26, 13, t["top"], t["top_dark"], 2.5)
        body += poly([(30, 8), (10, 16), (30, 24)], t["top_dark"]) + poly([(230, 8), (250, 16), (230, 24)], t["top_dark"])
        body += star(60, 16, 8, "#ffffff", t["top_dark"], 1.5) + star(200, 16, 8, "#ffffff", t["top_dark"], 1.5)
        body += text(130, 16, "%d" % s, 20, "#ffffff", stroke=t["top_dark"], sw=4)
        file(out, "stage%da.png" % s, svg(260, 32, body))
    file(out, "stageUI-scorebar.png", svg(72, 18, rect(1, 1, 70, 16, 8, "#ffffff", "#c9a06a", 1.5, opacity=0.9)))
    colours = [("#7ed957", GREEN_DARK), ("#4fb3ff", BLUE_DARK), ("#ffb13d", "#c96d12"), ("#a57cff", PURPLE_DARK)]
    for n in range(1, 9):
        fill, dark = colours[(n - 1) // 2]
        gid, d = vgrad("#ffffff", fill)
        body = rect(4, 6, 64, 64, 16, dark) + rect(4, 3, 64, 64, 16, "url(#%s)" % gid, dark, 2.5)
        body += text(36, 35, str(n), 34, "#ffffff", stroke=dark, sw=5)
        out[("LevelSelectSheet", "LevelName%d.png" % n)] = svg(72, 72, body, d)
    body = rect(4, 6, 64, 64, 16, GREY_DARK) + rect(4, 3, 64, 64, 16, GREY, GREY_DARK, 2.5)
    body += path("M 26 34 L 26 26 Q 26 16 36 16 Q 46 16 46 26 L 46 34", stroke=GREY_DARK, sw=5)
    body += rect(22, 32, 28, 22, 5, "#ffd23f", GOLD_DARK, 2) + circle(36, 42, 3, GOLD_DARK)
    out[("LevelSelectSheet", "LevelLock.png")] = svg(72, 72, body)
    body = rect(3, 2, 2.5, 22, 1, "#8a6a4a") + path("M 5 3 L 22 8 L 5 14 Z", GOLD, GOLD_DARK, 1.5)
    out[("LevelSelectSheet", "LevelSelectPerfectFlag.png")] = svg(24, 24, body)
    for side, sign in (("Right", 1), ("Left", -1)):
        for look, fill, dark in (("", GOLD, GOLD_DARK), ("Down", "#e0a020", "#8a5a00"), ("Disable", GREY, GREY_DARK)):
            if sign > 0:
                pts = [(8, 6), (36, 24), (8, 42)]
            else:
                pts = [(32, 6), (4, 24), (32, 42)]
            body = poly([(x, y + 2) for x, y in pts], dark, dark, 6) + poly(pts, fill, dark, 4)
            out[("LevelSelectSheet", "Arrow%s%s.png" % (side, look))] = svg(40, 48, body)


def help_pages(out):
    out[("HelpSheet", "HelpBoard.png")] = svg(420, 280, panel(420, 280))

    def tap(x, y, n=1):
        b = ""
        for k in range(n):
            b += circle(x + k * 26, y, 11, "#ffffff", BLUE_DARK, 2.5) + circle(x + k * 26, y, 4, BLUE_DARK)
        return b

    def ground(x, y, w, fill=GREEN, dark=GREEN_DARK):
        return rect(x, y, w, 16, 6, fill, dark, 2)

    def arc(x1, y1, x2, y2, h):
        return path("M %g %g Q %g %g %g %g" % (x1, y1, (x1 + x2) / 2, y1 - h, x2, y2), stroke="#4fb3ff", sw=3) + \
            poly([(x2 - 6, y2 - 8), (x2 + 2, y2), (x2 + 5, y2 - 10)], "#4fb3ff")
    pages = []
    # 0: touch to jump
    pages.append(ground(20, 160, 320) + tovik(90, 140, 18, eyes="wide", mouth="o", arms="up") + arc(95, 118, 210, 140, 90) +
                 tovik(240, 140, 18) + tap(170, 40))
    # 1: chained jumps
    b = ground(20, 170, 320) + tovik(60, 150, 16)
    for k, (x, y) in enumerate([(120, 110), (180, 70), (240, 40)]):
        b += tovik(x, y, 13, eyes="happy", mouth="open", arms="up", body=GOLD) + text(x + 22, y - 12, str(k + 1), 16, BLUE_DARK)
    b += tap(280, 120, 3)
    pages.append(b)
    # 2: platforms: plain, weak, glide, spring
    b = ""
    for k, (label, fill) in enumerate([("", GREEN), ("", WOOD), ("", "#a8e06a"), ("", RED)]):
        x = 20 + k * 85
        b += rect(x, 120, 70, 16, 6, fill, INK, 2)
    b += path("M 140 150 L 140 180", stroke=INK, sw=3) + poly([(134, 176), (140, 186), (146, 176)], INK)
    b += path("M 225 110 L 225 80", stroke=INK, sw=3) + poly([(219, 84), (225, 74), (231, 84)], INK)
    b += tovik(310, 60, 14, eyes="happy", mouth="open", arms="up") + path("M 310 110 L 310 82", stroke=RED, sw=3)
    b += tovik(55, 100, 14)
    pages.append(b)
    # 3: hazards hurt
    b = ground(20, 170, 320) + art_stages.spiky(60, 56, 1, "#b07adf", "#5e3a8a") + tovik(120, 150, 18, eyes="dizzy", mouth="o")
    b = ground(20, 170, 320) + group(art_stages.spiky(60, 56, 1, "#b07adf", "#5e3a8a"), "translate(200 116)")
    b += tovik(110, 150, 18, eyes="dizzy", mouth="o") + heart(110, 100, 10, "#e8dede", "#9a8a8a", 2, shine=False)
    b += text(140, 100, "-1", 20, RED, stroke="#ffffff", sw=4)
    pages.append(b)
    # 4: suns give points
    b = ground(20, 170, 320) + tovik(100, 150, 18, eyes="happy", mouth="open", arms="up") + sun_face(190, 90, 20)
    b += text(270, 90, "+5000", 24, GOLD_DARK, stroke="#ffffff", sw=4)
    for k in range(3):
        b += sun_face(130 + k * 50, 30, 10, rays=False)
    pages.append(b)
    # 5: hearts heal
    b = ground(20, 170, 320) + tovik(100, 150, 18, eyes="happy") + heart(190, 95, 16)
    b += text(260, 95, "+1", 26, RED, stroke="#ffffff", sw=4)
    for k in range(3):
        b += heart(140 + k * 34, 35, 9)
    pages.append(b)
    # 6: torches light the dark
    b = rect(20, 10, 320, 180, 16, "#10132e") + circle(120, 120, 70, "#fff6c0", opacity=0.25)
    b += ground(20, 170, 320, "#4a4a72", "#24285c") + tovik(120, 150, 18, eyes="wide", mouth="o")
    b += group(rect(8, 18, 6, 21, 2, "#b87333") + path("M 11 19 C 3 15 5 10 11 3 C 17 10 19 15 11 19 Z", "#ff9a2e", "#d9541e", 1.5),
               "translate(220 60) scale(1.6)")
    b += text(290, 90, "15s", 22, "#ffe14d", stroke="#10132e", sw=4)
    pages.append(b)
    # 7: items
    b = ""
    for k, (label, d) in enumerate([("×0.7", 2), ("+1", 3), ("", 4)]):
        x = 60 + k * 110
        b += rect(x - 40, 40, 80, 80, 16, "#e8f4ff", BLUE_DARK, 2.5)
        b += group(goods_icon(d), "translate(%g 50) scale(0.6)" % (x - 30))
        b += text(x, 150, label or "!", 22, BLUE_DARK, stroke="#ffffff", sw=4)
    pages.append(b)
    # 8: hearts and the shop
    b = ""
    for k in range(5):
        b += heart(40 + k * 34, 50, 12)
    b += text(224, 50, "8:00", 22, BLUE_DARK) + path("M 260 50 L 286 50", stroke=INK, sw=3) + heart(306, 50, 12)
    b += coin(80, 130, 22) + path("M 115 130 L 160 130", stroke=INK, sw=3) + poly([(156, 122), (168, 130), (156, 138)], INK)
    b += rect(180, 100, 150, 60, 14, "#ffe3a0", "#c98512", 2.5) + heart(220, 130, 12) + text(280, 130, "×10", 20, INK)
    pages.append(b)
    for i, b in enumerate(pages):
        out[("HelpSheet", "Help%d.png" % i)] = svg(336, 190, group(b, "scale(0.933)"))


_GOODS = {}


def goods_icon(d):
    # the same drawings as the shop's goods pictures, reused small on help pages
    out = {}
    goods(out)
    import re
    s = out[("files", "c%d.png" % d)]
    return re.sub(r"(?s)^.*?<defs>.*?</defs>\n|</svg>\s*$", "", s)


def trophy_icon(i):
    kind = i % 3 if i < 12 else None
    stage = i // 3 + 1 if i < 12 else None
    b = ""
    if i < 12:
        t = art_stages.THEMES[stage]
        b = circle(24, 24, 22, t["sky"][1], t["top_dark"], 2.5)
        if kind == 0:
            b += path("M 14 12 L 34 12 L 32 26 Q 24 34 16 26 Z", GOLD, GOLD_DARK, 2) + rect(20, 30, 8, 6, 1, GOLD_DARK)
            b += text(24, 19, str(stage), 11, GOLD_DARK)
        elif kind == 1:
            b += heart(24, 24, 11)
        else:
            b += sun_face(24, 24, 10)
        b += rect(6, 38, 36, 8, 4, t["top"], t["top_dark"], 1.5)
    else:
        fill, dark, icon = {
            12: ("#ffe3ea", RED_DARK, lambda: heart(17, 22, 7) + heart(31, 22, 7) + heart(24, 31, 7)),
            13: ("#fff6c0", GOLD_DARK, lambda: sun_face(16, 22, 6, rays=False) + sun_face(32, 22, 6, rays=False) +
                 sun_face(24, 32, 6, rays=False)),
            14: ("#ffe3ea", RED_DARK, lambda: heart(24, 22, 9) + text(24, 38, "99", 11, RED_DARK)),
            15: ("#e8f0ff", BLUE_DARK, lambda: poly([(8, 24), (42, 16), (22, 32)], "#ffffff", "#7a8ab8", 1.5) +
                 text(24, 38, "99", 11, BLUE_DARK)),
            16: ("#e8ffe0", GREEN_DARK, lambda: path("M 8 24 Q 24 8 40 24 Q 24 36 8 24 Z", "#a8e06a", "#4a8a2a", 1.5) +
                 text(24, 38, "99", 11, GREEN_DARK)),
            17: ("#e8e6ff", PURPLE_DARK, lambda: ellipse(24, 16, 7, 5, "#9fe8ff", "#3a8ab0", 1.2) +
                 ellipse(24, 24, 16, 5, "#c0c4dc", "#5a5e82", 1.5) + text(24, 38, "99", 11, PURPLE_DARK)),
            18: ("#f0f0f0", GREY_DARK, lambda: tovik(24, 22, 10, eyes="dizzy", mouth="o", feet=False) +
                 text(24, 39, "200", 10, GREY_DARK)),
            19: ("#2a2f6a", "#10132e", lambda: tovik(24, 26, 11, eyes="wide", mouth="smile") +
                 star(38, 10, 4, "#fff8c0", None, 0) + star(10, 12, 3, "#fff8c0", None, 0)),
        }[i]
        b = circle(24, 24, 22, fill, dark, 2.5) + icon()
    return b


def trophy_sheets(out):
    for lang in LANGS:
        sheet = "TrophySheet_" + lang
        gid, d = vgrad("#fff3dc", "#ffd9a8")
        body = rect(0, 0, 480, 320, 0, "url(#%s)" % gid)
        body += rect(8, 8, 464, 304, 22, "none", WOOD, 6)
        title = "TROPHIES" if lang == "en" else "트로피"
        body += rect(160, 2, 160, 30, 15, WOOD, WOOD_DARK, 2) + text(240, 17, title, 18, "#ffffff", lang, stroke=WOOD_DARK, sw=4)
        for i in range(12):
            x, y = 50 + 60 * (i // 3), 62 + 52 * (i % 3)
            body += circle(x, y, 27, "#ffffff", "#e6c58f", 2, opacity=0.7)
        for k in range(4):
            body += text(50 + 60 * k, 200, str(k + 1), 14, WOOD_DARK, lang)
        for x, y in [(318, 62), (422, 62), (292, 114), (344, 114), (396, 114), (448, 114), (318, 166), (422, 166)]:
            body += circle(x, y, 27, "#ffffff", "#e6c58f", 2, opacity=0.7)
        out[(sheet, "AwardBackground.png")] = svg(480, 320, body, d)
        out[(sheet, "AwardMetaTovin.png")] = svg(48, 48, circle(24, 24, 22, "#d8d8e0", GREY_DARK, 2.5) +
                                                 group(tovik(24, 26, 12, eyes="closed", mouth="smile"), opacity=0.35) +
                                                 text(24, 24, "?", 22, GREY_DARK))
        for i in range(20):
            out[(sheet, "A%02d.png" % (i + 1))] = svg(48, 48, trophy_icon(i))
            en_t, en_d, kr_t, kr_d = TROPHIES[i]
            t, dsc = (en_t, en_d) if lang == "en" else (kr_t, kr_d)
            body = rect(2, 2, 196, 96, 14, "#fffdf5", WOOD, 3)
            body += group(trophy_icon(i), "translate(10 10) scale(0.8)")
            body += text(118, 26, t, 14 if len(t) < 16 else 12, GOLD_DARK, lang, stroke=None)
            words = dsc.split(" ")
            rows, row = [], ""
            for w in words:
                if len(row) + len(w) + 1 > (24 if lang == "en" else 14) and row:
                    rows.append(row)
                    row = w
                else:
                    row = (row + " " + w).strip()
            rows.append(row)
            body += lines(100, 70, rows, 12, INK, lang, gap=1.35)
            out[(sheet, "A%02d_T.png" % (i + 1))] = svg(200, 100, body)


def build(out):
    word_buttons(out)
    localized_pictures(out)
    main_menu(out)
    title_sheets(out)
    panels(out)
    goods(out)
    shop(out)
    level_select(out)
    help_pages(out)
    trophy_sheets(out)
