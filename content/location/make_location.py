#!/usr/bin/env python3
"""Writes the hunting locations' worlds as glTF 2.0 files for mkm3g and mkanim.

For one location, area and weather variant:
- the world (`world`): a World root with its sky background and fog, the node
  "worldTransform" (user parameter "rain": 1 where the game starts rain or snow),
  a textured terrain with its water, woods, lone trees, rocks, grass tufts and
  landmarks in groups the game culls (user parameter "cull" 1), the sun and the
  sky's light, the camera spots (a Group "Camera0n_spot" turned towards the view,
  its child "Camera0n_positionTransform" at eye height with the spawn parameters
  "deer_0k", "bear_0k", "antelope_0k" and "turkey_0k" of the stands seen from it,
  and the camera "Camera0n", its turn kept as a matrix) and the 48 stands
  "Dummy_KIND_0k" and "Dummy_KIND_0k_hit";
- the stands' animations (`anims`): the escape paths "path_KIND_0k" and
  "path_KIND_0k_hit" moving each stand along its flight, and "world", the
  looped turn of the wind pump's wheel, on nodes of the world's names;
- the layout (`layout`): a JSON summary of the same ground for the trip map;
- the camera intro (`intro`, the same for every location): "camera_intro", the
  flight of each spot's camera from behind and above down to its spot.

    make_location.py world LOCATION AREA WEATHER OUT.gltf [--active N]
    make_location.py anims LOCATION AREA OUT.gltf
    make_location.py layout LOCATION AREA OUT.json
    make_location.py intro OUT.gltf
    make_location.py all OUTDIR

`all` writes every file under the names content/CMakeLists.txt converts.
`--active N` makes spot N the World's active camera (for looking at a spot with
m3gview). Python's standard library only; the output depends on nothing but
this script and its modules, so every run writes the same bytes.
"""
import base64
import json
import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "world"))
import plans  # noqa: E402
import shapes  # noqa: E402
from geometry import quat_axis, quat_r4, facing, r4  # noqa: E402
from gltf_writer import Builder  # noqa: E402
from ground import EXTENT, graded_axis  # noqa: E402
from images import SKY_H, SKY_W, atlas_image, data_uri, ground_image, sky_image  # noqa: E402
from placement import World  # noqa: E402

CELL = 110.0         # the side of a culled group of props
GROUND_TILE = 18.0   # metres one copy of the ground texture covers
SCREEN_W, SCREEN_H = 480, 320
CAMERA_TILT = 3.0    # every spot's camera looks this many degrees below the horizon
CAMERA_FOV = 45.0
MAX_SPOTS = 9


# ---- writing glTF ----

class Writer:
    """One glTF document: meshes, nodes and materials on top of the shared buffer builder."""

    def __init__(self):
        self.b = Builder()
        self.nodes, self.meshes, self.materials, self.images, self.textures = [], [], [], [], []
        self.mesh_index = {}

    def image(self, png):
        self.images.append({"uri": data_uri(png)})
        self.textures.append({"source": len(self.images) - 1, "sampler": 0})
        return len(self.textures) - 1

    def material(self, name, colour, texture=None):
        pbr = {"baseColorFactor": [r4(c / 255.0) for c in colour] + [1.0], "metallicFactor": 0.0,
               "roughnessFactor": 1.0}
        if texture is not None:
            pbr["baseColorTexture"] = {"index": texture}
        self.materials.append({"name": name, "pbrMetallicRoughness": pbr})
        return len(self.materials) - 1

    def primitive(self, positions, normals, uvs, indices, material, colours=None):
        attributes = {"POSITION": self.b.floats([tuple(r4(c) for c in p) for p in positions], "VEC3", bounds=True),
                      "NORMAL": self.b.floats([tuple(r4(c) for c in n) for n in normals], "VEC3")}
        if colours:
            attributes["COLOR_0"] = self.b.floats([tuple(r4(c) for c in k) for k in colours], "VEC3")
        if uvs:
            attributes["TEXCOORD_0"] = self.b.floats([tuple(r4(c) for c in t) for t in uvs], "VEC2")
        return {"attributes": attributes, "indices": self.b.indices(indices), "material": material}

    def mesh(self, name, primitives):
        self.meshes.append({"name": name, "primitives": primitives})
        self.mesh_index[name] = len(self.meshes) - 1
        return len(self.meshes) - 1

    def node(self, node):
        self.nodes.append(node)
        return len(self.nodes) - 1


