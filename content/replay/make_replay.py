#!/usr/bin/env python3
"""Writes the replay's world and its camera's flight as glTF 2.0 files for mkm3g
and mkanim.

- the world (`world`): a small clearing in the woods where the kill is shown: the
  World with its haze and a plain sky colour, a flat grassy clearing ringed by
  bushes and trees, the sun and the sky's light; the stand
  "animal_dummyTransform" the animal is hung on (its local +y up, its +z the way
  the animal faces: east), under it the kill's ray "kill_rayTransform" (a thin
  bright rod along the group's -y, which the replay turns along the shot); and
  the camera's pivot "camera_pivotTransform" above the stand, holding the World's
  active camera "replay_camera" south of the animal, looking at it;
- the camera's flight (`anims`): "camera_fly", one turn of the pivot about the
  world's z, for mkanim (the set and the world's binding).

    make_replay.py world OUT.gltf
    make_replay.py anims OUT.gltf
    make_replay.py all OUTDIR

`all` writes replay.gltf and replay_anims.gltf. Python's standard library only;
the output depends on nothing but this script and the modules of
content/location and content/world it imports, so every run writes the same
bytes.
"""
import base64
import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source trees
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "world"))
sys.path.insert(0, os.path.join(HERE, "..", "location"))
import plans  # noqa: E402
from geometry import facing, quat_axis, quat_r4, r4  # noqa: E402
from gltf_writer import Builder, Lcg  # noqa: E402
from images import atlas_image, ground_image  # noqa: E402
from make_location import Writer, save_json, tree_meshes  # noqa: E402
from noise import fbm, smoothstep, value_noise  # noqa: E402

SCREEN_W, SCREEN_H = 480, 320
FOV = 40.0              # the camera's vertical field of view (degrees)
ORBIT_RADIUS = 3.8      # from the animal to the camera, along the ground
EYE = 1.5               # the camera's height over the clearing
AIM_HEIGHT = 0.8        # the point the camera looks at: a standing animal's middle
FLY_SECONDS = 20.0      # one turn round the animal at normal speed
FLY_STEP = 30.0         # degrees between the flight's keys
CLEARING = 9.0          # the flat grass round the animal
GROUND_TILE = 4.0       # metres one copy of the ground texture covers
STYLE = plans.STYLES["american_midwest"]
WEATHER = plans.WEATHERS["clear"]
# The kill's ray: a rod through the hit point back along the shot.
RAY_BACK = 6.0
RAY_THROUGH = 0.35
RAY_RADIUS = 0.012
RAY_COLOUR = (1.0, 0.42, 0.12)


def height(x, y):
    """Flat where the animal and the camera are; a gentle roll under the woods."""
    d = math.hypot(x, y)
    return smoothstep(CLEARING, CLEARING + 8.0, d) * (0.3 + 1.6 * (fbm(x, y, 91, 3, 18.0) - 0.5))


GRASS = (108, 128, 56)
MEADOW = (140, 136, 70)
LITTER = (96, 84, 58)


def ground_colour(x, y):
    def mix(a, b, t):
        return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))

    c = mix(GRASS, MEADOW, smoothstep(0.45, 0.65, fbm(x, y, 93, 3, 6.0)))
    # leaf litter under the trees
    c = mix(c, LITTER, smoothstep(CLEARING + 2.0, CLEARING + 9.0, math.hypot(x, y)))
    grain = 1.0 + 0.1 * (value_noise(x / 1.3, y / 1.3, 95) - 0.5)
    return tuple(min(1.0, v / 255.0 * grain) for v in c)


def ground_normal(x, y):
    e = 0.25
    dx = (height(x + e, y) - height(x - e, y)) / (2 * e)
    dy = (height(x, y + e) - height(x, y - e)) / (2 * e)
    length = math.sqrt(dx * dx + dy * dy + 1.0)
    return (-dx / length, -dy / length, 1.0 / length)


