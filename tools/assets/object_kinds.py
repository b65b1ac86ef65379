"""The facts about each object type, read from object_kinds.json.

That file is the game's own object table (Classes/gameplay/ObjectKinds.cpp) written out; a test
fails when the two differ, so the asset and level tools never keep their own lists of types.
"""
import json
import os

_HERE = os.path.dirname(os.path.abspath(__file__))

with open(os.path.join(_HERE, "object_kinds.json"), encoding="utf-8") as _f:
    KINDS = {row["type"]: row for row in json.load(_f)}

# Platforms: their "frames" are one row of tiles, all drawn.
PEDAL_TYPES = frozenset(t for t, k in KINDS.items() if k["tiled"])
# What the player lands on: the platforms and the spring.
PLATFORM_TYPES = frozenset(t for t, k in KINDS.items() if k["standable"])
# Everything else plays its "nomal" frames (and hazards their "hurt" frames).
BLOCK_TYPES = frozenset(t for t in KINDS if t not in PLATFORM_TYPES)
HURT_TYPES = frozenset(t for t, k in KINDS.items() if k["hurts"])
# Objects in the level's common node, drawn from the common sheet.
COMMON_TYPES = frozenset(t for t, k in KINDS.items() if k["node"] == "common")
