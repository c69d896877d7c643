#!/usr/bin/env python3
"""Writes the main menu's 3D scene as glTF 2.0: a lake at dawn seen from its
shore, the backdrop the main menu draws its list and icons over.

    make_menu.py SCENE.gltf ANIMATED.gltf

SCENE.gltf is what `mkm3g convert --embed-images` turns into the scene file;
ANIMATED.gltf is the same scene with its two clips, from which `mkanim` writes
the game's animation set and channel binding (the game plays them with its own
animation layer, so the scene file carries no animation of the engine's).

The scene: a single root node "menu_world" (the World), the camera
"menu_camera" on the rig "menu_camera_rig", two directional lights (a low warm
sun in front, a cool sky light from behind), the sky and the sun, the lake (a
fan about the camera's foot whose texture mirrors the sky and the shapes round
the lake), the shore with its pines, a log cabin with a lit window and a dock on
a point to the left, the far shore's treeline, hills and mountains in the haze,
and a buck, a doe and a bull moose (the animal figures of content/animals) at
the water. Everything that draws the eye stands in the left part of the view:
the menu's list and icons cover its right part, which holds open water and sky.

Clips (seconds here; the game's clips run in milliseconds):
- "world", 60 s: the rig's slow drift (a metre to either side, a slight turn and
  rise) and the animals' idle motion: grazing, looking round, a flick of the tail;
- "go1", 12 s: a gentle push of the camera in and up on its rig and back.
Both start together when the menu is built and loop, so each ends on its first
pose, and they move different nodes, so they never blend into each other.

Python's standard library only; the output depends on nothing but these
scripts and the modules of content/animals, content/world and content/art
(its noise) they import.
"""
import base64
import json
import math
import os
import sys
import tempfile

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "animals"))
sys.path.insert(0, os.path.join(HERE, "..", "world"))
sys.path.insert(0, os.path.join(HERE, "..", "art"))

import species  # noqa: E402
from figure import Mesh, add, cross, dot, norm, qaxis, qeuler, qmul, qnormal, r6  # noqa: E402
from make_world import Builder, Lcg  # noqa: E402
import scenery as sc  # noqa: E402

WORLD_SECONDS = 60.0
GO_SECONDS = 12.0
EYE_HEIGHT = 1.6  # over the ground at the camera's foot
PITCH = -3.0  # the rig looks this far down
FOV_Y = 38.0
ASPECT = 480.0 / 320.0


# ---------------------------------------------------------------- the writer

