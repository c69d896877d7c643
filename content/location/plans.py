"""The hunting grounds: the plan of each of the three areas (camera spots,
water, woods, landmarks, the lie of the land) and the look of each location and
weather (colours, tree kinds, light, fog, sky).

The world is z-up, in metres; x runs east and y north. A camera spot's `view`
is the direction it looks in, in degrees from east towards north; the other
locations take the American Midwest's plans mirrored east to west, with trees
of their own, so that every location has its own ground while the camera
configurations (spot names and counts) stay the same.
"""

LOCATIONS = ["american_midwest", "northern_europe", "western_russia", "mexico"]

# Weather variants: 0 a clear day, 1 snow (Mexico: a dry dusk), 2 rain.
WEATHER_NAMES = ["clear", "snow", "rain"]

# Area plans. Positions are (x, y); forests are ellipses (x, y, rx, ry) with
# ragged edges; `relief` the height of the rolling ground; `ridges` raise the
# ground along a line (x0, y0, x1, y1, height, half width); rivers and lakes
# are cut below the water level.
PLANS = [
    {   # area 0: the river woods
        "name": "river woods",
        "relief": 7.0,
        "water_level": 0.0,
        "ground": 3.2,
        "rivers": [{"points": [(-600, 150), (-420, 120), (-260, 95), (-150, 60), (-60, 30), (30, 25), (110, -5),
                               (200, -40), (300, -30), (420, -90), (600, -130)], "width": 13.0}],
        "lakes": [],
        "ridges": [(-520, 420, 520, 460, 24.0, 140.0), (-520, -470, 520, -430, 18.0, 130.0)],
        "forests": [(0, -235, 420, 80), (60, 225, 440, 80), (-305, -40, 90, 95), (275, 60, 75, 70),
                    (420, -230, 140, 100), (-420, 260, 120, 80), (205, -150, 50, 38), (-150, -75, 24, 17),
                    (85, -58, 20, 14), (-35, 72, 26, 16), (-120, 120, 40, 24)],
        "riparian": 26.0,
        "meadows": [(-40, -70, 150, 50), (60, 90, 110, 40)],
        "tracks": [[(-238, -100), (-190, -106), (-120, -104), (-60, -112), (0, -122), (35, -132)],
                   [(35, -132), (90, -125), (160, -138), (260, -150)]],
        "spots": [
            {"pos": (-60, -128), "view": 95, "eye": 1.6, "on": "tower"},
            {"pos": (125, -110), "view": 128, "eye": 1.7},
            {"pos": (66, 60), "view": 258, "eye": 1.6, "on": "tower"},
            {"pos": (-196, -30), "view": 22, "eye": 1.7},
        ],
        "landmarks": [
            {"kind": "cabin", "pos": (35, -142), "angle": 5},
            {"kind": "windmill", "pos": (68, -150), "angle": 75},
            {"kind": "dead_tree", "pos": (15, -52), "angle": 0, "scale": 1.3},
            {"kind": "fence", "points": [(-150, -92), (-95, -84), (-40, -88), (20, -94), (80, -86)]},
            {"kind": "hay", "pos": (-120, -60), "angle": 10},
            {"kind": "rocks", "pos": (160, -60), "count": 5},
            {"kind": "rocks", "pos": (-90, 70), "count": 3},
        ],
    },
    {   # area 1: the open prairie
        "name": "open prairie",
        "relief": 9.0,
        "water_level": 0.0,
        "ground": 3.0,
        "rivers": [],
        "lakes": [(110, 60, 55, 34)],
        "ridges": [(-560, 440, 560, 480, 16.0, 150.0), (-560, -480, 560, -440, 14.0, 150.0),
                   (-520, -500, -480, 500, 14.0, 140.0), (520, -500, 480, 500, 14.0, 140.0)],
        "forests": [(-360, 230, 120, 50), (330, -260, 130, 60), (-60, 330, 260, 50), (380, 250, 70, 40),
                    (260, 120, 60, 22), (-300, -200, 90, 30)],
        "riparian": 18.0,
        "meadows": [(0, 0, 300, 220)],
        "tracks": [[(-25, 98), (-40, 60), (-60, 20), (-100, -30), (-60, -80), (0, -95), (120, -140), (220, -230)]],
        "spots": [
            {"pos": (-90, -95), "view": 60, "eye": 1.7, "on": "blind"},
            {"pos": (150, -120), "view": 110, "eye": 1.7},
            {"pos": (-150, 70), "view": -10, "eye": 1.6, "on": "tower"},
        ],
        "landmarks": [
            {"kind": "barn", "pos": (-25, 112), "angle": 10},
            {"kind": "windmill", "pos": (12, 92), "angle": 250},
            {"kind": "fence", "points": [(-190, 10), (-120, 25), (-40, 15), (30, -15), (90, -40), (180, -30)]},
            {"kind": "fence", "points": [(-45, 85), (-5, 80), (30, 95)]},
            {"kind": "hay", "pos": (-30, -40), "angle": 30},
            {"kind": "hay", "pos": (-20, -48), "angle": 80},
            {"kind": "hay", "pos": (40, 130), "angle": 120},
            {"kind": "dead_tree", "pos": (60, -20), "angle": 40, "scale": 1.1},
            {"kind": "trees", "pos": (240, 10), "count": 6},
            {"kind": "trees", "pos": (-40, 170), "count": 5},
            {"kind": "rocks", "pos": (10, 70), "count": 4},
        ],
    },
    {   # area 2: the bluffs
        "name": "bluffs",
        "relief": 11.0,
        "water_level": 0.0,
        "ground": 4.0,
        "rivers": [{"points": [(-600, -40), (-380, -60), (-220, -30), (-100, -55), (20, -40), (140, -70),
                               (260, -50), (400, -85), (600, -70)], "width": 9.0}],
        "lakes": [],
        "ridges": [(-600, 150, 600, 190, 38.0, 110.0), (-600, -330, 600, -300, 26.0, 120.0),
                   (-150, 120, 60, 240, 14.0, 40.0)],
        "forests": [(0, 260, 520, 90), (0, -350, 500, 80), (-300, 110, 110, 50), (260, 120, 120, 45),
                    (-380, -200, 80, 60), (320, -210, 90, 50)],
        "riparian": 20.0,
        "meadows": [(0, -40, 260, 90)],
        "tracks": [[(28, -104), (10, -140), (-40, -200), (-160, -230)]],
        "bluff_rocks": True,
        "spots": [
            {"pos": (-60, 105), "view": 272, "eye": 1.7, "on": "blind"},
            {"pos": (120, 95), "view": 245, "eye": 1.7},
            {"pos": (-10, -190), "view": 85, "eye": 1.6, "on": "tower"},
            {"pos": (-210, -120), "view": 40, "eye": 1.7},
        ],
        "landmarks": [
            {"kind": "cabin", "pos": (28, -92), "angle": -15},
            {"kind": "windmill", "pos": (56, -80), "angle": 240},
            {"kind": "dead_tree", "pos": (40, 80), "angle": 70, "scale": 1.4},
            {"kind": "dead_tree", "pos": (-130, -10), "angle": 10, "scale": 1.0},
            {"kind": "fence", "points": [(60, -115), (110, -100), (160, -112), (220, -100)]},
            {"kind": "rocks", "pos": (-90, 40), "count": 6},
            {"kind": "rocks", "pos": (70, -110), "count": 4},
        ],
    },
]