def tree_meshes(style, weather):
    snow = weather == "snow"
    autumn = ["leaf_autumn", "leaf_yellow", "leaf_red", "leaf_autumn"]
    # in the snow the broadleaf trees stand bare: crowns of grey twigs
    bare = shapes.broadleaf(["twigs", "twigs_dark", "twigs"], height=10.5, radius=4.0, seed=17)
    meshes = {
        "pine": shapes.conifer("pine", "pine_light", tiers=3, height=13.0, radius=3.4, snow=snow),
        "spruce": shapes.conifer("pine", "pine", tiers=4, height=15.0, radius=3.0, trunk="bark_dark", snow=snow),
        "oak": bare if snow else shapes.broadleaf(["leaf", "leaf_light", "leaf"], height=10.0, radius=4.2, seed=3),
        "oak_autumn": bare if snow else shapes.broadleaf(autumn, height=11.0, radius=4.4, seed=7),
        "maple_red": bare if snow else shapes.broadleaf(["leaf_red", "leaf_autumn", "leaf_red"], height=9.5,
                                                         radius=3.8, seed=11),
        "maple_yellow": bare if snow else shapes.broadleaf(["leaf_yellow", "leaf_light", "leaf_yellow"], height=9.0,
                                                            radius=3.6, seed=13),
        "birch": shapes.birch(["twigs", "twigs_dark"] if snow else ["leaf_light", "leaf"], seed=5),
        "birch_yellow": shapes.birch(["twigs_dark", "twigs"] if snow else ["leaf_yellow", "leaf_autumn"], seed=9),
        "dead": shapes.dead_tree(height=8.0, seed=4),
        "dead_big": shapes.dead_tree(height=12.0, seed=6),
        "bush": shapes.bush("bush" if not snow else "snow"),
        "bush_dry": shapes.bush("bush_dry", radius=1.4, seed=8),
        "cactus": shapes.cactus(),
        "agave": shapes.agave(),
    }
    for k in range(3):
        meshes["rock%d" % k] = shapes.rock(1.0, seed=20 + k, swatch=("rock", "rock_dark", "rock_light")[k])
        tufts = style["tufts"][k:] + style["tufts"][:k]
        meshes["tuft%d" % k] = shapes.tuft(tufts, height=0.38 + 0.1 * k, seed=k)
    return meshes


def landmark_meshes(style, weather):
    meshes = {
        "tower": shapes.hunting_stand(),
        "blind": shapes.ground_blind(),
        "cabin": shapes.cabin(style),
        "barn": shapes.barn(style),
        "adobe": shapes.adobe_hut(),
        "adobe_large": shapes.adobe_hut(),
        "windmill": shapes.windmill_tower(),
        "hay": shapes.hay_bale(),
        "dead_big": shapes.dead_tree(height=12.0, seed=6),
    }
    return meshes