class Document:
    def __init__(self):
        self.b = Builder()
        self.nodes, self.meshes, self.materials = [], [], []
        self.images, self.textures, self.samplers, self.skins = [], [], [], []
        self.root_children = []

    def image(self, name, png):
        self.images.append({"name": name, "uri": "data:image/png;base64," + base64.b64encode(png).decode()})
        if not self.samplers:
            self.samplers.append({"magFilter": 9729, "minFilter": 9729, "wrapS": 33071, "wrapT": 33071})
        self.textures.append({"source": len(self.images) - 1, "sampler": 0})
        return len(self.textures) - 1

    def material(self, name, texture=None, base=(1.0, 1.0, 1.0), emissive=(0.0, 0.0, 0.0)):
        m = {"name": name, "pbrMetallicRoughness": {"baseColorFactor": [r6(c) for c in base] + [1.0],
                                                    "metallicFactor": 0.0, "roughnessFactor": 1.0},
             "emissiveFactor": [r6(c) for c in emissive]}
        if texture is not None:
            m["pbrMetallicRoughness"]["baseColorTexture"] = {"index": texture}
        self.materials.append(m)
        return len(self.materials) - 1

    def node(self, node, parent=None):
        self.nodes.append(node)
        index = len(self.nodes) - 1
        if parent is None:
            self.root_children.append(index)
        else:
            self.nodes[parent].setdefault("children", []).append(index)
        return index

    def mesh(self, name, positions, normals, uvs, indices, material, parent=None):
        b = self.b
        attributes = {"POSITION": b.floats(positions, "VEC3", bounds=True), "NORMAL": b.floats(normals, "VEC3")}
        if uvs:
            attributes["TEXCOORD_0"] = b.floats(uvs, "VEC2")
        self.meshes.append({"name": name, "primitives": [{"attributes": attributes, "indices": b.indices(indices),
                                                           "material": material}]})
        return self.node({"name": name, "mesh": len(self.meshes) - 1}, parent)

    def figure_mesh(self, name, mesh, material, parent=None):
        return self.mesh(name, [tuple(r6(c) for c in p) for p in mesh.positions], mesh.normals(), mesh.uvs(),
                         mesh.indices, material, parent)

    def grid_mesh(self, name, grid, material, parent=None):
        return self.mesh(name, grid.positions, grid.normals, grid.uvs, grid.indices, material, parent)

    def merge(self, source, rename):
        """Takes over a glTF document's root with its nodes, meshes, skins,
        materials and textures (buffers copied); returns the root's index."""
        b = self.b
        raw = base64.b64decode(source["buffers"][0]["uri"].split(",", 1)[1])
        views = []
        for v in source["bufferViews"]:
            start = v.get("byteOffset", 0)
            views.append(b._view(raw[start:start + v["byteLength"]], v.get("target")))
        accessors = []
        for a in source["accessors"]:
            a = dict(a)
            a["bufferView"] = views[a["bufferView"]]
            b.accessors.append(a)
            accessors.append(len(b.accessors) - 1)
        textures = []
        for t in source.get("textures", []):
            image = source["images"][t["source"]]
            self.images.append(dict(image))
            if not self.samplers:
                self.samplers.append(dict(source["samplers"][t["sampler"]]))
            self.textures.append({"source": len(self.images) - 1, "sampler": 0})
            textures.append(len(self.textures) - 1)
        materials = []
        for m in source.get("materials", []):
            m = json.loads(json.dumps(m))
            pbr = m.get("pbrMetallicRoughness", {})
            if "baseColorTexture" in pbr:
                pbr["baseColorTexture"]["index"] = textures[pbr["baseColorTexture"]["index"]]
            # A little light of their own, as the land has: no face goes black.
            m["emissiveFactor"] = [0.16, 0.14, 0.14]
            self.materials.append(m)
            materials.append(len(self.materials) - 1)
        meshes = []
        for m in source.get("meshes", []):
            m = json.loads(json.dumps(m))
            for p in m["primitives"]:
                p["attributes"] = {k: accessors[v] for k, v in p["attributes"].items()}
                p["indices"] = accessors[p["indices"]]
                p["material"] = materials[p["material"]]
            self.meshes.append(m)
            meshes.append(len(self.meshes) - 1)
        first = len(self.nodes)
        for n in source["nodes"]:
            n = json.loads(json.dumps(n))
            if "children" in n:
                n["children"] = [first + c for c in n["children"]]
            if "mesh" in n:
                n["mesh"] = meshes[n["mesh"]]
            if "skin" in n:
                n["skin"] = len(self.skins) + n["skin"]
            n["name"] = rename.get(n["name"], n["name"])
            self.nodes.append(n)
        for s in source.get("skins", []):
            s = dict(s)
            s["joints"] = [first + j for j in s["joints"]]
            s["skeleton"] = first + s["skeleton"]
            s["inverseBindMatrices"] = accessors[s["inverseBindMatrices"]]
            self.skins.append(s)
        root = first + source["scenes"][0]["nodes"][0]
        self.root_children.append(root)
        return root

    def write(self, path, lights, camera, animations=None):
        world = {"name": "menu_world", "children": self.root_children}
        nodes = self.nodes + [world]
        document = {
            "asset": {"version": "2.0", "generator": "content/menu/make_menu.py"},
            "extensionsUsed": ["KHR_lights_punctual"],
            "extensions": {"KHR_lights_punctual": {"lights": lights}},
            "scene": 0,
            "scenes": [{"name": "menu_world", "nodes": [len(nodes) - 1]}],
            "nodes": nodes,
            "meshes": self.meshes,
            "materials": self.materials,
            "cameras": [camera],
            "images": self.images,
            "samplers": self.samplers,
            "textures": self.textures,
            "accessors": self.b.accessors,
            "bufferViews": self.b.views,
            "buffers": [{"byteLength": len(self.b.data), "uri": "data:application/octet-stream;base64," +
                         base64.b64encode(bytes(self.b.data)).decode()}],
        }
        if self.skins:
            document["skins"] = self.skins
        if animations:
            document["animations"] = animations
        with open(path, "w", encoding="ascii", newline="\n") as out:
            json.dump(document, out, indent=1, sort_keys=True)
            out.write("\n")