def props():
    """(mesh name, x, y, z, turn in radians, scale) of every prop, in a fixed order."""
    rng = Lcg(3803)
    out = []
    kinds = ["oak", "pine", "oak_autumn", "birch", "pine", "maple_yellow", "spruce", "oak"]
    # two rings of trees round the clearing, closer behind the animal as the
    # camera first sees it (north), so that the woods close every view
    for ring, (low, high, count) in enumerate(((CLEARING + 4.0, CLEARING + 9.0, 22),
                                               (CLEARING + 11.0, CLEARING + 20.0, 30))):
        for k in range(count):
            a = 2 * math.pi * (k + rng.uniform(0.1, 0.9)) / count
            d = rng.uniform(low, high)
            x, y = d * math.cos(a), d * math.sin(a)
            out.append((kinds[(k + ring * 3) % len(kinds)], x, y, height(x, y) - 0.2, rng.uniform(0, 2 * math.pi),
                        rng.uniform(0.75, 1.1)))
    for k in range(18):
        a = 2 * math.pi * (k + rng.uniform(0.2, 0.8)) / 18
        d = rng.uniform(CLEARING + 0.5, CLEARING + 3.5)
        x, y = d * math.cos(a), d * math.sin(a)
        out.append((rng.choice(["bush", "bush", "bush_dry"]), x, y, height(x, y) - 0.1, rng.uniform(0, 6.28),
                    rng.uniform(0.6, 1.0)))
    for x, y, k, s in ((3.1, 2.4, 0, 0.25), (-4.6, -1.2, 1, 0.3), (6.5, -4.0, 2, 0.4)):
        out.append(("rock%d" % k, x, y, -0.06, rng.uniform(0, 6.28), s))
    # grass tufts on the clearing, none where the animal stands
    for k in range(90):
        x = rng.uniform(-CLEARING - 2.0, CLEARING + 2.0)
        y = rng.uniform(-CLEARING - 2.0, CLEARING + 2.0)
        if math.hypot(x, y) < 1.8 or math.hypot(x, y) > CLEARING + 2.0:
            continue
        out.append(("tuft%d" % (k % 3), x, y, height(x, y) - 0.02, rng.uniform(0, 6.28), rng.uniform(0.3, 0.55)))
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


def ray_primitive(doc, material):
    """An eight-sided rod along y from -RAY_BACK to RAY_THROUGH, capped at the far end."""
    sides = 8
    positions, normals, indices = [], [], []
    for y in (-RAY_BACK, RAY_THROUGH):
        for s in range(sides):
            a = 2 * math.pi * s / sides
            positions.append((RAY_RADIUS * math.cos(a), y, RAY_RADIUS * math.sin(a)))
            normals.append((math.cos(a), 0.0, math.sin(a)))
    for s in range(sides):
        s1 = (s + 1) % sides
        indices += [s, sides + s1, s1, s, sides + s, sides + s1]
    tip = len(positions)
    positions.append((0.0, RAY_THROUGH + RAY_RADIUS, 0.0))
    normals.append((0.0, 1.0, 0.0))
    for s in range(sides):
        indices += [sides + s, tip, sides + (s + 1) % sides]
    return doc.primitive(positions, normals, None, indices, material)


def camera_turn():
    """The camera south of the animal looks north at its middle: -z onto +y, tilted down."""
    tilt = math.degrees(math.atan2(EYE - AIM_HEIGHT, ORBIT_RADIUS))
    return quat_axis((1, 0, 0), 90.0 - tilt)


