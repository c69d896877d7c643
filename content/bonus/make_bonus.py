#!/usr/bin/env python3
"""Writes the bonus round's world, its pets' animation sets and the replay's
bullet as glTF 2.0 files for mkm3g and mkanim.

- the world (`world`): a meadow before a wooded hill, seen by a hunter kneeling in
  the grass through a long lens (field of view FOV): the World with its haze, the node
  "worldTransform" (user parameter "rain" 0) holding the ground, the woods, bushes,
  rocks and grass in groups the game culls (user parameter "cull" 1), the sun
  and the sky's light, the camera spot (the Group "bonus_spot", its child
  "bonus_positionTransform" at eye height and the World's active camera
  "bonus_camera", its turn kept as a matrix) and the three pets' templates
  (pets.py): "dummy_rabbit_groundTransform", "dummy_prairie_dog_groundTransform"
  and "dummy_squirrel_groundTransform";
- a pet's animations (`anims KIND`): its pop-up and hit clips with the kill
  zone's and the tagging dummy's tracks, for mkanim (the set and its binding);
- the bullet (`bullet`): "bulletTransform", a rifle bullet drawn five times its
  size, its nose along +y (the way the bullet camera turns it).

    make_bonus.py world OUT.gltf [--show]
    make_bonus.py anims KIND OUT.gltf
    make_bonus.py bullet OUT.gltf
    make_bonus.py all OUTDIR

`all` writes bonus.gltf, the three KIND_anims.gltf and bullet.gltf.
`--show` sets each template on the field at one of its pop-up spots (the rabbit
on the left, the prairie dog in the middle, the squirrel on the right), standing
as its model rests, for looking at the world with m3gview. Python's standard
library only; the output depends on nothing but these scripts and the modules of
content/location, content/animals and content/world they import, so every run
writes the same bytes.
"""
import base64
import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source trees
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "world"))
sys.path.insert(0, os.path.join(HERE, "..", "location"))
import pets  # noqa: E402
import plans  # noqa: E402
from geometry import quat_axis, quat_r4, r4  # noqa: E402
from gltf_writer import Lcg  # noqa: E402
from images import atlas_image, ground_image  # noqa: E402
from make_location import Writer, landmark_meshes, save_json, tree_meshes  # noqa: E402
from noise import fbm, hash01, smoothstep, value_noise  # noqa: E402

SCREEN_W, SCREEN_H = 480, 320
FOV = 10.0            # the camera's vertical field of view (degrees)
VIEW_DISTANCE = 19.0  # from the camera spot to the middle of the field, along the ground
EYE = 1.3             # a hunter kneeling in the grass
FIELD_DROP = 36.0     # the field's middle lies this many pixels below the screen's
GROUND_TILE = 3.0     # metres one copy of the ground texture covers: fine, for the long lens
CELL = 30.0           # the side of a culled group of props
STYLE = plans.STYLES["american_midwest"]
WEATHER = plans.WEATHERS["clear"]
WOODS_EDGE = 175.0    # where the woods begin behind the field, far enough to show whole
# The field the pets use: the clips' +-12 m by +-3 m, shrunk by the dummies.
FIELD_HALF_X = 12.0 * pets.FIELD_SCALE + 0.5
FIELD_HALF_Y = 3.0 * pets.FIELD_SCALE + 0.5


def camera_tilt():
    """Degrees below the horizon: the field's middle FIELD_DROP px below the screen's."""
    height = EYE
    below = math.degrees(math.atan(FIELD_DROP / (SCREEN_H / 2.0) * math.tan(math.radians(FOV / 2))))
    return math.degrees(math.atan(height / VIEW_DISTANCE)) - below


# ---- the ground ----

def height(x, y):
    """The field and the meadow between it and the camera are flat at 0 (the pets
    rise through it, and nothing stands in the line of sight); behind the field
    the meadow rises gently, then steeply into the wooded hill that closes the view."""
    h = 0.0
    h += 0.01 * max(0.0, y - 10.0) + 0.004 * max(0.0, y - WOODS_EDGE + 10.0) ** 2
    # a gentle roll away from the field
    flat = smoothstep(FIELD_HALF_X + 3.0, FIELD_HALF_X + 9.0, abs(x)) + smoothstep(5.0, 12.0, abs(y))
    h += min(1.0, flat) * 1.4 * (fbm(x, y, 71, 3, 26.0) - 0.5)
    return h