def look_rotation(travel):
    """The rotation that turns -Z onto a direction (a light's or camera's frame)."""
    v = norm(travel)
    axis = cross((0.0, 0.0, -1.0), v)
    s = math.sqrt(dot(axis, axis))
    c = dot((0.0, 0.0, -1.0), v)
    if s < 1e-9:
        return (0.0, 0.0, 0.0, 1.0) if c > 0 else (0.0, 1.0, 0.0, 0.0)
    return qaxis(norm(axis), math.degrees(math.atan2(s, c)))


def q6(q):
    return [r6(c) for c in qnormal(q)]


# ---------------------------------------------------------------- the animals

def animal(doc, make, name, place, yaw, antlers=None):
    """One of content/animals' figures, without its pick zones and clips, stood at
    a place turned by yaw degrees (0 faces +Z); returns its model (for its bones
    and clips)."""
    model = make()
    holder = [n for n in model.skeleton.nodes if n[1]["name"] == "Player01 Dummy_antlersTransform"]
    model.skeleton.nodes = []
    clips = model.clips
    model.clips = []
    if antlers and holder:
        # The rack goes into the body's skin on the head bone, where the hunt's
        # holder would put it (nodes below bones are not kept by the converter).
        bone, node, _, position, _ = holder[0]
        rack = species.deer_antlers(model.palette, *antlers)
        body = model.body
        base = len(body.positions)
        for p, paint in zip(rack.positions, rack.paints):
            body.vertex(add(p, position), paint, [(bone, 1.0)])
        body.indices += [base + i for i in rack.indices]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, name + ".gltf")
        model.write(path)
        with open(path, encoding="ascii") as f:
            source = json.load(f)
    root = doc.merge(source, {model.ground_name: name + "_ground"})
    doc.nodes[root]["name"] = name
    doc.nodes[root]["translation"] = [r6(c) for c in place]
    doc.nodes[root]["rotation"] = q6(qaxis((0.0, 1.0, 0.0), yaw))
    model.clips = clips
    return model


def idle_track(model, schedule, rate=5):
    """The bones' rotations over the world clip: the model's idle clips played at
    the times given, each easing in from and out to the standing pose."""
    clips = {c.name: c for c in model.clips}
    times = [r6(WORLD_SECONDS * k / int(WORLD_SECONDS * rate)) for k in range(int(WORLD_SECONDS * rate) + 1)]

    def pose(t):
        for name, start in schedule:
            clip = clips[name]
            if start <= t <= start + clip.duration:
                u = t - start
                e = sc.smoothstep(0.0, 0.5, u) * sc.smoothstep(0.0, 0.5, clip.duration - u)
                return {k: tuple(a * e for a in v) for k, v in clip.pose(u).items() if len(v) == 3 and k[0] not in "@%"}
        return {}

    poses = [pose(t) for t in times]
    bones = sorted({k for p in poses for k in p}, key=model.skeleton.keys.index)
    tracks = []
    for key in bones:
        rows, last = [], None
        for p in poses:
            q = qnormal(qeuler(*p.get(key, (0.0, 0.0, 0.0))))
            if last is not None and sum(a * c for a, c in zip(q, last)) < 0:
                q = tuple(-c for c in q)
            last = q
            rows.append(tuple(r6(c) for c in q))
        tracks.append((model.skeleton.name(key), "rotation", times, rows))
    return tracks


# ---------------------------------------------------------------- the camera's moves

def rig_pose(t):
    """The rig at a time of the world clip: a slow drift that returns to its start."""
    a = 2 * math.pi * t / WORLD_SECONDS
    x = 0.9 * math.sin(a)
    y = 0.1 * math.sin(2 * a + 0.7)
    z = 0.35 * math.sin(a + 1.3)
    yaw = 1.3 * math.sin(a) + 0.4 * math.sin(2 * a + 2.0)
    pitch = PITCH + 0.35 * math.sin(a + 0.4)
    return (x, y, z), qmul(qaxis((0.0, 1.0, 0.0), yaw), qaxis((1.0, 0.0, 0.0), pitch))


def camera_pose(t):
    """The camera on its rig at a time of the go1 clip: in and up a little, and back."""
    k = 0.5 - 0.5 * math.cos(2 * math.pi * t / GO_SECONDS)
    return (0.0, 0.06 * k, -0.3 * k), qaxis((1.0, 0.0, 0.0), 0.5 * k)


