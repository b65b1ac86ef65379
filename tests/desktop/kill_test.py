#!/usr/bin/python3
"""Kills the shipped game (headless) while it saves a won level, then starts it again: every
record found after a kill is the whole record before the win or the whole record after it, and
the restart keeps it.

Usage: kill_test.py ZUNBARO ASSETS_DIR WORK_DIR [ROUNDS]

The game plays level 1-1 from a copy of ASSETS_DIR whose 1-1 is a short course the player wins
without a touch. One full run finds when the win is saved; each round kills a fresh start at a
random moment around that time (SIGKILL), restarts the game on the same data, and reads the
store with SQLite. Prints the figures (kills, found before/after, mixed) and exits 1 on any mix.
"""
import os
import plistlib
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import time

WON = {"level0": "0,1,0,0", "level1": "0,0,0,0", "score0": "3100"}
BEFORE = {"level0": "0,0,0,0", "level1": "1,0,0,0", "score0": "0"}
WON_COPY_PIECE = ";3100,0,1,0,0;"


def short_course(assets):
    records = {}
    for i, (name, t, x, y, length) in enumerate([("Grass", 0, -5, -1, 40), ("Goal", 3, 4.99, 0.8113, 0)]):
        records[str(i)] = {"flipX": "0", "length": str(length), "maxRand": "0", "minRand": "0", "name": name,
                           "params": "", "script": "", "speed": "-3", "time": str(t), "x": str(x), "y": str(y)}
    with open(os.path.join(assets, "levels", "Level1_01.plist"), "wb") as f:
        plistlib.dump({"gameobjects": records}, f)


def game(zunbaro, assets, data, frames, level):
    args = [zunbaro, "--headless", "--frames", str(frames), "--size", "480x320", "--assets", assets,
            "--data", data, "--store", "fail"]
    if level:
        args += ["--level", "0"]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    return subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def record(data):
    """The committed values the test looks at, or None when the store cannot be read."""
    path = os.path.join(data, "zunbaro.db")
    if not os.path.exists(path):
        return {}
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True, timeout=5)
    try:
        if db.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
            return None
        values = {k: str(v) for k, v in db.execute("SELECT key, value FROM kv")}
    finally:
        db.close()
    return values


def verdict(values):
    if values is None:
        return "damaged"
    if not values:
        return "empty"
    mine = {k: values.get(k) for k in WON}
    copy_won = WON_COPY_PIECE in values.get("hostcopy", "")
    if mine == WON and copy_won:
        return "won"
    if mine == BEFORE and not copy_won:
        return "before"
    return "mixed %r (copy %s)" % (mine, "won" if copy_won else "before")


def main(argv):
    zunbaro, source_assets, work = argv[1], argv[2], argv[3]
    rounds = int(argv[4]) if len(argv) > 4 else 8
    shutil.rmtree(work, ignore_errors=True)
    assets = os.path.join(work, "assets")
    shutil.copytree(source_assets, assets, symlinks=False)
    short_course(assets)

    # The record before the win: a start that plays nothing.
    before = os.path.join(work, "before")
    if game(zunbaro, assets, before, 30, False).wait(timeout=120) != 0 or verdict(record(before)) != "before":
        print("FAIL the first start did not make a fresh record: %r" % record(before))
        return 1

    # When the win is saved, from one whole run.
    probe = os.path.join(work, "probe")
    shutil.copytree(before, probe)
    started = time.monotonic()
    run = game(zunbaro, assets, probe, 600, True)
    saved_at = None
    while run.poll() is None:
        values = None
        try:
            values = record(probe)
        except sqlite3.Error:
            pass
        if saved_at is None and values and values.get("level0") == WON["level0"]:
            saved_at = time.monotonic() - started
        time.sleep(0.01)
    if run.returncode != 0 or verdict(record(probe)) != "won" or saved_at is None:
        print("FAIL the probe run did not win 1-1 (exit %s): %r" % (run.returncode, record(probe)))
        return 1
    print("the win is saved %.2f s after the start" % saved_at)

    rng = random.Random(20261225)
    counts = {}
    failures = 0
    for n in range(rounds):
        data = os.path.join(work, "round-%d" % n)
        shutil.copytree(before, data)
        delay = max(0.05, saved_at + rng.uniform(-0.6, 0.1))
        run = game(zunbaro, assets, data, 600, True)
        time.sleep(delay)
        run.send_signal(signal.SIGKILL)
        run.wait()
        found = verdict(record(data))
        counts[found] = counts.get(found, 0) + 1
        restart = game(zunbaro, assets, data, 30, False)
        _, err = restart.communicate(timeout=120)
        after = verdict(record(data))
        ok = found in ("before", "won") and restart.returncode == 0 and after == found
        failures += not ok
        print("%s kill %d at %.2f s: %s; restart exit %d: %s" % ("ok  " if ok else "FAIL", n, delay, found,
                                                             restart.returncode, after))
        if not ok:
            print(err.decode(errors="replace")[-1500:])
    print("kills: %d, found %s, mixed or lost: %d" % (rounds, counts, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
