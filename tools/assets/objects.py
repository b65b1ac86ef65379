"""The kinds of level objects: catalogue names, types, frames and picture sizes.

One table feeds three tools: the SVG generator draws each frame at the size given
here, the builder writes "gameobjects.plist" from it (sizes in metres measured on
the rendered frames) and the level maker places objects by these sizes.

Sizes are in design points (53 points per metre). Every frame of one object has
the same size, so an animation never shifts the object.
"""

POINTS_PER_METRE = 53

# name: (type, stage or 0 for the common sheet, frames, (w, h) of each frame,
#        "nomal" indices, "hurt" indices)
# Platforms (PEDAL_TYPES, from object_kinds.json) list their tile row in "frames"; blocks list
# their animation frames; springs (type 5) play all their frames once on landing.
OBJECTS = {
    # shared by every stage (common node, common sheet)
    "Sun":       (2, 0, ["Sun_01.png", "Sun_02.png"], (32, 32), [0, 1], None),
    "Heart":     (3, 0, ["Heart_01.png", "Heart_02.png"], (28, 26), [0, 1], None),
    "Torch":     (6, 0, ["Torch_01.png", "Torch_02.png"], (22, 40), [0, 1], None),
    "Goal":      (4, 0, ["Goal_01.png", "Goal_02.png"], (44, 96), [0, 1], None),
    "GoalTrue":  (13, 0, ["GoalTrue_01.png", "GoalTrue_02.png"], (44, 96), [0, 1], None),
    "GoalHappy": (14, 0, ["GoalHappy_01.png", "GoalHappy_02.png"], (44, 96), [0, 1], None),
    # stage 1: the meadow
    "Grass":     (0, 1, ["S1_Grass.png"], (53, 36), None, None),
    "Thistle":   (1, 1, ["S1_Thistle_01.png", "S1_Thistle_02.png", "S1_Thistle_03.png"], (30, 28), [0, 1], [2, 0]),
    "Mushroom":  (5, 1, ["S1_Mushroom_01.png", "S1_Mushroom_02.png", "S1_Mushroom_03.png"], (106, 30), None, None),
    "Flower":    (7, 1, ["S1_Flower_01.png", "S1_Flower_02.png"], (24, 30), [0, 1], None),
    "Sign":      (7, 1, ["S1_Sign.png"], (30, 34), [0], None),
    "Plank":     (8, 1, ["S1_Plank.png"], (80, 18), None, None),
    "Dandelion": (9, 1, ["S1_Dandelion.png"], (72, 26), None, None),
    "Bee":       (10, 1, ["S1_Bee_01.png", "S1_Bee_02.png", "S1_Bee_03.png"], (34, 28), [0, 1], [2, 0]),
    # stage 2: the forest
    "Log":       (0, 2, ["S2_Log.png"], (53, 36), None, None),
    "Burr":      (1, 2, ["S2_Burr_01.png", "S2_Burr_02.png", "S2_Burr_03.png"], (30, 28), [0, 1], [2, 0]),
    "Toadstool": (5, 2, ["S2_Toadstool_01.png", "S2_Toadstool_02.png", "S2_Toadstool_03.png"], (106, 30), None, None),
    "Fern":      (7, 2, ["S2_Fern_01.png", "S2_Fern_02.png"], (36, 32), [0, 1], None),
    "Leaf":      (8, 2, ["S2_Leaf.png"], (80, 22), None, None),
    "BigLeaf":   (9, 2, ["S2_BigLeaf.png"], (90, 26), None, None),
    "Bat":       (10, 2, ["S2_Bat_01.png", "S2_Bat_02.png", "S2_Bat_03.png"], (40, 26), [0, 1], [2, 0]),
    # stage 3: the town in the sky
    "Roof":      (0, 3, ["S3_Roof.png"], (53, 36), None, None),
    "Crow":      (1, 3, ["S3_Crow_01.png", "S3_Crow_02.png", "S3_Crow_03.png"], (30, 28), [0, 1], [2, 0]),
    "Awning":    (5, 3, ["S3_Awning_01.png", "S3_Awning_02.png", "S3_Awning_03.png"], (106, 30), None, None),
    "Balloons":  (7, 3, ["S3_Balloons_01.png", "S3_Balloons_02.png"], (30, 48), [0, 1], None),
    "Cloud":     (8, 3, ["S3_Cloud.png"], (80, 24), None, None),
    "Kite":      (9, 3, ["S3_Kite.png"], (72, 26), None, None),
    "PaperPlane": (11, 3, ["S3_Plane.png"], (90, 24), None, None),
    "Pigeon":    (10, 3, ["S3_Pigeon_01.png", "S3_Pigeon_02.png", "S3_Pigeon_03.png"], (34, 26), [0, 1], [2, 0]),
    # stage 4: the night sky
    "MoonRock":  (0, 4, ["S4_Rock.png"], (53, 36), None, None),
    "Urchin":    (1, 4, ["S4_Urchin_01.png", "S4_Urchin_02.png", "S4_Urchin_03.png"], (30, 28), [0, 1], [2, 0]),
    "Pad":       (5, 4, ["S4_Pad_01.png", "S4_Pad_02.png", "S4_Pad_03.png"], (106, 30), None, None),
    "Planet":    (7, 4, ["S4_Planet_01.png", "S4_Planet_02.png"], (40, 32), [0, 1], None),
    "Meteor":    (8, 4, ["S4_Meteor.png"], (80, 24), None, None),
    "StarBoard": (9, 4, ["S4_Star.png"], (80, 22), None, None),
    "NightPlane": (11, 4, ["S4_Plane.png"], (90, 24), None, None),
    "Saucer":    (12, 4, ["S4_Saucer.png"], (90, 30), None, None),
    "Comet":     (10, 4, ["S4_Comet_01.png", "S4_Comet_02.png", "S4_Comet_03.png"], (44, 30), [0, 1], [2, 0]),
}

# The challenge run's rainbow ground: a picture file, not a sheet frame.
GROUND = ("GroundRainbow", "Ground_Rainbow.png", (480, 80))

from object_kinds import PEDAL_TYPES  # noqa: E402,F401  (the level maker imports it from here)

# Which object plays which part in a stage, for the level maker.
STAGE_ROLES = {
    1: dict(ground="Grass", hazard="Thistle", spring="Mushroom", scenery=["Flower", "Sign"], weak="Plank",
            glide="Dandelion", mover="Bee", floater=None, saucer=None),
    2: dict(ground="Log", hazard="Burr", spring="Toadstool", scenery=["Fern"], weak="Leaf",
            glide="BigLeaf", mover="Bat", floater=None, saucer=None),
    3: dict(ground="Roof", hazard="Crow", spring="Awning", scenery=["Balloons"], weak="Cloud",
            glide="Kite", mover="Pigeon", floater="PaperPlane", saucer=None),
    4: dict(ground="MoonRock", hazard="Urchin", spring="Pad", scenery=["Planet"], weak="Meteor",
            glide="StarBoard", mover="Comet", floater="NightPlane", saucer="Saucer"),
}


def metres(points):
    """Points to metres, rounded down at the fifth decimal so that a box measured
    in metres never reaches above the picture it stands for (a platform must be
    landable from exactly its own height)."""
    import math
    return math.floor(points / POINTS_PER_METRE * 100000) / 100000.0


def size_metres(name):
    t, _, frames, (w, h), _, _ = OBJECTS[name]
    count = len(frames) if t in PEDAL_TYPES else 1
    return metres(w * count), metres(h)
