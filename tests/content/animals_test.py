#!/usr/bin/env python3
"""The animal generator's glTF files hold what the hunt and the bonus round find
in them: each model's ground dummy, tagging dummy, numbered zone nodes, the
buck's antler holder and every clip the game plays, with sound skins and keys.

    animals_test.py make_animals.py
"""
import base64
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import unittest

GENERATOR = None

KILL = {"kill_zone_neck": 0x0D00E3A3, "kill_zone_head": 0x0B5A2BAD}
VITAL = {"vital_zone_heart": 0x1682D7CC, "vital_zone_lungs": 0x01D83784}
ZONES = dict(KILL, **VITAL)

IDLE_FEAR = ["idle1", "idle2", "idle3", "fear_front", "fear_left", "fear_right"]
QUICK_STARTS = ["run_away", "hit_front", "hit_left", "hit_right", "hit_back"]
DEER_LIKE = IDLE_FEAR + ["run_fast", "run_wounded", "death_on_run", "hit_on_run_down", "jump", "dodge_left",
                         "dodge_right"] + QUICK_STARTS
FOUR_DEATHS = ["death", "death_2", "death_3", "death_4"]


def species(ground, clips, extra_nodes=()):
    return {"ground": ground, "zones": ZONES, "nodes": ["tagging_dummyTransform"] + list(extra_nodes),
            "clips": clips}


def pet(ground, popups, deaths):
    return {"ground": ground, "zones": {}, "nodes": ["tagging_dummyTransform", "kill_zoneTransform"],
            "clips": popups + deaths, "popups": popups}


INVENTORY = {
    "doe": species("Dummy_deer_groundTransform", DEER_LIKE + ["death", "death_2"]),
    "buck": species("Dummy_deer_groundTransform", DEER_LIKE + FOUR_DEATHS, ["Player01 Dummy_antlersTransform"]),
    "moose": species("Dummy_deer_groundTransform", DEER_LIKE + FOUR_DEATHS),
    "big_horn": species("Dummy_deer_groundTransform", DEER_LIKE + FOUR_DEATHS),
    "antelope": species("Dummy_antelope_groundTransform", DEER_LIKE + FOUR_DEATHS),
    "bear": species("Dummy_bear_groundTransform", IDLE_FEAR + ["run", "death", "death_on_run", "run_away"]),
    "black_bear": species("Dummy_bear_groundTransform", IDLE_FEAR + ["run", "death", "death_on_run", "run_away"]),
    "turkey": species("Dummy_deer_groundTransform",
                      IDLE_FEAR + ["run_fast", "run_wounded", "death", "death_2", "death_on_run"] + QUICK_STARTS),
    "squirrel": pet("dummy_squirrel_groundTransform", ["squirrel_0%d" % k for k in range(1, 9)], ["death"]),
    "prairie_dog": pet("dummy_prairie_dog_groundTransform", ["dog_0%d" % k for k in range(10)],
                       ["death_1", "death_2"]),
    "mexican_prairie_dog": pet("dummy_prairie_dog_groundTransform", ["dog_0%d" % k for k in range(10)],
                               ["death_1", "death_2"]),
    "rabbit": pet("dummy_rabbit_groundTransform", ["rabbit_0%d" % k for k in range(1, 10)], ["death"]),
}
ANTLER_SETS = ["Dummy_antlers1Transform", "Dummy_antlers2Transform", "Dummy_antlers3Transform"]

COMPONENTS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}
FORMATS = {5126: "f", 5123: "H", 5121: "B"}


class Gltf:
    def __init__(self, path):
        with open(path, encoding="ascii") as f:
            self.doc = json.load(f)
        uri = self.doc["buffers"][0]["uri"]
        self.buffer = base64.b64decode(uri.split(",", 1)[1])
        self.nodes = self.doc["nodes"]
        self.parent = {}
        for i, n in enumerate(self.nodes):
            for c in n.get("children", []):
                self.parent[c] = i

    def read(self, index):
        a = self.doc["accessors"][index]
        view = self.doc["bufferViews"][a["bufferView"]]
        n, fmt = COMPONENTS[a["type"]], FORMATS[a["componentType"]]
        size = struct.calcsize("<" + fmt) * n
        base = view.get("byteOffset", 0) + a.get("byteOffset", 0)
        return [struct.unpack_from("<%d%s" % (n, fmt), self.buffer, base + k * size) for k in range(a["count"])]

    def named(self, name):
        found = [i for i, n in enumerate(self.nodes) if n.get("name") == name]
        return found[0] if len(found) == 1 else None

    def ancestors(self, i):
        while i in self.parent:
            i = self.parent[i]
            yield i