# The stands of the four kinds: their distance from the spot that sees them
# best, how far and fast they flee (metres, metres a second) and whether they
# leap what lies in their path.
KINDS = [
    {"kind": "deer", "near": 38, "far": 95, "flight": 115, "speed": 10.0, "jumps": True, "cover": 0.35},
    {"kind": "bear", "near": 30, "far": 70, "flight": 85, "speed": 7.0, "jumps": False, "cover": 0.55},
    {"kind": "blackbear", "near": 30, "far": 72, "flight": 85, "speed": 7.5, "jumps": False, "cover": 0.55},
    {"kind": "antelope", "near": 55, "far": 130, "flight": 150, "speed": 13.0, "jumps": True, "cover": 0.25},
]

# Colours (0-255 RGB) of the atlas swatches that the locations share.
BASE_SWATCHES = {
    "bark": (92, 68, 48), "bark_dark": (62, 46, 34), "bark_birch": (226, 222, 210), "bark_dead": (140, 128, 112),
    "pine": (34, 70, 44), "pine_light": (48, 92, 54), "leaf": (72, 116, 46), "leaf_light": (104, 140, 58),
    "leaf_autumn": (196, 118, 36), "leaf_red": (168, 62, 30), "leaf_yellow": (212, 176, 58),
    "grass_tuft": (126, 140, 64), "grass_dry": (186, 166, 100), "rock": (128, 126, 120), "rock_dark": (92, 90, 88),
    "rock_light": (166, 162, 152), "wood": (134, 98, 62), "wood_dark": (84, 62, 42), "wood_grey": (122, 112, 98),
    "roof": (86, 80, 76), "roof_dark": (52, 48, 46), "wall_red": (150, 46, 36), "wall_white": (226, 222, 212),
    "wall_adobe": (196, 156, 112), "roof_tile": (164, 80, 50), "metal": (168, 172, 176), "metal_dark": (92, 96, 102),
    "hay": (206, 176, 92), "cactus": (70, 110, 66), "agave": (112, 138, 110), "stone": (120, 116, 110),
    "black": (24, 24, 24), "snow": (236, 240, 246), "window": (40, 48, 60), "door": (70, 50, 36),
    "bush": (66, 96, 44), "bush_dry": (130, 118, 70), "wall_log": (112, 80, 52), "moss": (84, 96, 56),
    "flag": (200, 60, 40), "twigs": (112, 100, 90), "twigs_dark": (84, 74, 66),
}