def write_world(out_path):
    doc = Writer()
    ground_texture = doc.image(ground_image(STYLE["seed"] + 7))
    atlas_texture = doc.image(atlas_image("clear"))
    ground_material = doc.material("Ground", (255, 255, 255), ground_texture)
    props_material = doc.material("Props", (255, 255, 255), atlas_texture)
    doc.materials.append({"name": "KillRay", "emissiveFactor": [r4(c) for c in RAY_COLOUR],
                          "pbrMetallicRoughness": {"baseColorFactor": [r4(c) for c in RAY_COLOUR] + [1.0],
                                                   "metallicFactor": 0.0, "roughnessFactor": 1.0}})
    ray_material = len(doc.materials) - 1
    children = []

    # the ground: fine over the clearing, coarse under the woods
    axis = [-60.0, -40.0, -30.0, -24.0] + [v * 1.0 for v in range(-20, 21)] + [24.0, 30.0, 40.0, 60.0]
    positions, normals, uvs, colours, indices = [], [], [], [], []
    for y in axis:
        for x in axis:
            positions.append((x, y, height(x, y)))
            normals.append(ground_normal(x, y))
            uvs.append((x / GROUND_TILE, y / GROUND_TILE))
            colours.append(ground_colour(x, y))
    n = len(axis)
    for j in range(n - 1):
        for i in range(n - 1):
            a, b, c, d = j * n + i, j * n + i + 1, (j + 1) * n + i + 1, (j + 1) * n + i
            indices += [a, b, c, a, c, d]
    children.append(doc.node({"name": "terrain", "mesh": doc.mesh("terrain", [
        doc.primitive(positions, normals, uvs, indices, ground_material, colours)])}))

    meshes = tree_meshes(STYLE, "clear")

    def mesh_of(name):
        if name not in doc.mesh_index:
            m = meshes[name]
            doc.mesh(name, [doc.primitive(m.positions, m.normals, m.uvs, m.indices, props_material)])
        return doc.mesh_index[name]

    group = [doc.node({"mesh": mesh_of(name), "translation": [r4(x), r4(y), r4(z)],
                       "rotation": quat_r4(quat_axis((0, 0, 1), math.degrees(angle))), "scale": [r4(s)] * 3})
             for name, x, y, z, angle, s in props()]
    children.append(doc.node({"name": "props", "children": group}))

    # the stand the animal is hung on, with the kill's ray under it
    ray_mesh = doc.node({"name": "kill_ray_mesh", "mesh": doc.mesh("kill_ray_mesh",
                                                                   [ray_primitive(doc, ray_material)])})
    ray = doc.node({"name": "kill_rayTransform", "children": [ray_mesh]})
    children.append(doc.node({"name": "animal_dummyTransform", "rotation": quat_r4(facing(0.0)),
                              "children": [ray], "extras": {"m3g_matrix": True}}))

    # the camera on its pivot; the flight turns the pivot
    cameras = [{"name": "replay_camera", "type": "perspective",
                "perspective": {"yfov": r4(math.radians(FOV)), "znear": 0.2, "zfar": 200.0,
                                "aspectRatio": SCREEN_W / float(SCREEN_H)}}]
    camera = doc.node({"name": "replay_camera", "camera": 0, "translation": [0.0, r4(-ORBIT_RADIUS), EYE],
                       "rotation": quat_r4(camera_turn()), "extras": {"m3g_matrix": True}})
    # The camera comes first among the nodes that hold one: the World's active camera.
    children.insert(0, doc.node({"name": "camera_pivotTransform", "children": [camera]}))

    azimuth, elevation, sun_colour, sun_strength = WEATHER["sun"]
    sky_colour, sky_strength = WEATHER["sky_light"]
    lights = [{"name": "Sun", "type": "directional", "color": [r4(c / 255.0) for c in sun_colour],
               "intensity": sun_strength},
              {"name": "SkyLight", "type": "directional", "color": [r4(c / 255.0) for c in sky_colour],
               "intensity": sky_strength}]
    children.append(light_node(doc, "Sun", 240.0, 42.0, 0))
    children.append(light_node(doc, "SkyLight", 90.0, 80.0, 1))

    haze = WEATHER["haze"]
    root = doc.node({"name": "World", "children": children, "extras": {
        "m3g_background": {"color": [r4(c / 255.0) for c in WEATHER["horizon"]]},
        "m3g_fog": {"mode": "linear", "color": [r4(c / 255.0) for c in haze], "near": 30.0, "far": 160.0}}})
    document = {
        "asset": {"version": "2.0", "generator": "content/replay/make_replay.py"},
        "extensionsUsed": ["KHR_lights_punctual"],
        "extensions": {"KHR_lights_punctual": {"lights": lights}},
        "scene": 0,
        "scenes": [{"name": "replay", "nodes": [root]}],
        "nodes": doc.nodes,
        "meshes": doc.meshes,
        "materials": doc.materials,
        "cameras": cameras,
        "images": doc.images,
        "samplers": [{"magFilter": 9729, "minFilter": 9729, "wrapS": 10497, "wrapT": 10497}],
        "textures": doc.textures,
        "accessors": doc.b.accessors,
        "bufferViews": doc.b.views,
        "buffers": [{"byteLength": len(doc.b.data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(doc.b.data)).decode()}],
    }
    save_json(out_path, document)


def write_anims(out_path):
    """"camera_fly": the pivot's whole turn, a key every FLY_STEP degrees; the
    first and last keys are the same turn, so that the looped flight runs on
    without a jump."""
    b = Builder()
    steps = int(round(360.0 / FLY_STEP))
    times = [(r4(FLY_SECONDS * k / steps),) for k in range(steps + 1)]
    turns = [tuple(quat_r4(quat_axis((0, 0, 1), FLY_STEP * k))) for k in range(steps + 1)]
    t_acc = b.floats(times, "SCALAR", target=None, bounds=True)
    r_acc = b.floats(turns, "VEC4", target=None)
    document = {
        "asset": {"version": "2.0", "generator": "content/replay/make_replay.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "camera_pivotTransform"}],
        "animations": [{"name": "camera_fly",
                        "samplers": [{"input": t_acc, "output": r_acc, "interpolation": "LINEAR"}],
                        "channels": [{"sampler": 0, "target": {"node": 0, "path": "rotation"}}]}],
        "accessors": b.accessors,
        "bufferViews": b.views,
        "buffers": [{"byteLength": len(b.data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(b.data)).decode()}],
    }
    save_json(out_path, document)


def main():
    args = sys.argv[1:]
    if args[:1] == ["world"] and len(args) == 2:
        write_world(args[1])
    elif args[:1] == ["anims"] and len(args) == 2:
        write_anims(args[1])
    elif args[:1] == ["all"] and len(args) == 2:
        out = args[1]
        os.makedirs(out, exist_ok=True)
        write_world(os.path.join(out, "replay.gltf"))
        write_anims(os.path.join(out, "replay_anims.gltf"))
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