def axis(low, high, fine_low, fine_high, fine, coarse):
    """Grid lines: `fine` apart over [fine_low, fine_high], `coarse` beyond."""
    out = [low]
    v = low
    while v < high:
        step = fine if fine_low <= v < fine_high else coarse
        v = min(high, v + step)
        if fine_low < v < fine_high and out[-1] < fine_low:
            v = fine_low
        out.append(round(v, 4))
    return out


GRASS = (112, 130, 58)
MEADOW = (146, 142, 74)
EARTH = (120, 100, 72)
WOODS = (74, 84, 46)


def ground_colour(x, y):
    def mix(a, b, t):
        return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))

    c = mix(GRASS, MEADOW, smoothstep(0.45, 0.65, fbm(x, y, 73, 3, 14.0)))
    c = mix(c, (c[0] * 0.78, c[1] * 0.9, c[2] * 0.7), smoothstep(0.55, 0.7, fbm(x, y, 75, 3, 5.0)))
    # the field is grazed short, with bare earth showing
    field = (1 - smoothstep(FIELD_HALF_X - 1.0, FIELD_HALF_X + 2.5, abs(x))) * (1 - smoothstep(1.5, 4.0, abs(y)))
    c = mix(c, EARTH, field * 0.45 * smoothstep(0.35, 0.6, fbm(x, y, 77, 3, 2.2)))
    c = mix(c, WOODS, smoothstep(WOODS_EDGE - 6.0, WOODS_EDGE + 8.0, y))
    grain = 1.0 + 0.1 * (value_noise(x / 1.7, y / 1.7, 79) - 0.5)
    return tuple(min(1.0, v / 255.0 * grain) for v in c)


def ground_normal(x, y):
    e = 0.25
    dx = (height(x + e, y) - height(x - e, y)) / (2 * e)
    dy = (height(x, y + e) - height(x, y - e)) / (2 * e)
    length = math.sqrt(dx * dx + dy * dy + 1.0)
    return (-dx / length, -dy / length, 1.0 / length)


# ---- what stands on it ----

def props():
    """(mesh name, x, y, z, turn in radians, scale) of every prop, in a fixed order."""
    rng = Lcg(3701)
    out = []

    def free(x, y, margin):
        # nothing on the field, nor between it and the camera
        return not (abs(x) < FIELD_HALF_X + margin and -VIEW_DISTANCE - 4 < y < FIELD_HALF_Y + margin)

    # the woods: rows of trees with their gaps, bushes along the edge
    kinds = [("oak", 3), ("oak_autumn", 2), ("pine", 3), ("maple_red", 1), ("birch", 2), ("maple_yellow", 1)]
    total = sum(w for _, w in kinds)

    def tree_kind():
        r = rng.next() * total
        for name, w in kinds:
            r -= w
            if r < 0:
                return name
        return kinds[-1][0]

    y = WOODS_EDGE
    row = 0
    while y < WOODS_EDGE + 95.0:
        x = -110.0 + rng.uniform(0.0, 6.0)
        while x < 110.0:
            ty = y + rng.uniform(-2.5, 2.5)
            if value_noise(x / 24.0, ty / 24.0, 83) > 0.25 or row > 1:
                out.append((tree_kind(), x, ty, height(x, ty) - 0.2, rng.uniform(0, 2 * math.pi),
                            rng.uniform(0.8, 1.15)))
            x += rng.uniform(6.0, 9.5)
        y += rng.uniform(6.0, 9.0)
        row += 1
    for k in range(40):
        x = -80.0 + 160.0 * (k + rng.next()) / 40
        y = WOODS_EDGE - rng.uniform(2.0, 12.0)
        out.append((rng.choice(["bush", "bush", "bush_dry"]), x, y, height(x, y) - 0.1, rng.uniform(0, 6.28),
                    rng.uniform(0.7, 1.2)))
    # the meadow behind the field: bushes, a few hay bales, two lone trees by the woods
    for x, y, name, s in ((-9.0, 38.0, "bush", 0.7), (11.0, 55.0, "bush_dry", 0.8), (-14.0, 82.0, "bush", 0.9),
                          (4.0, 120.0, "bush", 1.0), (18.0, 96.0, "bush_dry", 0.9), (-22.0, 130.0, "bush", 1.0),
                          (-7.0, 150.0, "oak_autumn", 1.0), (13.0, 158.0, "pine", 0.9)):
        out.append((name, x, y, height(x, y) - 0.1, hash01(int(x), int(y), 5) * 6.28, s))
    for x, y, turn in ((6.0, 64.0, 20.0), (8.6, 66.5, 75.0), (-16.0, 104.0, -30.0)):
        out.append(("hay", x, y, height(x, y), math.radians(turn), 1.0))
    # rocks
    for x, y, k, s in ((-7.5, 3.5, 0, 0.3), (8.2, -6.0, 1, 0.25), (-12.0, 14.0, 2, 0.45), (15.5, 31.0, 0, 0.6),
                       (2.5, 46.0, 2, 0.5)):
        out.append(("rock%d" % k, x, y, height(x, y) - 0.08, hash01(int(x * 10), int(y * 10), 7) * 6.28, s))
    # grass tufts, short on the grazed field's edge, taller further off
    for k in range(420):
        x = rng.uniform(-40.0, 40.0)
        y = rng.uniform(-16.0, 80.0)
        if not free(x, y, 1.0):
            continue
        out.append(("tuft%d" % (k % 3), x, y, height(x, y) - 0.02, rng.uniform(0, 6.28), rng.uniform(0.35, 0.6)))
    # a few low tufts on the field itself, between the pets' rows, so that it is
    # grazed grass and not a lawn; none taller than a pet's shoulder
    for k in range(40):
        x = rng.uniform(-FIELD_HALF_X, FIELD_HALF_X)
        y = rng.uniform(1.8, 5.0) if k % 2 else rng.uniform(-6.0, -2.2)
        out.append(("tuft%d" % (k % 3), x, y, -0.02, rng.uniform(0, 6.28), rng.uniform(0.25, 0.4)))
    return out