def hit(origin, direction, triangle):
    """Whether the ray from origin along direction meets the triangle (Moller-Trumbore)."""
    a, b, c = triangle
    e1 = [b[k] - a[k] for k in range(3)]
    e2 = [c[k] - a[k] for k in range(3)]
    p = cross(direction, e2)
    det = dot(e1, p)
    if abs(det) < 1e-12:
        return False
    t0 = [origin[k] - a[k] for k in range(3)]
    u = dot(t0, p) / det
    if u < 0 or u > 1:
        return False
    q = cross(t0, e1)
    v = dot(direction, q) / det
    return v >= 0 and u + v <= 1 and dot(e2, q) / det > 1e-6


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def setUpModule():
    global OUT
    OUT = tempfile.TemporaryDirectory()
    subprocess.run([sys.executable, GENERATOR, OUT.name], check=True)


def tearDownModule():
    OUT.cleanup()


class AnimalModels(unittest.TestCase):
    def load(self, name):
        return Gltf(os.path.join(OUT.name, name + ".gltf"))

    def test_every_model_holds_its_nodes_zones_and_clips(self):
        for name, want in INVENTORY.items():
            with self.subTest(model=name):
                g = self.load(name)
                roots = g.doc["scenes"][0]["nodes"]
                self.assertEqual(len(roots), 1)
                ground = g.named(want["ground"])
                self.assertIsNotNone(ground, want["ground"])
                self.assertEqual(g.parent.get(ground), roots[0], "the ground dummy hangs below the model's root")
                skin = g.doc["skins"][0]
                joints = set(skin["joints"])
                # Everything the game finds in the model is below the ground dummy, and the
                # zones, the tagging dummy and the antler holder ride on a bone.
                for node in want["nodes"] + list(want["zones"]):
                    i = g.named(node)
                    self.assertIsNotNone(i, node)
                    self.assertIn(ground, g.ancestors(i), node)
                    self.assertIn(g.parent[i], joints, node + " hangs below a bone")
                for node, user_id in want["zones"].items():
                    i = g.named(node)
                    self.assertEqual(g.nodes[i].get("extras"), {"m3g_user_id": user_id}, node)
                for node in list(want["zones"]) + ["tagging_dummyTransform", "kill_zoneTransform"]:
                    i = g.named(node)
                    if i is None:
                        continue
                    # A pick target: a group holding a mesh.
                    self.assertNotIn("mesh", g.nodes[i], node)
                    self.assertTrue(any("mesh" in g.nodes[c] for c in g.nodes[i].get("children", [])), node)
                names = [a["name"] for a in g.doc.get("animations", [])]
                self.assertEqual(sorted(names), sorted(want["clips"]))

    def test_skins_weigh_every_vertex_whole_and_no_number_is_nan(self):
        for name in list(INVENTORY) + ["antlers"]:
            with self.subTest(model=name):
                g = self.load(name)
                for accessor in range(len(g.doc["accessors"])):
                    if g.doc["accessors"][accessor]["componentType"] == 5126:
                        for row in g.read(accessor):
                            self.assertTrue(all(math.isfinite(v) for v in row), "accessor %d" % accessor)
                for mesh in g.doc["meshes"]:
                    for prim in mesh["primitives"]:
                        count = g.doc["accessors"][prim["attributes"]["POSITION"]]["count"]
                        self.assertLess(max(i for (i,) in g.read(prim["indices"])), count, mesh["name"])
                skinned = [n for n in g.nodes if "skin" in n]
                if name == "antlers":
                    self.assertEqual(skinned, [])
                    continue
                self.assertEqual(len(skinned), 1, "one skinned mesh")
                joints = g.doc["skins"][skinned[0]["skin"]]["joints"]
                attributes = g.doc["meshes"][skinned[0]["mesh"]]["primitives"][0]["attributes"]
                for j, w in zip(g.read(attributes["JOINTS_0"]), g.read(attributes["WEIGHTS_0"])):
                    self.assertAlmostEqual(sum(w), 1.0, places=5)
                    self.assertTrue(all(k < len(joints) for k, x in zip(j, w) if x > 0))
                self.assertEqual(len(g.read(g.doc["skins"][0]["inverseBindMatrices"])), len(joints))

    def test_every_clip_turns_every_bone_over_ascending_keys(self):
        # A clip the game starts after another must leave nothing of the other's
        # pose behind, so each turns every bone.
        for name in INVENTORY:
            with self.subTest(model=name):
                g = self.load(name)
                joints = set(g.doc["skins"][0]["joints"])
                for clip in g.doc["animations"]:
                    turned = set()
                    for channel in clip["channels"]:
                        sampler = clip["samplers"][channel["sampler"]]
                        times = [t for (t,) in g.read(sampler["input"])]
                        self.assertEqual(times, sorted(set(times)), clip["name"])
                        self.assertEqual(len(g.read(sampler["output"])), len(times), clip["name"])
                        if channel["target"]["path"] == "rotation":
                            turned.add(channel["target"]["node"])
                    self.assertEqual(turned, joints, clip["name"])

    def test_pick_targets_lie_inside_the_body(self):
        # A zone or the tagging dummy is a mesh the game picks but nobody should
        # see: at rest every corner of it is enclosed by the figure (a ray from it
        # meets the figure's surface in every direction tried).
        directions = [(1, 0.013, 0.021), (-1, 0.017, -0.011), (0.019, 1, 0.013), (-0.012, -1, 0.018),
                      (0.016, 0.011, 1), (-0.014, 0.019, -1), (0.577, 0.59, 0.56), (-0.58, 0.571, -0.575)]
        for name, want in INVENTORY.items():
            with self.subTest(model=name):
                g = self.load(name)
                body = next(n for n in g.nodes if "skin" in n)
                prim = g.doc["meshes"][body["mesh"]]["primitives"][0]
                corners = g.read(prim["attributes"]["POSITION"])
                index = [i for (i,) in g.read(prim["indices"])]
                triangles = [tuple(corners[k] for k in index[i:i + 3]) for i in range(0, len(index), 3)]
                for node in list(want["zones"]) + [n for n in want["nodes"] if not n.startswith("Player01")]:
                    i = g.named(node)
                    holder = next(c for c in g.nodes[i]["children"] if "mesh" in g.nodes[c])
                    place = self.rest_place(g, holder)
                    target = g.doc["meshes"][g.nodes[holder]["mesh"]]["primitives"][0]
                    for p in g.read(target["attributes"]["POSITION"]):
                        point = tuple(a + b for a, b in zip(place, p))
                        for d in directions:
                            self.assertTrue(any(hit(point, d, t) for t in triangles), "%s at %s" % (node, point))

    @staticmethod
    def rest_place(g, i):
        """Where a node's origin is at rest (the generator turns no node at rest)."""
        place = [0.0, 0.0, 0.0]
        for n in [i] + list(g.ancestors(i)):
            assert "rotation" not in g.nodes[n] and "scale" not in g.nodes[n]
            place = [a + b for a, b in zip(place, g.nodes[n].get("translation", (0, 0, 0)))]
        return place

    def test_a_pets_pop_ups_place_its_dummy_and_its_hits_leave_it(self):
        for name, want in INVENTORY.items():
            if "popups" not in want:
                continue
            with self.subTest(model=name):
                g = self.load(name)
                ground = g.named(want["ground"])
                spots = set()
                for clip in g.doc["animations"]:
                    moves = [c for c in clip["channels"] if c["target"]["node"] == ground]
                    if clip["name"] in want["popups"]:
                        self.assertEqual([c["target"]["path"] for c in moves], ["translation"], clip["name"])
                        spots.add(g.read(clip["samplers"][moves[0]["sampler"]]["output"])[0])
                    else:
                        self.assertEqual(moves, [], clip["name"])
                self.assertEqual(len(spots), len(want["popups"]), "each pop-up has a spot of its own")

    def test_the_antler_model_holds_three_sets(self):
        g = self.load("antlers")
        for name in ANTLER_SETS:
            i = g.named(name)
            self.assertIsNotNone(i, name)
            self.assertTrue(any("mesh" in g.nodes[c] for c in g.nodes[i].get("children", [])), name)

    def test_palettes_are_small_power_of_two_pngs(self):
        for name in list(INVENTORY) + ["antlers"]:
            with self.subTest(model=name):
                uri = self.load(name).doc["images"][0]["uri"]
                png = base64.b64decode(uri.split(",", 1)[1])
                self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
                width, height = struct.unpack(">II", png[16:24])
                for side in (width, height):
                    self.assertTrue(side <= 256 and side & (side - 1) == 0, side)

    def test_the_output_is_the_same_every_time(self):
        with tempfile.TemporaryDirectory() as again:
            subprocess.run([sys.executable, GENERATOR, again, "doe", "turkey"], check=True)
            for name in ("doe", "turkey"):
                with open(os.path.join(OUT.name, name + ".gltf"), "rb") as a, \
                        open(os.path.join(again, name + ".gltf"), "rb") as b:
                    self.assertEqual(a.read(), b.read(), name)

    def test_unknown_model_names_are_refused(self):
        with tempfile.TemporaryDirectory() as out:
            result = subprocess.run([sys.executable, GENERATOR, out, "unicorn"], capture_output=True, text=True)
            self.assertEqual(result.returncode, 2)
            self.assertIn("unicorn", result.stderr)
            self.assertEqual(os.listdir(out), [])


if __name__ == "__main__":
    GENERATOR = sys.argv.pop(1)
    unittest.main()
