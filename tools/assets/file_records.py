#!/usr/bin/python3
"""The size and SHA-256 of every built asset file (sheets, pictures, sounds), kept in
assets/manifest.json under "files" so that a cut or damaged copy fails the asset check.

Usage: file_records.py <resource root>    rewrites the manifest's "files" from the folder

build_assets.py runs it after building pictures or sounds. Level and data files are not
recorded: their own format checks and check_data_in_sync.py cover them, and the level tools
rewrite them often.
"""
import hashlib
import json
import os
import sys


def recorded_names(manifest):
    names = set(manifest["sounds"])
    for sheet in manifest["sheets"].values():
        names.add(sheet["png"])
        names.add(sheet["plist"])
    for pic in manifest["pictures"]:
        if pic["load"] == "file":
            names.add(pic["name"])
    return sorted(names)


def file_record(path):
    with open(path, "rb") as f:
        data = f.read()
    return {"size": len(data), "sha256": hashlib.sha256(data).hexdigest()}


def record(root):
    path = os.path.join(root, "manifest.json")
    with open(path, encoding="utf-8") as f:
        manifest = json.load(f)
    manifest["files"] = {name: file_record(os.path.join(root, name))
                         for name in recorded_names(manifest) if os.path.isfile(os.path.join(root, name))}
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(manifest, indent=1, ensure_ascii=False))
    return len(manifest["files"])


def verify(root, manifest, report):
    """Reports each recorded file that is missing, or whose size or hash differ."""
    files = manifest.get("files", {})
    for name in recorded_names(manifest):
        if name not in files:
            report.fail("%s: no size and hash in the manifest (run tools/assets/file_records.py assets)" % name)
    for name, want in files.items():
        path = os.path.join(root, name)
        if not os.path.isfile(path):
            continue  # reported as missing by the checks of its kind
        got = file_record(path)
        if got["size"] != want["size"]:
            report.fail("%s: %d bytes, the manifest records %d (a cut or changed file)" % (name, got["size"], want["size"]))
        elif got["sha256"] != want["sha256"]:
            report.fail("%s: its contents differ from the manifest's hash (a damaged or changed file)" % name)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    print("recorded %d files" % record(sys.argv[1]))