def flock_pose(t):
    """Where the geese are: from off the view's right edge at 4 s across the sky
    to beyond its left edge by 46 s, then, out of sight, up above the view, back
    over it and down again to where they started, by the end of the clip."""
    def at(az, el, d):
        a = math.radians(az)
        return (d * math.sin(a), d * math.tan(math.radians(el)), -d * math.cos(a))

    right, left, low, high = 44.0, -48.0, 8.2, 42.0
    if t < 4.0:
        return at(right, low, 95.0)
    if t < 46.0:
        f = (t - 4.0) / 42.0
        return at(right + (left - right) * f, low + 1.0 * math.sin(math.pi * f) + 0.4 * math.sin(2 * math.pi * f),
                  95.0 - 15.0 * f)
    if t < 49.0:
        f = sc.smoothstep(46.0, 49.0, t)
        return at(left, low + (high - low) * f, 80.0 + 15.0 * f)
    if t < 57.0:
        f = sc.smoothstep(49.0, 57.0, t)
        return at(left + (right - left) * f, high, 95.0)
    f = sc.smoothstep(57.0, 60.0, t)
    return at(right, high + (low - high) * f, 95.0)


def pose_tracks(name, seconds, rate, pose, origin):
    times = [r6(seconds * k / int(seconds * rate)) for k in range(int(seconds * rate) + 1)]
    moves, turns, last = [], [], None
    for t in times:
        p, q = pose(t)
        q = qnormal(q)
        if last is not None and sum(a * c for a, c in zip(q, last)) < 0:
            q = tuple(-c for c in q)
        last = q
        moves.append(tuple(r6(c) for c in add(origin, p)))
        turns.append(tuple(r6(c) for c in q))
    return [(name, "translation", times, moves), (name, "rotation", times, turns)]


def animation(doc, name, tracks):
    b = doc.b
    index = {n.get("name"): i for i, n in enumerate(doc.nodes)}
    samplers, channels = [], []
    inputs = {}
    for node, path, times, rows in tracks:
        key = tuple(times)
        if key not in inputs:
            inputs[key] = b.floats([(t,) for t in times], "SCALAR", target=None, bounds=True)
        kind = "VEC4" if path == "rotation" else "VEC3"
        samplers.append({"input": inputs[key], "output": b.floats(rows, kind, target=None), "interpolation": "LINEAR"})
        channels.append({"sampler": len(samplers) - 1, "target": {"node": index[node], "path": path}})
    return {"name": name, "samplers": samplers, "channels": channels}


# ---------------------------------------------------------------- the scene

def far_shore_distance(az):
    return 158.0 + 12.0 * math.sin(math.radians(az) * 3.1) + 10.0 * (sc.fbm2(az / 11.0, 0.5, 3, 61) - 0.5)


def hill_top(az):
    return 7.0 + 16.0 * sc.fbm2(az / 21.0, 1.5, 4, 63)


def mountain_top(az):
    m = 16.0 + 42.0 * sc.fbm2(az / 30.0, 2.5, 4, 65) + 22.0 * math.exp(-((az - 24.0) / 14.0) ** 2)
    # Lower where the sun comes up, so that it stands clear of them.
    return m * (1.0 - 0.55 * math.exp(-((az - sc.SUN_AZ) / 12.0) ** 2))


def far_strip(mesh, eye, distance, top, band, azs, bottom=-0.6, lo=0.0, hi=1.0):
    """A curtain along azimuths at distance(az), from `bottom` up to top(az),
    its colour ramping up the band from lo to hi."""
    rows = [[], [], []]
    for az in azs:
        a = math.radians(az)
        d = distance(az)
        x, z = eye[0] + d * math.sin(a), eye[2] - d * math.cos(a)
        h = top(az)
        for r, (y, u) in enumerate(((bottom, lo), (bottom + 0.35 * (h - bottom), lo + 0.55 * (hi - lo)), (h, hi))):
            rows[r].append(mesh.vertex((r6(x), r6(y), r6(z)), (band, u), None))
    n = len(azs)
    for r in range(2):
        for k in range(n - 1):
            a, b, c, d = rows[r][k], rows[r][k + 1], rows[r + 1][k + 1], rows[r + 1][k]
            mesh.triangle(a, b, c, (eye[0], eye[1], eye[2] - 1e4))
            mesh.triangle(a, c, d, (eye[0], eye[1], eye[2] - 1e4))