def light_node(doc, name, azimuth, elevation, light):
    """A directional light shining down its -z from azimuth and elevation (degrees)."""
    az, el = math.radians(azimuth), math.radians(elevation)
    d = (-math.cos(el) * math.cos(az), -math.cos(el) * math.sin(az), -math.sin(el))
    ax = (d[1], -d[0], 0.0)
    s = math.hypot(ax[0], ax[1])
    angle = math.degrees(math.acos(max(-1.0, min(1.0, -d[2]))))
    q = quat_axis((ax[0] / s, ax[1] / s, 0.0), angle) if s > 1e-9 else (0, 0, 0, 1)
    return doc.node({"name": name, "rotation": quat_r4(q), "extensions": {"KHR_lights_punctual": {"light": light}}})


class Document(Writer):
    """The location's glTF writer with the skins and the second sampler the pets bring."""

    def __init__(self):
        super().__init__()
        self.skins = []
        self.clamp_sampler = 1


def write_world(out_path, show=False):
    doc = Document()
    ground_texture = doc.image(ground_image(STYLE["seed"] + 5))
    atlas_texture = doc.image(atlas_image("clear"))
    ground_material = doc.material("Ground", (255, 255, 255), ground_texture)
    props_material = doc.material("Props", (255, 255, 255), atlas_texture)
    children = []

    # the terrain
    xs = axis(-160.0, 160.0, -18.0, 18.0, 1.0, 6.0)
    ys = axis(-60.0, 330.0, -12.0, 14.0, 1.0, 6.0)
    positions, normals, uvs, colours, indices = [], [], [], [], []
    for y in ys:
        for x in xs:
            positions.append((x, y, height(x, y)))
            normals.append(ground_normal(x, y))
            uvs.append((x / GROUND_TILE, y / GROUND_TILE))
            colours.append(ground_colour(x, y))
    n = len(xs)
    for j in range(len(ys) - 1):
        for i in range(n - 1):
            a, b, c, d = j * n + i, j * n + i + 1, (j + 1) * n + i + 1, (j + 1) * n + i
            indices += [a, b, c, a, c, d]
    children.append(doc.node({"name": "terrain", "mesh": doc.mesh("terrain", [
        doc.primitive(positions, normals, uvs, indices, ground_material, colours)])}))

    # the props, in culled groups
    meshes = tree_meshes(STYLE, "clear")
    meshes["hay"] = landmark_meshes(STYLE, "clear")["hay"]

    def mesh_of(name):
        if name not in doc.mesh_index:
            m = meshes[name]
            doc.mesh(name, [doc.primitive(m.positions, m.normals, m.uvs, m.indices, props_material)])
        return doc.mesh_index[name]

    cells = {}
    for prop in props():
        key = (int(math.floor(prop[1] / CELL)), int(math.floor(prop[2] / CELL)))
        cells.setdefault(key, []).append(prop)
    for key in sorted(cells):
        group = [doc.node({"mesh": mesh_of(name), "translation": [r4(x), r4(y), r4(z)],
                           "rotation": quat_r4(quat_axis((0, 0, 1), math.degrees(angle))), "scale": [r4(s)] * 3})
                 for name, x, y, z, angle, s in cells[key]]
        children.append(doc.node({"name": "props_%d_%d" % (key[0] + 10, key[1] + 10), "children": group,
                                  "extras": {"m3g_user_params": {"cull": 1}}}))

    # the camera spot, south of the field, looking north at it
    cameras = [{"name": "bonus_camera", "type": "perspective",
                "perspective": {"yfov": r4(math.radians(FOV)), "znear": 1.0, "zfar": 900.0,
                                "aspectRatio": SCREEN_W / float(SCREEN_H)}}]
    camera = doc.node({"name": "bonus_camera", "camera": 0,
                       "rotation": quat_r4(quat_axis((1, 0, 0), 90.0 - camera_tilt())),
                       "extras": {"m3g_matrix": True}})
    position = doc.node({"name": "bonus_positionTransform", "translation": [0, 0, EYE], "children": [camera]})
    # The camera comes first among the nodes that hold one: the World's active camera.
    spot = doc.node({"name": "bonus_spot", "children": [position],
                     "translation": [0, r4(-VIEW_DISTANCE), r4(height(0.0, -VIEW_DISTANCE))]})

    # the pets' templates
    templates = []
    shown = {"rabbit": "rabbit_01", "prairie_dog": "dog_05", "squirrel": "squirrel_08"}
    for kind in pets.KINDS:
        model = pets.model_of(kind)
        lift = (0.0, 0.0, 0.0 if show else pets.DUMMY_LIFT)
        dummy = pets.graft(doc, model, lift, pets.facing_camera())
        if show:
            at = pets.spot_of(model, shown[kind])
            doc.nodes[doc.nodes[dummy]["children"][0]]["translation"] = [pets.r6(c) for c in at]
        templates.append(dummy)
    children.append(doc.node({"name": "pets", "children": templates}))

    azimuth, elevation, sun_colour, sun_strength = WEATHER["sun"]
    sky_colour, sky_strength = WEATHER["sky_light"]
    lights = [{"name": "Sun", "type": "directional", "color": [r4(c / 255.0) for c in sun_colour],
               "intensity": sun_strength},
              {"name": "SkyLight", "type": "directional", "color": [r4(c / 255.0) for c in sky_colour],
               "intensity": sky_strength}]
    children.append(light_node(doc, "Sun", 240.0, 42.0, 0))
    children.append(light_node(doc, "SkyLight", 90.0, 80.0, 1))

    world_transform = doc.node({"name": "worldTransform", "children": [spot] + children,
                                "extras": {"m3g_user_params": {"rain": 0}}})
    haze = WEATHER["haze"]
    root = doc.node({"name": "World", "children": [world_transform], "extras": {
        "m3g_background": {"color": [r4(c / 255.0) for c in haze]},
        "m3g_fog": {"mode": "linear", "color": [r4(c / 255.0) for c in haze], "near": 70.0, "far": 800.0}}})
    document = {
        "asset": {"version": "2.0", "generator": "content/bonus/make_bonus.py"},
        "extensionsUsed": ["KHR_lights_punctual"],
        "extensions": {"KHR_lights_punctual": {"lights": lights}},
        "scene": 0,
        "scenes": [{"name": "bonus round", "nodes": [root]}],
        "nodes": doc.nodes,
        "meshes": doc.meshes,
        "materials": doc.materials,
        "cameras": cameras,
        "images": doc.images,
        "samplers": [{"magFilter": 9729, "minFilter": 9729, "wrapS": 10497, "wrapT": 10497},
                     {"magFilter": 9729, "minFilter": 9729, "wrapS": 33071, "wrapT": 33071}],
        "textures": doc.textures,
        "skins": doc.skins,
        "accessors": doc.b.accessors,
        "bufferViews": doc.b.views,
        "buffers": [{"byteLength": len(doc.b.data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(doc.b.data)).decode()}],
    }
    save_json(out_path, document)


