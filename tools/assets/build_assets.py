#!/usr/bin/python3
"""Builds the game's resource folder (assets/) from its editable sources.

    /usr/bin/python3 tools/assets/build_assets.py [--svg] [--pictures] [--sounds] [--data]

With no option it does everything: regenerate the SVG sources (gen_svg.py),
render and pack the pictures, synthesise the sounds and write the data files.
Needs Debian's python3-pil, librsvg2-bin (rsvg-convert), sox with
libsox-fmt-mp3, and lame. The result is deterministic for a given set of
sources and tool versions, and it is committed, so building the game needs
none of these tools.

Pictures: every picture and sheet frame named in assets/manifest.json is
rendered from assets-src/svg/<sheet>/<frame>.svg (or assets-src/svg/files/
<name>.svg) at 1 SVG unit = 1 design point. Sheets are packed into power-of-two
textures of at most 2048 x 2048 with a plist in the common packer format 2
(untrimmed, unrotated frames).

Premultiplied alpha: the renderer blends with GL_ONE, GL_ONE_MINUS_SRC_ALPHA,
so every PNG written here stores colour channels already multiplied by alpha.
That keeps edges clean when sprites are scaled (no dark or light fringes from
the colour of fully transparent pixels). PNGs are 8-bit RGBA.
"""
import concurrent.futures
import io
import json
import os
import plistlib
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
SRC = os.path.join(ROOT, "assets-src")
SVG = os.path.join(SRC, "svg")
PADDING = 2
MAX_SIDE = 2048
# sox dithers and seeds its noise and pluck generators from the clock unless told
# to repeat itself; without -R every run gives different mp3 bytes.
SOX = ["sox", "-R"]


def render(svg_path):
    """SVG file -> premultiplied RGBA image."""
    png = subprocess.run(["rsvg-convert", "--format=png", svg_path], check=True, capture_output=True).stdout
    im = Image.open(io.BytesIO(png)).convert("RGBA")
    premultiplied = im.convert("RGBa")          # multiplies R, G, B by A
    return Image.frombytes("RGBA", im.size, premultiplied.tobytes())