def write_world(w, variant, out_path, active=1):
    location, area = w.location, w.area
    weather = plans.weather_of(location, variant)
    wt = plans.WEATHERS[weather]
    g = w.ground
    doc = Writer()
    ground_texture = doc.image(ground_image(w.style["seed"] + area))
    atlas_texture = doc.image(atlas_image(weather))
    ground_material = doc.material("Ground", (255, 255, 255), ground_texture)
    props_material = doc.material("Props", (255, 255, 255), atlas_texture)
    water_colour = w.style["water"] if weather != "snow" else (120, 134, 144)
    water_material = doc.material("Water", water_colour)

    children = []
    # the terrain: one primitive per surface, each with its own vertices
    axis = graded_axis()
    n = len(axis)
    heights = [[g.height(axis[i], axis[j]) for i in range(n)] for j in range(n)]

    def grid_normal(i, j):
        i0, i1, j0, j1 = max(0, i - 1), min(n - 1, i + 1), max(0, j - 1), min(n - 1, j + 1)
        dx = (heights[j][i1] - heights[j][i0]) / (axis[i1] - axis[i0])
        dy = (heights[j1][i] - heights[j0][i]) / (axis[j1] - axis[j0])
        length = math.sqrt(dx * dx + dy * dy + 1.0)
        return (-dx / length, -dy / length, 1.0 / length)

    tint = wt["ground_tint"]
    palette = {k: tuple(min(255, int(v[i] * tint[i])) for i in range(3)) for k, v in w.style["ground"].items()}
    positions, normals, uvs, colours, indices = [], [], [], [], []
    for j in range(n):
        for i in range(n):
            x, y = axis[i], axis[j]
            positions.append((x, y, heights[j][i]))
            normals.append(grid_normal(i, j))
            uvs.append((x / GROUND_TILE, y / GROUND_TILE))
            colours.append(g.colour(x, y, palette, wt.get("snow", False)))
    for j in range(n - 1):
        for i in range(n - 1):
            a, b, c, d = j * n + i, j * n + i + 1, (j + 1) * n + i + 1, (j + 1) * n + i
            # split along the diagonal that follows the ground better
            if abs(heights[j][i] - heights[j + 1][i + 1]) < abs(heights[j][i + 1] - heights[j + 1][i]):
                indices += [a, b, c, a, c, d]
            else:
                indices += [a, b, d, b, c, d]
    primitives = [doc.primitive(positions, normals, uvs, indices, ground_material, colours)]
    children.append(doc.node({"name": "terrain", "mesh": doc.mesh("terrain", primitives)}))

    # the water: strips along the rivers and discs for the lakes, at the water level
    water = shapes.Mesh()
    level = g.water - 0.25
    for river in w.plan["rivers"]:
        pts = river["points"]
        half = river["width"] / 2 + 10
        for a, b in zip(pts, pts[1:]):
            dx, dy = b[0] - a[0], b[1] - a[1]
            length = math.hypot(dx, dy)
            nx, ny = -dy / length * half, dx / length * half
            ex, ey = dx / length * half, dy / length * half
            water.quad((a[0] - nx - ex, a[1] - ny - ey, level), (b[0] - nx + ex, b[1] - ny + ey, level),
                       (b[0] + nx + ex, b[1] + ny + ey, level), (a[0] + nx - ex, a[1] + ny - ey, level), "black")
    for cx, cy, rx, ry in w.plan["lakes"]:
        sides = 24
        for k in range(sides):
            a0, a1 = 2 * math.pi * k / sides, 2 * math.pi * (k + 1) / sides
            water.triangle((cx, cy, level), (cx + (rx + 10) * math.cos(a0), cy + (ry + 10) * math.sin(a0), level),
                           (cx + (rx + 10) * math.cos(a1), cy + (ry + 10) * math.sin(a1), level), "black")
    if not water.empty():
        children.append(doc.node({"name": "water", "mesh": doc.mesh("water", [
            doc.primitive(water.positions, water.normals, None, water.indices, water_material)])}))

    # props in culled groups
    prop_meshes = tree_meshes(w.style, weather)
    prop_meshes.update(landmark_meshes(w.style, weather))

    def mesh_of(name):
        if name not in doc.mesh_index:
            m = prop_meshes[name]
            doc.mesh(name, [doc.primitive(m.positions, m.normals, m.uvs, m.indices, props_material)])
        return doc.mesh_index[name]

    cells = {}
    for name, x, y, z, angle, scale in w.props:
        key = (int(math.floor(x / CELL)), int(math.floor(y / CELL)))
        cells.setdefault(key, []).append((name, x, y, z, angle, scale))
    for key in sorted(cells):
        group = []
        for k, (name, x, y, z, angle, scale) in enumerate(cells[key]):
            group.append(doc.node({"mesh": mesh_of(name), "translation": [r4(x), r4(y), r4(z)],
                                   "rotation": quat_r4(quat_axis((0, 0, 1), angle)),
                                   "scale": [r4(scale)] * 3}))
        children.append(doc.node({"name": "props_%d_%d" % (key[0] + 10, key[1] + 10), "children": group,
                                  "extras": {"m3g_user_params": {"cull": 1}}}))

    # landmarks, each a culled group of its own
    for name, mesh, x, y, z, angle in w.landmarks:
        parts = [doc.node({"mesh": mesh_of(mesh)})]
        children.append(doc.node({"name": name, "children": parts, "translation": [r4(x), r4(y), r4(z)],
                                  "rotation": quat_r4(quat_axis((0, 0, 1), angle)),
                                  "extras": {"m3g_user_params": {"cull": 1}}}))
    for k, fence in enumerate(w.fences):
        parts = []
        for a, b in zip(fence, fence[1:]):
            length = math.hypot(b[0] - a[0], b[1] - a[1])
            angle = math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))
            section = "fence_%d" % int(round(length))
            if section not in prop_meshes:
                prop_meshes[section] = shapes.fence_section(length)
            # sunk at its lower end, so that no post floats on a slope
            z = min(g.height(*a), g.height(*b)) - 0.15
            parts.append(doc.node({"mesh": mesh_of(section), "translation": [r4(a[0]), r4(a[1]), r4(z)],
                                   "rotation": quat_r4(quat_axis((0, 0, 1), angle))}))
        children.append(doc.node({"name": "fence_%02d" % (k + 1), "children": parts,
                                  "extras": {"m3g_user_params": {"cull": 1}}}))
    if w.windmill:
        x, y, z, angle = w.windmill
        prop_meshes["rotor"] = shapes.windmill_rotor()
        rotor = doc.node({"name": "windmill_rotor", "children": [doc.node({"mesh": mesh_of("rotor")})],
                          "extras": {"m3g_matrix": True}})
        head = doc.node({"name": "windmill_head", "translation": [0, 1.05, 11.35],
                         "rotation": quat_r4(quat_axis((1, 0, 0), -90.0)), "children": [rotor]})
        tower = doc.node({"mesh": mesh_of("windmill")})
        children.append(doc.node({"name": "windmill", "children": [tower, head],
                                  "translation": [r4(x), r4(y), r4(z)],
                                  "rotation": quat_r4(quat_axis((0, 0, 1), angle))}))

    # the stands, where the animals wait; each turned as its flight begins
    stand_nodes = []
    for stand in w.stands:
        base = "Dummy_%s_%02d" % (stand["kind"], stand["n"])
        for suffix in ("", "_hit"):
            stand_nodes.append(doc.node({"name": base + suffix,
                                         "translation": [r4(stand["x"]), r4(stand["y"]), r4(stand["z"])],
                                         "rotation": quat_r4(facing(stand["rest"])),
                                         "extras": {"m3g_matrix": True}}))
    children.append(doc.node({"name": "stands", "children": stand_nodes}))

    # the camera spots; the active one first
    cameras = []
    order = list(range(len(w.spots)))
    if 1 <= active <= len(order):
        order.remove(active - 1)
        order.insert(0, active - 1)
    for index in order:
        s = w.spots[index]
        cameras.append({"name": s["name"], "type": "perspective",
                        "perspective": {"yfov": r4(math.radians(CAMERA_FOV)), "znear": 1.0, "zfar": 1500.0,
                                        "aspectRatio": 1.5}})
        camera = doc.node({"name": s["name"], "camera": len(cameras) - 1,
                           "rotation": quat_r4(quat_axis((1, 0, 0), 90.0 - CAMERA_TILT)),
                           "extras": {"m3g_matrix": True}})
        position = doc.node({"name": s["name"] + "_positionTransform", "translation": [0, 0, r4(s["eye"] - s["ground"])],
                             "children": [camera], "extras": {"m3g_user_params": s["params"]}})
        children.append(doc.node({"name": s["name"] + "_spot", "children": [position],
                                  "translation": [r4(s["x"]), r4(s["y"]), r4(s["ground"])],
                                  "rotation": quat_r4(quat_axis((0, 0, 1), s["view"] - 90.0))}))

    # the sun and the sky's light
    def light_node(name, azimuth, elevation, light):
        # the light shines down its -z: turn -z onto the way from the light to the ground
        az, el = math.radians(azimuth), math.radians(elevation)
        d = (-math.cos(el) * math.cos(az), -math.cos(el) * math.sin(az), -math.sin(el))
        # rotation taking (0, 0, -1) to d: about the axis (0, 0, -1) x d
        axis = (d[1] * 1.0, -d[0] * 1.0, 0.0)
        s = math.hypot(axis[0], axis[1])
        angle = math.degrees(math.acos(max(-1.0, min(1.0, -d[2]))))
        q = quat_axis((axis[0] / s, axis[1] / s, 0.0), angle) if s > 1e-9 else (0, 0, 0, 1)
        return doc.node({"name": name, "rotation": quat_r4(q), "extensions": {"KHR_lights_punctual": {"light": light}}})

    azimuth, elevation, sun_colour, sun_strength = wt["sun"]
    sky_colour, sky_strength = wt["sky_light"]
    lights = [{"name": "Sun", "type": "directional", "color": [r4(c / 255.0) for c in sun_colour],
               "intensity": sun_strength},
              {"name": "SkyLight", "type": "directional", "color": [r4(c / 255.0) for c in sky_colour],
               "intensity": sky_strength}]
    children.append(light_node("Sun", azimuth if not w.style["mirror"] else 180 - azimuth, elevation, 0))
    children.append(light_node("SkyLight", 90.0, 80.0, 1))

    wet = 1 if wt["wet"] else 0
    world_transform = doc.node({"name": "worldTransform", "children": children,
                                "extras": {"m3g_user_params": {"rain": wet}}})
    # The background's crop as the hunt camera sets it for the spot's view at
    # 480 x 320 (the camera looks CAMERA_TILT degrees down).
    crop_y = int(2 * CAMERA_TILT * SCREEN_H / 90.0) + (SKY_H - SCREEN_H) // 2
    fog_near, fog_far = wt["fog"]
    # The sky is a file beside the model: Assimp keeps a string of the extras to
    # 1023 bytes, too short for the image as a data: URI.
    sky_name = os.path.splitext(os.path.basename(out_path))[0] + "_sky.png"
    with open(os.path.join(os.path.dirname(os.path.abspath(out_path)), sky_name), "wb") as sky:
        sky.write(sky_image(weather, w.style["seed"]))
    root = doc.node({"name": "World", "children": [world_transform], "extras": {
        "m3g_background": {"color": [r4(c / 255.0) for c in wt["zenith"]], "image": sky_name,
                           "mode_x": "repeat", "mode_y": "border",
                           "crop": [(SKY_W - SCREEN_W) // 2, crop_y, SCREEN_W, SCREEN_H]},
        "m3g_fog": {"mode": "linear", "color": [r4(c / 255.0) for c in wt["haze"]], "near": fog_near, "far": fog_far}}})

    document = {
        "asset": {"version": "2.0", "generator": "content/location/make_location.py"},
        "extensionsUsed": ["KHR_lights_punctual"],
        "extensions": {"KHR_lights_punctual": {"lights": lights}},
        "scene": 0,
        "scenes": [{"name": "%s area %d %s" % (location, area, weather), "nodes": [root]}],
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
    return w


def save_json(path, document, indent=None):
    with open(path, "w", encoding="ascii", newline="\n") as out:
        json.dump(document, out, indent=indent, sort_keys=True, separators=(",", ":") if indent is None else None)
        out.write("\n")


# ---- animations ----

def animation_document(nodes, animations, b):
    return {
        "asset": {"version": "2.0", "generator": "content/location/make_location.py"},
        "scene": 0,
        "scenes": [{"nodes": list(range(len(nodes)))}],
        "nodes": nodes,
        "animations": animations,
        "accessors": b.accessors,
        "bufferViews": b.views,
        "buffers": [{"byteLength": len(b.data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(b.data)).decode()}],
    }


def write_anims(w, out_path):
    """The stands' flights and the wheel's turn (the same in every weather)."""
    b = Builder()
    nodes, animations = [], []
    index = {}

    def node(name):
        if name not in index:
            nodes.append({"name": name})
            index[name] = len(nodes) - 1
        return index[name]

    if w.windmill:
        times = [0.0, 1.0, 2.0, 3.0]
        turns = [quat_r4(quat_axis((0, 0, 1), -120.0 * k)) for k in range(4)]
        rotor = node("windmill_rotor")
        t_acc = b.floats([(t,) for t in times], "SCALAR", target=None, bounds=True)
        r_acc = b.floats([tuple(q) for q in turns], "VEC4", target=None)
        animations.append({"name": "world", "samplers": [{"input": t_acc, "output": r_acc, "interpolation": "LINEAR"}],
                           "channels": [{"sampler": 0, "target": {"node": rotor, "path": "rotation"}}]})
    for stand in w.stands:
        for suffix in ("", "_hit"):
            dummy = node("Dummy_%s_%02d%s" % (stand["kind"], stand["n"], suffix))
            clip = w.paths["path_%s_%02d%s" % (stand["kind"], stand["n"], suffix)]
            keys = clip["keys"]
            t_acc = b.floats([(r4(k[0] / 1000.0),) for k in keys], "SCALAR", target=None, bounds=True)
            p_acc = b.floats([(r4(k[1]), r4(k[2]), r4(k[3])) for k in keys], "VEC3", target=None)
            q_acc = b.floats([tuple(quat_r4(facing(k[4]))) for k in keys], "VEC4", target=None)
            animation = {"name": "path_%s_%02d%s" % (stand["kind"], stand["n"], suffix),
                         "samplers": [{"input": t_acc, "output": p_acc, "interpolation": "LINEAR"},
                                      {"input": t_acc, "output": q_acc, "interpolation": "LINEAR"}],
                         "channels": [{"sampler": 0, "target": {"node": dummy, "path": "translation"}},
                                      {"sampler": 1, "target": {"node": dummy, "path": "rotation"}}]}
            if clip["events"]:
                animation["extras"] = {"events": [{"time": r4(t / 1000.0), "name": e} for t, e in clip["events"]]}
            animations.append(animation)
    save_json(out_path, animation_document(nodes, animations, b))
    return w


def write_intro(out_path):
    """camera_intro: every spot's camera glides from behind and above down onto its
    spot in 3.5 s, in its spot's frame, so that one clip serves every world."""
    b = Builder()
    nodes, channels, samplers = [], [], []
    times = [0.0, 1.2, 2.4, 3.5]
    # high enough to pass over the woods behind a spot, looking out over its ground
    moves = [(0.0, -55.0, 40.0), (0.0, -28.0, 24.0), (0.0, -8.0, 6.0), (0.0, 0.0, 0.0)]
    pitch = [22.0, 17.0, 9.0, CAMERA_TILT]
    t_acc = b.floats([(t,) for t in times], "SCALAR", target=None, bounds=True)
    p_acc = b.floats(moves, "VEC3", target=None)
    q_acc = b.floats([tuple(quat_r4(quat_axis((1, 0, 0), 90.0 - p))) for p in pitch], "VEC4", target=None)
    samplers.append({"input": t_acc, "output": p_acc, "interpolation": "LINEAR"})
    samplers.append({"input": t_acc, "output": q_acc, "interpolation": "LINEAR"})
    for k in range(MAX_SPOTS):
        nodes.append({"name": "Camera%02d" % (k + 1)})
        channels.append({"sampler": 0, "target": {"node": k, "path": "translation"}})
        channels.append({"sampler": 1, "target": {"node": k, "path": "rotation"}})
    save_json(out_path, animation_document(nodes, [{"name": "camera_intro", "samplers": samplers,
                                                    "channels": channels}], b))


# ---- the trip map's layout ----

MAP_STEP = 20.0   # the layout's grids: one cell per 20 m
MAP_HALF = 400.0  # over the 800 m square about the centre


def layout(w):
    """The ground in the terms a map draws it in (see README.md)."""
    g = w.ground
    cells = int(MAP_HALF / MAP_STEP)
    kinds, heights = [], []
    for j in range(-cells, cells + 1):
        row, line = "", []
        for i in range(-cells, cells + 1):
            x, y = i * MAP_STEP, j * MAP_STEP
            if g.water_distance(x, y) < 0:
                row += "~"
            elif g.forest(x, y) > 0.5:
                row += "T"
            elif g.track_distance(x, y) < 3.0:
                row += "="
            else:
                row += "."
            line.append(round(g.height(x, y), 1))
        kinds.append(row)
        heights.append(line)

    def xy(points):
        return [[round(p[0], 1) + 0.0, round(p[1], 1) + 0.0] for p in points]

    def path(name):
        return xy([(k[1], k[2]) for k in w.paths[name]["keys"]])

    return {
        "location": w.location,
        "area": w.area,
        "name": w.plan["name"],
        "frame": "metres; x east, y north, z up; angles in degrees from east towards north",
        "extent": EXTENT,
        "water_level": g.water,
        "rivers": [{"width": r["width"], "points": xy(r["points"])} for r in w.plan["rivers"]],
        "lakes": [{"x": x, "y": y, "rx": rx, "ry": ry} for x, y, rx, ry in w.plan["lakes"]],
        "forests": [{"x": x, "y": y, "rx": rx, "ry": ry} for x, y, rx, ry in w.plan["forests"]],
        "tracks": [xy(t) for t in w.plan.get("tracks", [])],
        "grid": {"step": MAP_STEP, "origin": [-MAP_HALF, -MAP_HALF],
                 "legend": {"~": "water", "T": "woods", "=": "track", ".": "open ground"},
                 "rows_from_south": kinds, "heights_from_south": heights},
        "landmarks": w.layout_landmarks,
        "cameras": [{"name": s["name"], "x": r4(s["x"]), "y": r4(s["y"]), "z": r4(s["eye"]), "view": r4(s["view"]),
                     "on": s["on"],
                     "stands": sorted(k for k, v in s["params"].items() if v and not k.startswith("turkey"))}
                    for s in w.spots],
        "stands": [{"name": "Dummy_%s_%02d" % (s["kind"], s["n"]), "x": r4(s["x"]), "y": r4(s["y"]), "z": r4(s["z"]),
                    "path": path("path_%s_%02d" % (s["kind"], s["n"])),
                    "hit_path": path("path_%s_%02d_hit" % (s["kind"], s["n"]))} for s in w.stands],
    }


def save_layout(path, document):
    """JSON with one member or row per line down to the grids' rows, the rest of each on its line."""
    def dump(value, depth):
        if depth < 2 and isinstance(value, dict):
            inner = ",\n".join("%s%s: %s" % (" " * (depth + 1), json.dumps(k), dump(value[k], depth + 1))
                                for k in sorted(value))
            return "{\n" + inner + "\n" + " " * depth + "}"
        if depth < 3 and isinstance(value, list) and value and isinstance(value[0], (dict, list)):
            inner = ",\n".join(" " * (depth + 1) + dump(v, depth + 1) for v in value)
            return "[\n" + inner + "\n" + " " * depth + "]"
        return json.dumps(value, sort_keys=True, separators=(",", ":"))

    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write(dump(document, 0) + "\n")


def main():
    args = sys.argv[1:]
    try:
        if args[:1] == ["world"] and len(args) in (5, 7):
            active = int(args[6]) if len(args) == 7 and args[5] == "--active" else 1
            write_world(World(args[1], int(args[2])), int(args[3]), args[4], active)
        elif args[:1] == ["anims"] and len(args) == 4:
            write_anims(World(args[1], int(args[2])), args[3])
        elif args[:1] == ["layout"] and len(args) == 4:
            save_layout(args[3], layout(World(args[1], int(args[2]))))
        elif args[:1] == ["intro"] and len(args) == 2:
            write_intro(args[1])
        elif args[:1] == ["all"] and len(args) == 2:
            out = args[1]
            os.makedirs(out, exist_ok=True)
            write_intro(os.path.join(out, "camera_intro.gltf"))
            for location in plans.LOCATIONS:
                for area in range(3):
                    w = World(location, area)
                    stem = os.path.join(out, "%s_area%d" % (location, area))
                    write_anims(w, stem + "_anims.gltf")
                    save_layout(stem + ".json", layout(w))
                    for variant in range(3):
                        write_world(w, variant, "%s_%d.gltf" % (stem, variant))
        else:
            sys.stderr.write(__doc__)
            return 2
    except (KeyError, ValueError) as e:
        sys.stderr.write("make_location.py: %s\n" % e)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
