#!/usr/bin/python3
"""Checks that the committed data files are exactly what make_data.py writes today.

Usage: check_data_in_sync.py <resource root>

The catalogue, the trophy board and the levels are generated; an edit to the
generator (or to objects.py) that is not followed by a rebuild leaves the game
playing stale levels. Standard library only: the data step needs no art tool.
"""
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    root = argv[1]
    with tempfile.TemporaryDirectory(prefix="zb-data-") as fresh:
        subprocess.run([sys.executable, os.path.join(HERE, "make_data.py"), fresh], check=True)
        stale = []
        for folder, _, names in os.walk(fresh):
            for name in sorted(names):
                rel = os.path.relpath(os.path.join(folder, name), fresh)
                committed = os.path.join(root, rel)
                if not os.path.isfile(committed) or not filecmp.cmp(os.path.join(fresh, rel), committed, shallow=False):
                    stale.append(rel)
    for rel in stale:
        print("FAIL %s differs from what make_data.py writes; run tools/assets/build_assets.py --data" % rel)
    if stale:
        return 1
    print("data files in sync with make_data.py")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