def save_png(im, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    im.save(path, format="PNG", optimize=True)


def source_for(group, name):
    for g in (group, "files"):
        p = os.path.join(SVG, g, name[:-4] + ".svg")
        if os.path.isfile(p):
            return p
    raise FileNotFoundError("no SVG source for %s (looked in %s/ and files/)" % (name, group))


def pack(sizes):
    """Shelf packing of (name, w, h) into the smallest power-of-two rectangle.
    Returns (width, height, {name: (x, y)})."""
    order = sorted(sizes, key=lambda s: (-s[2], -s[1], s[0]))
    area = sum((w + PADDING) * (h + PADDING) for _, w, h in sizes)
    candidates = sorted({(w, h) for w in (64, 128, 256, 512, 1024, 2048) for h in (64, 128, 256, 512, 1024, 2048)
                         if w * h >= area and h <= 2 * w and w <= 2 * h}, key=lambda s: (s[0] * s[1], s[0]))
    for W, H in candidates:
        x = y = shelf = 0
        places = {}
        ok = True
        for name, w, h in order:
            if x + w + PADDING > W:
                x, y, shelf = 0, y + shelf, 0
            if w + PADDING > W or y + h + PADDING > H:
                ok = False
                break
            places[name] = (x + PADDING // 2, y + PADDING // 2)
            x += w + PADDING
            shelf = max(shelf, h + PADDING)
        if ok:
            return W, H, places
    raise ValueError("frames do not fit in %dx%d" % (MAX_SIDE, MAX_SIDE))


def sheet_plist(png_name, W, H, frames):
    out = {}
    for name, (x, y, w, h) in sorted(frames.items()):
        out[name] = {
            "frame": "{{%d,%d},{%d,%d}}" % (x, y, w, h),
            "offset": "{0,0}",
            "rotated": False,
            "sourceColorRect": "{{0,0},{%d,%d}}" % (w, h),
            "sourceSize": "{%d,%d}" % (w, h),
        }
    return {"frames": out, "metadata": {"format": 2, "textureFileName": png_name, "size": "{%d,%d}" % (W, H),
                                        "realTextureFileName": png_name}}


def localized_picture_names(manifest):
    names = set()
    loc = manifest["localization"]
    for fname in loc["files"].values():
        with open(os.path.join(ASSETS, fname), "rb") as f:
            texts = plistlib.load(f)
        for key in loc["pictureKeys"]:
            names.add(texts[key])
        for key, numbers in loc["formatPictureKeys"].items():
            for n in numbers:
                names.add(texts[key].replace("%d", str(n)))
    return names


def build_pictures(manifest):
    jobs = {}   # (group, name) -> svg path
    for sheet_name, sheet in manifest["sheets"].items():
        for frame in sheet["frames"]:
            jobs[(sheet_name, frame)] = source_for(sheet_name, frame)
    files = {p["name"] for p in manifest["pictures"] if p["load"] == "file"} | localized_picture_names(manifest)
    files.add(manifest["catalogue"]["ground"]["picture"])
    missing = []
    for name in files:
        try:
            jobs[("files", name)] = source_for("files", name)
        except FileNotFoundError as e:
            missing.append(str(e))
    if missing:
        raise SystemExit("\n".join(sorted(missing)))
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        images = dict(zip(jobs, pool.map(render, jobs.values())))
    for (group, name), im in images.items():
        if group == "files":
            save_png(im, os.path.join(ASSETS, name))
    for sheet_name, sheet in manifest["sheets"].items():
        frames = {f: images[(sheet_name, f)] for f in sheet["frames"]}
        W, H, places = pack([(n, im.width, im.height) for n, im in frames.items()])
        canvas = Image.new("RGBA", (W, H), (0, 0, 0, 0))
        rects = {}
        for n, im in frames.items():
            x, y = places[n]
            canvas.paste(im, (x, y))
            rects[n] = (x, y, im.width, im.height)
        save_png(canvas, os.path.join(ASSETS, sheet["png"]))
        with open(os.path.join(ASSETS, sheet["plist"]), "wb") as f:
            plistlib.dump(sheet_plist(sheet["png"], W, H, rects), f, sort_keys=True)
        print("sheet %-18s %4dx%-4d %3d frames" % (sheet_name, W, H, len(frames)))
    print("pictures: %d files" % len(files))


def render_music(recipe, wav, tmp):
    """A loop from note lists: each track is a text of "note:beats" tokens ("r"
    is a rest), synthesised note by note with sox, joined, then all tracks are
    mixed. The length is a whole number of bars, so the loop joins cleanly."""
    beat = 60.0 / recipe["bpm"]
    tracks = []
    for k, track in enumerate(recipe["tracks"]):
        notes = []
        for j, token in enumerate(track["notes"].split()):
            note, beats = token.split(":")
            dur = float(beats) * beat
            part = os.path.join(tmp, "t%d_%04d.wav" % (k, j))
            cmd = SOX + ["-n", "-r", "22050", "-c", "1", "-b", "16", part]
            if note == "r":
                cmd += ["trim", "0", "%.4f" % dur]
            else:
                cmd += ["synth", "%.4f" % dur, track["wave"], note, "fade", "q", "0.005", "%.4f" % dur,
                        "%.4f" % (dur * track.get("release", 0.4)), "vol", str(track.get("vol", 0.5))]
            subprocess.run(cmd, check=True, capture_output=True)
            notes.append(part)
        joined = os.path.join(tmp, "track%d.wav" % k)
        subprocess.run(SOX + notes + [joined], check=True, capture_output=True)
        tracks.append(joined)
    if len(tracks) == 1:
        shutil.copy(tracks[0], wav)
    else:
        subprocess.run(SOX + ["-m"] + tracks + [wav, "norm", "-3"], check=True, capture_output=True)


def build_sounds():
    """Renders each sound recipe of assets-src/sound/recipes.json with sox and
    encodes it as mono mp3 with lame."""
    with open(os.path.join(SRC, "sound", "recipes.json"), encoding="utf-8") as f:
        recipes = json.load(f)
    tmp = tempfile.mkdtemp(prefix="zb-sound-")
    try:
        for name, recipe in sorted(recipes["sounds"].items()):
            wav = os.path.join(tmp, os.path.basename(name) + ".wav")
            if "tracks" in recipe:
                render_music(recipe, wav, tmp)
                steps = []
            else:
                steps = recipe["steps"]
            parts = []
            for i, step in enumerate(steps):
                part = os.path.join(tmp, "%s.%d.wav" % (os.path.basename(name), i))
                cmd = SOX + ["-n", "-r", "22050", "-c", "1", "-b", "16", part] + step.split()
                subprocess.run(cmd, check=True, capture_output=True)
                parts.append(part)
            mix = recipe.get("join", "concatenate")
            if not parts:
                pass
            elif len(parts) == 1:
                shutil.copy(parts[0], wav)
            elif mix == "mix":
                subprocess.run(SOX + ["-m"] + parts + [wav], check=True, capture_output=True)
            else:
                subprocess.run(SOX + parts + [wav], check=True, capture_output=True)
            post = recipe.get("post", "")
            if post:
                fixed = wav + ".post.wav"
                subprocess.run(SOX + [wav, fixed] + post.split(), check=True, capture_output=True)
                os.replace(fixed, wav)
            out = os.path.join(ASSETS, name)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            rate = str(recipe.get("kbps", 48))
            subprocess.run(["lame", "--quiet", "-m", "m", "--cbr", "-b", rate, "--resample", "22.05", wav, out],
                           check=True, capture_output=True)
            print("sound %-24s %6d bytes" % (name, os.path.getsize(out)))
    finally:
        shutil.rmtree(tmp)


def main(argv):
    steps = {a.lstrip("-") for a in argv[1:]} or {"svg", "pictures", "sounds", "data"}
    with open(os.path.join(ASSETS, "manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    if "svg" in steps:
        subprocess.run([sys.executable, os.path.join(HERE, "gen_svg.py"), SVG], check=True)
    if "data" in steps:
        subprocess.run([sys.executable, os.path.join(HERE, "make_data.py"), ASSETS], check=True)
    if "pictures" in steps:
        build_pictures(manifest)
    if "sounds" in steps:
        build_sounds()
    if "pictures" in steps or "sounds" in steps:
        subprocess.run([sys.executable, os.path.join(HERE, "file_records.py"), ASSETS], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
