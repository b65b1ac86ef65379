#!/usr/bin/python3
"""The asset check fails for a damaged copy of a built file: each case damages one file of a
copy of the resource folder and expects check_assets.py to name it."""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CHECK = os.path.join(ROOT, "tools", "assets", "check_assets.py")


def cut_in_half(path):
    with open(path, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(data[: len(data) // 2])


def flip_a_byte(path):
    with open(path, "r+b") as f:
        f.seek(os.path.getsize(path) // 2)
        b = f.read(1)
        f.seek(-1, os.SEEK_CUR)
        f.write(bytes([b[0] ^ 0x55]))


CASES = [
    ("a sound cut in half", "se/button_click.mp3", cut_in_half, "bytes, the manifest records"),
    ("a sheet picture with one byte changed", "UISheet.png", flip_a_byte, "differ from the manifest's hash"),
    ("a picture cut in half", "stage1a.png", cut_in_half, "bytes, the manifest records"),
]


def main():
    failures = 0
    with tempfile.TemporaryDirectory(prefix="zunbaro-assets-") as tmp:
        for name, target, damage, expected in CASES:
            copy = os.path.join(tmp, "assets")
            shutil.rmtree(copy, ignore_errors=True)
            shutil.copytree(os.path.join(ROOT, "assets"), copy)
            damage(os.path.join(copy, target))
            run = subprocess.run([sys.executable, CHECK, copy], capture_output=True, text=True)
            lines = [l for l in run.stdout.splitlines() if l.startswith("FAIL %s:" % target) and expected in l]
            if run.returncode != 1 or not lines:
                failures += 1
                print("FAIL %s: exit %d, output:\n%s" % (name, run.returncode, run.stdout[-2000:]))
            else:
                print("ok   %s: %s" % (name, lines[0]))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
