#!/usr/bin/python3
"""Writes the editable SVG sources of every picture into assets-src/svg/.

The drawings are made from a few parametrised shapes and palettes (svgkit.py,
art_*.py). Each picture becomes one SVG file, 1 SVG unit = 1 design point:
assets-src/svg/<sheet>/<frame>.svg for sheet frames and
assets-src/svg/files/<picture>.svg for pictures loaded as files. An artist may
edit or replace any of them; build_assets.py renders whatever is there.
Running this again overwrites the generated SVGs, so hand-edited files should be
listed in assets-src/svg/KEEP (one path per line, relative to assets-src/svg).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import art_common  # noqa: E402
import art_menus  # noqa: E402
import art_stages  # noqa: E402


def main(argv):
    dest = argv[1] if len(argv) > 1 else os.path.join(HERE, "..", "..", "assets-src", "svg")
    keep_file = os.path.join(dest, "KEEP")
    keep = set()
    if os.path.isfile(keep_file):
        keep = {l.strip() for l in open(keep_file, encoding="utf-8") if l.strip() and not l.startswith("#")}
    out = {}
    for module in (art_common, art_stages, art_menus):
        module.build(out)
    written = 0
    for (group, name), content in sorted(out.items()):
        rel = os.path.join(group, name[:-4] + ".svg")
        if rel in keep:
            continue
        path = os.path.join(dest, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(content)
        written += 1
    print("gen_svg: %d SVG files in %s" % (written, os.path.normpath(dest)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