# The look of each location. Ground colours multiply the grey detail texture;
# `trees` weighs the kinds of tree of the woods, `open` those that stand alone.
STYLES = {
    "american_midwest": {
        "mirror": False, "seed": 11,
        "ground": {"grass": (118, 128, 62), "meadow": (150, 142, 78), "forest": (84, 86, 50), "bank": (120, 106, 80),
                   "rock": (122, 118, 108), "far": (92, 100, 66), "track": (128, 110, 84)},
        "trees": [("oak_autumn", 4), ("oak", 2), ("maple_red", 2), ("pine", 3), ("dead", 0.2)],
        "riparian": [("oak", 2), ("maple_yellow", 2), ("oak_autumn", 1)],
        "open": [("oak_autumn", 2), ("oak", 1)],
        "tufts": ["grass_dry", "grass_tuft"],
        "cabin_wall": "wall_log", "cabin_roof": "roof", "barn_wall": "wall_red", "barn_roof": "roof", "silo": True,
        "water": (70, 92, 100),
    },
    "northern_europe": {
        "mirror": True, "seed": 23,
        "ground": {"grass": (96, 118, 62), "meadow": (128, 132, 74), "forest": (70, 84, 52), "bank": (112, 104, 86),
                   "rock": (118, 118, 116), "far": (80, 96, 70), "track": (118, 106, 88)},
        "trees": [("spruce", 5), ("pine", 2), ("birch", 2)],
        "riparian": [("birch", 3), ("spruce", 1)],
        "open": [("birch", 2), ("spruce", 1)],
        "tufts": ["grass_tuft", "grass_dry"],
        "cabin_wall": "wall_red", "cabin_roof": "roof_dark", "barn_wall": "wall_red", "barn_roof": "roof_dark",
        "silo": False,
        "water": (58, 78, 90),
    },
    "western_russia": {
        "mirror": True, "seed": 37,
        "ground": {"grass": (108, 124, 60), "meadow": (146, 140, 80), "forest": (76, 86, 50), "bank": (118, 104, 82),
                   "rock": (120, 118, 112), "far": (86, 98, 68), "track": (120, 104, 82)},
        "trees": [("birch", 4), ("spruce", 2), ("oak", 1), ("birch_yellow", 2)],
        "riparian": [("birch_yellow", 2), ("birch", 2)],
        "open": [("birch", 2), ("birch_yellow", 1)],
        "tufts": ["grass_tuft", "grass_dry"],
        "cabin_wall": "wall_log", "cabin_roof": "roof_dark", "barn_wall": "wood_grey", "barn_roof": "roof",
        "silo": False,
        "water": (64, 84, 92),
    },
    "mexico": {
        "mirror": False, "seed": 51,
        "ground": {"grass": (164, 144, 92), "meadow": (182, 160, 104), "forest": (120, 110, 72), "bank": (150, 124, 90),
                   "rock": (160, 134, 106), "far": (140, 124, 90), "track": (170, 140, 104)},
        "trees": [("pine", 3), ("oak", 2), ("bush_dry", 2)],
        "riparian": [("oak", 2), ("bush", 1)],
        "open": [("cactus", 2), ("agave", 2), ("bush_dry", 2), ("oak", 1)],
        "tufts": ["grass_dry", "grass_dry"],
        "cabin_wall": "wall_adobe", "cabin_roof": "roof_tile", "barn_wall": "wall_adobe", "barn_roof": "roof_tile",
        "silo": False, "adobe": True, "forest_density": 0.55, "undergrowth": "bush_dry",
        "water": (76, 96, 96),
    },
}