def far_pine(mesh, base, height, band="far_trees"):
    x, y, z = base
    for t in range(2):
        bottom = y + height * (0.1 + 0.42 * t)
        top = y + height * (0.62 + 0.38 * t)
        r = height * (0.2 - 0.07 * t)
        mesh.loft([{"c": (x, bottom, z), "rx": r, "ry": r, "paint": (band, 0.25 + 0.3 * t)},
                   {"c": (x, top, z), "rx": 0.0, "ry": 0.0, "paint": (band, 0.6 + 0.3 * t)}],
                  sides=5, up=(0, 0, 1), paint=(band, 0.4))


def build():
    doc = Document()
    ground0 = sc.ground_height(0.0, 0.0)
    eye = (0.0, ground0 + EYE_HEIGHT, 0.0)
    eye_over_water = eye[1] - sc.WATER

    pal = sc.land_palette()
    land_tex = doc.image("menu_land_palette", pal.png())
    land = doc.material("menu_land", land_tex, emissive=(0.12, 0.1, 0.12))
    haze = doc.material("menu_haze", land_tex, base=(0.2, 0.2, 0.2), emissive=(0.85, 0.85, 0.85))
    glow = doc.material("menu_window", None, base=(0.0, 0.0, 0.0), emissive=(1.0, 0.7, 0.34))
    sun = doc.material("menu_sun", None, base=(0.0, 0.0, 0.0), emissive=sc.SUN_COLOUR)
    mirror = sc.Mirror()

    # The far side: mountains, hills, the treeline and the mist on the water.
    azs = [sc.SKY_AZ[0] + 1.0 * k for k in range(int(sc.SKY_AZ[1] - sc.SKY_AZ[0]) + 1)]
    far = Mesh(pal)
    far_strip(far, eye, lambda az: 360.0, mountain_top, "mountains", azs)
    far_strip(far, eye, lambda az: far_shore_distance(az) + 30.0, hill_top, "hills", azs, lo=0.0, hi=0.8)
    mountains_c, hills_c = (0.77, 0.65, 0.69), (0.5, 0.46, 0.6)
    for az in azs:
        mirror.add(az - 0.5, az + 0.5, 360.0, mountain_top(az), mountains_c)
        mirror.add(az - 0.5, az + 0.5, far_shore_distance(az) + 30.0, hill_top(az), hills_c)
    lcg = Lcg(3901)
    az = sc.SKY_AZ[0]
    while az < sc.SKY_AZ[1]:
        d = far_shore_distance(az) + lcg.uniform(-3.0, 6.0)
        h = lcg.uniform(7.0, 15.0) * (0.8 + 0.4 * sc.noise2(az / 7.0, 3.0, 67))
        a = math.radians(az)
        x, z = eye[0] + d * math.sin(a), eye[2] - d * math.cos(a)
        far_pine(far, (x, sc.WATER - 0.3, z), h)
        mirror.add_point(x, z, h, h * 0.2, (0.33, 0.34, 0.46))
        az += math.degrees(lcg.uniform(1.4, 2.6) / d)
    mist = lambda az: far_shore_distance(az) - 6.0
    far_strip(far, eye, mist, lambda az: 1.6 + 1.2 * sc.noise2(az / 6.0, 4.0, 69), "mist", azs, bottom=-0.3,
              lo=0.0, hi=0.75)
    for az in azs:
        mirror.add(az - 0.5, az + 0.5, mist(az), 1.5, (0.86, 0.74, 0.66))

    # The shore and what stands on it.
    shore = sc.terrain(pal, (eye[0], eye[2]))
    trees = Mesh(pal)
    rocks = Mesh(pal)
    framing = [(-7.6, -5.6, 15.0, 4.4), (-10.4, -10.5, 13.0, 4.0), (-12.5, -19.0, 14.0, 4.2)]
    cabin_at = (-15.5, -57.5)
    spots = [(-2.0, -11.0), (-5.0, -15.0), cabin_at]
    placed = []
    for x, z, h, w in framing:
        y = sc.ground_height(x, z)
        sc.pine(trees, (x, y, z), h, w, tiers=5, seed=len(placed))
        placed.append((x, z))
        mirror.add_point(x, z, y + h, w * 0.5, (0.16, 0.18, 0.2))
    lcg = Lcg(3907)
    for k in range(900):
        x, z = lcg.uniform(-110.0, -6.0), lcg.uniform(-135.0, -14.0)
        h, w = lcg.uniform(8.0, 16.0), lcg.uniform(0.28, 0.36)
        s = sc.shore_distance(x, z)
        if s < 2.5 + 3.0 * sc.noise2(x / 9.0, z / 9.0, 71):
            continue
        if any(math.hypot(x - px, z - pz) < 4.2 for px, pz in placed):
            continue
        if any(math.hypot(x - px, z - pz) < 8.0 for px, pz in spots):
            continue
        # Thinner near the water, where the view runs along the shore.
        if sc.noise2(x / 14.0, z / 14.0, 73) < 0.35 - 0.02 * s:
            continue
        y = sc.ground_height(x, z)
        sc.pine(trees, (x, y, z), h, h * w, tiers=4, sides=6, seed=k)
        placed.append((x, z))
        mirror.add_point(x, z, y + h, h * w * 0.5, (0.18, 0.19, 0.22))
        if len(placed) >= 130:
            break
    for k, (x, z, size) in enumerate(((-1.2, -8.6, 0.55), (-4.2, -12.8, 0.35), (-8.4, -23.5, 0.8), (-9.5, -38.0, 1.1))):
        sc.rock(rocks, (x, sc.ground_height(x, z) + size * 0.15, z), size, k)
    for k, (x, z) in enumerate(((-3.2, -9.4), (-0.4, -7.4), (-5.4, -17.6), (-6.6, -22.0))):
        sc.reeds(rocks, (x, sc.ground_height(x, z), z), 14, 80 + k)

    houses = sc.Flat(pal)
    window = sc.Flat(pal)
    cy = sc.ground_height(*cabin_at)
    sc.cabin(houses, window, (cabin_at[0], cy, cabin_at[1]), 14.0)
    sc.dock(houses, (-11.0, -55.0), 72.0, 7.0)
    mirror.add(math.degrees(math.atan2(cabin_at[0], -cabin_at[1])) - 2.5,
               math.degrees(math.atan2(cabin_at[0], -cabin_at[1])) + 2.5, math.hypot(*cabin_at), cy + 3.0,
               (0.24, 0.17, 0.14))

    # The animals: a buck grazing on the near bank, a doe behind him, a bull moose
    # in the shallows.
    buck_at = (-2.2, -11.6)
    doe_at = (-5.6, -15.4)
    moose_at = (-1.2, -31.0)
    buck = animal(doc, species.make_buck, "menu_buck", (buck_at[0], sc.ground_height(*buck_at), buck_at[1]), 75.0,
                  antlers=species.ANTLER_SETS[1][1:])
    doe = animal(doc, species.make_doe, "menu_doe", (doe_at[0], sc.ground_height(*doe_at), doe_at[1]), 120.0)
    moose_y = max(sc.ground_height(*moose_at), sc.WATER - 0.55)
    moose = animal(doc, species.make_moose, "menu_moose", (moose_at[0], moose_y, moose_at[1]), -115.0)
    mirror.finish()

    # The sky, the sun and the lake.
    sky_tex = doc.image("menu_sky", sc.sky_png())
    water_tex = doc.image("menu_water", sc.water_png(mirror, eye_over_water))
    sky_m = doc.material("menu_sky", sky_tex, base=(0.0, 0.0, 0.0), emissive=(1.0, 1.0, 1.0))
    water_m = doc.material("menu_lake", water_tex, base=(0.0, 0.0, 0.0), emissive=(1.0, 1.0, 1.0))
    doc.grid_mesh("menu_sky", sc.sky_sheet(eye), sky_m)
    doc.grid_mesh("menu_sun_disc", sc.sun_disc(eye), sun)
    doc.grid_mesh("menu_lake", sc.water_fan((eye[0], eye[2]), eye_over_water), water_m)
    doc.figure_mesh("menu_far_shore", far, haze)
    doc.figure_mesh("menu_shore", shore, land)
    doc.figure_mesh("menu_pines", trees, land)
    doc.figure_mesh("menu_rocks", rocks, land)
    doc.mesh("menu_cabin", houses.positions, houses.normals, houses.uvs, houses.indices, land)
    doc.mesh("menu_cabin_window", window.positions, window.normals, window.uvs, window.indices, glow)

    # A skein of geese that crosses the sky once a minute, out of sight at the
    # loop's seam.
    geese = sc.Flat(pal)
    for k, (dx, dz) in enumerate(((0.0, 0.0), (2.4, -2.2), (2.4, 2.2), (4.8, -4.4), (4.8, 4.4), (7.2, -6.6))):
        sc.bird(geese, (dx, 0.3 * (k % 2), dz), 2.0)
    flock = doc.node({"name": "menu_flock", "translation": [r6(c) for c in flock_pose(0.0)]})
    doc.mesh("menu_geese", geese.positions, geese.normals, geese.uvs, geese.indices, land, flock)

    # The camera on its rig, and the lights.
    rig_t, rig_q = rig_pose(0.0)
    rig = doc.node({"name": "menu_camera_rig", "translation": [r6(c) for c in add(eye, rig_t)], "rotation": q6(rig_q)})
    cam_t, cam_q = camera_pose(0.0)
    doc.node({"name": "menu_camera", "camera": 0, "translation": [r6(c) for c in cam_t], "rotation": q6(cam_q)}, rig)
    camera = {"name": "menu_camera", "type": "perspective",
              "perspective": {"yfov": r6(math.radians(FOV_Y)), "znear": 1.0, "zfar": 700.0,
                              "aspectRatio": r6(ASPECT)}}
    sun_travel = sc.direction(sc.SUN_AZ, 14.0)
    doc.node({"name": "menu_sun", "extensions": {"KHR_lights_punctual": {"light": 0}},
              "rotation": q6(look_rotation(tuple(-c for c in sun_travel)))})
    doc.node({"name": "menu_sky_light", "extensions": {"KHR_lights_punctual": {"light": 1}},
              "rotation": q6(look_rotation((0.25, -0.6, -0.76)))})
    lights = [{"name": "menu_sun", "type": "directional", "color": [1.0, 0.74, 0.5], "intensity": 1.0},
              {"name": "menu_sky_light", "type": "directional", "color": [0.64, 0.64, 0.8], "intensity": 1.0}]

    world_tracks = pose_tracks("menu_camera_rig", WORLD_SECONDS, 2, rig_pose, eye)
    world_tracks += idle_track(buck, [("idle2", 0.5), ("idle1", 8.0), ("idle2", 13.5), ("idle3", 21.0),
                                      ("idle2", 27.0), ("idle2", 34.0), ("idle1", 41.5), ("idle2", 47.0),
                                      ("idle2", 53.2)])
    world_tracks += idle_track(doe, [("idle3", 2.0), ("idle1", 9.0), ("idle2", 15.0), ("idle3", 24.0),
                                     ("idle1", 31.0), ("idle3", 38.0), ("idle2", 45.0), ("idle1", 54.0)])
    world_tracks += idle_track(moose, [("idle2", 1.0), ("idle2", 7.5), ("idle3", 15.0), ("idle2", 22.0),
                                       ("idle2", 28.5), ("idle1", 36.0), ("idle2", 42.0), ("idle3", 50.0)])
    times = [r6(WORLD_SECONDS * k / 120) for k in range(121)]
    world_tracks.append(("menu_flock", "translation", times, [tuple(r6(c) for c in flock_pose(t)) for t in times]))
    go_tracks = pose_tracks("menu_camera", GO_SECONDS, 4, camera_pose, (0.0, 0.0, 0.0))
    return doc, lights, camera, world_tracks, go_tracks


def main():
    args = sys.argv[1:]
    if len(args) != 2:
        sys.stderr.write(__doc__)
        return 2
    doc, lights, camera, world_tracks, go_tracks = build()
    # The scene first, then the clips' keys appended to the same buffer for the
    # animated copy: the scene's own accessors stay as they are in both.
    scene_data, scene_views, scene_accessors = len(doc.b.data), len(doc.b.views), len(doc.b.accessors)
    animations = [animation(doc, "world", world_tracks), animation(doc, "go1", go_tracks)]
    doc.write(args[1], lights, camera, animations)
    del doc.b.data[scene_data:]
    del doc.b.views[scene_views:]
    del doc.b.accessors[scene_accessors:]
    doc.write(args[0], lights, camera)
    return 0


if __name__ == "__main__":
    sys.exit(main())