def write_anims(kind, out_path):
    save_json(out_path, pets.animation_document(pets.model_of(kind)))


# ---- the bullet ----

BULLET_LENGTH = 0.16
BULLET_RADIUS = 0.02
BRASS = (0.8, 0.62, 0.28)
COPPER = (0.64, 0.34, 0.19)


def bullet_profile():
    """(y, radius, colour) from the base up to the tip: a boat-tail base in brass,
    the copper jacket, and the ogive to its point."""
    L, R = BULLET_LENGTH, BULLET_RADIUS
    rows = [(0.0, 0.0, BRASS), (0.0, 0.78 * R, BRASS), (0.1 * L, 0.9 * R, BRASS), (0.24 * L, R, BRASS),
            (0.24 * L, R, COPPER), (0.52 * L, R, COPPER)]
    for k in range(1, 7):
        t = k / 6.0
        # a tangent ogive: the jacket's side curving in to a point
        rows.append((0.52 * L + 0.48 * L * t, R * math.sqrt(max(0.0, 1.0 - t * t)) * (1.0 - 0.06 * t), COPPER))
    return rows


def write_bullet(out_path):
    from gltf_writer import Builder
    b = Builder()
    sides = 12
    positions, normals, colours, indices = [], [], [], []
    profile = bullet_profile()
    rings = []
    for k, (y, r, colour) in enumerate(profile):
        # the profile's slope gives the normal's lean along y
        prev = profile[max(0, k - 1)]
        nxt = profile[min(len(profile) - 1, k + 1)]
        dy, dr = nxt[0] - prev[0], nxt[1] - prev[1]
        lean = math.atan2(-dr, dy) if (dy or dr) else 0.0
        if r == 0.0:
            lean = -math.pi / 2 if y == 0.0 else math.pi / 2
        ring = []
        for s in range(sides):
            a = 2 * math.pi * s / sides
            c, sn = math.cos(a), math.sin(a)
            positions.append((r4(r * c), r4(y), r4(r * sn)))
            normals.append((r4(math.cos(lean) * c), r4(math.sin(lean)), r4(math.cos(lean) * sn)))
            colours.append(colour)
            ring.append(len(positions) - 1)
        rings.append(ring)
    for k in range(len(rings) - 1):
        if profile[k][0] == profile[k + 1][0] and profile[k][1] == profile[k + 1][1]:
            continue  # where the colour changes: the same place twice, no band between
        a, c = rings[k], rings[k + 1]
        for s in range(sides):
            s1 = (s + 1) % sides
            indices += [a[s], c[s1], a[s1], a[s], c[s], c[s1]]
    mesh = {"name": "bullet_mesh", "primitives": [{
        "attributes": {"POSITION": b.floats(positions, "VEC3", bounds=True), "NORMAL": b.floats(normals, "VEC3"),
                       "COLOR_0": b.floats([tuple(r4(v) for v in c) for c in colours], "VEC3")},
        "indices": b.indices(indices), "material": 0}]}
    nodes = [{"name": "bullet_mesh", "mesh": 0}, {"name": "bulletTransform", "children": [0]},
             {"name": "bullet", "children": [1]}]
    document = {
        "asset": {"version": "2.0", "generator": "content/bonus/make_bonus.py"},
        "scene": 0,
        "scenes": [{"name": "bullet", "nodes": [2]}],
        "nodes": nodes,
        "meshes": [mesh],
        "materials": [{"name": "Bullet", "pbrMetallicRoughness": {"baseColorFactor": [1.0, 1.0, 1.0, 1.0],
                                                                 "metallicFactor": 0.0, "roughnessFactor": 0.6}}],
        "accessors": b.accessors,
        "bufferViews": b.views,
        "buffers": [{"byteLength": len(b.data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(b.data)).decode()}],
    }
    save_json(out_path, document)


def main():
    args = sys.argv[1:]
    if args[:1] == ["world"] and len(args) in (2, 3) and (len(args) == 2 or args[2] == "--show"):
        write_world(args[1], show=len(args) == 3)
    elif args[:1] == ["anims"] and len(args) == 3 and args[1] in pets.KINDS:
        write_anims(args[1], args[2])
    elif args[:1] == ["bullet"] and len(args) == 2:
        write_bullet(args[1])
    elif args[:1] == ["all"] and len(args) == 2:
        out = args[1]
        os.makedirs(out, exist_ok=True)
        write_world(os.path.join(out, "bonus.gltf"))
        for kind in pets.KINDS:
            write_anims(kind, os.path.join(out, kind + "_anims.gltf"))
        write_bullet(os.path.join(out, "bullet.gltf"))
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