# Weather: the sun (direction from the ground towards it: azimuth and elevation
# in degrees, colour and strength), a light from the sky above, the linear fog
# and the sky's colours from the zenith to the horizon, its clouds, and whether
# the game starts rain or snow particles ("rain" on worldTransform).
WEATHERS = {
    "clear": {"sun": (215, 38, (255, 244, 222), 1.0), "sky_light": ((150, 170, 200), 0.55),
              "fog": (180.0, 1100.0), "zenith": (86, 136, 204), "horizon": (196, 214, 226), "haze": (178, 190, 186),
              "clouds": 0.45, "cloud_colour": (250, 250, 252), "cloud_shade": (190, 198, 210), "wet": 0,
              "ground_tint": (1.0, 1.0, 1.0)},
    "snow": {"sun": (200, 26, (232, 236, 244), 0.55), "sky_light": ((200, 206, 216), 0.75),
             "fog": (50.0, 520.0), "zenith": (150, 158, 170), "horizon": (208, 212, 218), "haze": (200, 204, 210),
             "clouds": 1.0, "cloud_colour": (214, 218, 224), "cloud_shade": (168, 174, 184), "wet": 1,
             "ground_tint": (1.45, 1.5, 1.62), "snow": True},
    "rain": {"sun": (230, 30, (200, 204, 210), 0.45), "sky_light": ((150, 156, 166), 0.7),
             "fog": (35.0, 420.0), "zenith": (88, 96, 108), "horizon": (150, 156, 162), "haze": (132, 138, 142),
             "clouds": 1.0, "cloud_colour": (132, 138, 148), "cloud_shade": (96, 102, 112), "wet": 1,
             "ground_tint": (0.82, 0.86, 0.86)},
    "dusk": {"sun": (250, 14, (255, 186, 124), 1.0), "sky_light": ((150, 132, 156), 0.62),
             "fog": (120.0, 900.0), "zenith": (70, 82, 138), "horizon": (236, 168, 110), "haze": (186, 140, 112),
             "clouds": 0.55, "cloud_colour": (240, 150, 110), "cloud_shade": (150, 100, 110), "wet": 0,
             "ground_tint": (1.0, 0.9, 0.84)},
}


def weather_of(location, variant):
    if variant == 1 and location == "mexico":
        return "dusk"
    return WEATHER_NAMES[variant]
