#!/usr/bin/env python3
"""Writes the demo world as a glTF 2.0 file with its buffer and texture embedded.

A textured ground, three lit props, a skinned four-legged figure with a looping
walk, a camera and a directional light. Python's standard library only, and the
output depends on nothing but this script, so every lane converts the same bytes.

    make_world.py [--large] OUT.gltf

--large writes the world the load benchmark takes as its large input: the same
scene on a wider ground with a 256 x 256 texture, a field of some hundreds of
props of the three kinds and a herd of further figures, each with its own skin
and walk, so that images, meshes, skins and keyframes all weigh in.
"""
import base64
import json
import math
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from gltf_writer import Builder, Lcg, box, png_rgb, quat_axis  # noqa: E402


def grass(x, y):
    # A two-tone checker with a darker seam, so that turning the camera shows motion.
    light = ((x // 8) + (y // 8)) % 2 == 0
    seam = x % 8 == 0 or y % 8 == 0
    if seam:
        return (40, 80, 30)
    return (90, 160, 60) if light else (70, 130, 50)


def speckled_grass(x, y):
    # The checker with a per-pixel speckle, so that the large texture compresses
    # like a painted one rather than like a flat pattern.
    h = (x * 73856093 ^ y * 19349663) & 0xFFFFFFFF
    h = (h ^ (h >> 13)) * 1274126177 & 0xFFFFFFFF
    d = (h >> 24) % 25 - 12
    return tuple(max(0, min(255, c + d)) for c in grass(x, y))


# The large world: the ground's side and texture, the props' grid (cells a side
# and their pitch, minus the clearing round the first figure) and the further figures.
LARGE_GROUND = 48.0
LARGE_TEXTURE = 256
LARGE_GRID = 20
LARGE_PITCH = 2.2
LARGE_CLEARING = 4.5
LARGE_FIGURES = 6


def main():
    args = sys.argv[1:]
    large = args[:1] == ["--large"]
    if large:
        args = args[1:]
    if len(args) != 1:
        sys.stderr.write("usage: make_world.py [--large] OUT.gltf\n")
        return 2
    b = Builder()
    materials = [
        {"name": "Ground", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}, "metallicFactor": 0.0}},
        {"name": "Rock", "pbrMetallicRoughness": {"baseColorFactor": [0.55, 0.55, 0.6, 1], "metallicFactor": 0.0}},
        {"name": "Crate", "pbrMetallicRoughness": {"baseColorFactor": [0.75, 0.45, 0.2, 1], "metallicFactor": 0.0}},
        {"name": "Post", "pbrMetallicRoughness": {"baseColorFactor": [0.85, 0.8, 0.3, 1], "metallicFactor": 0.0}},
        {"name": "Hide", "pbrMetallicRoughness": {"baseColorFactor": [0.6, 0.35, 0.25, 1], "metallicFactor": 0.0}},
    ]
    meshes, nodes = [], []

    def static_mesh(name, shape, material, translation):
        positions, normals, uvs, indices = shape
        attributes = {"POSITION": b.floats(positions, "VEC3", bounds=True), "NORMAL": b.floats(normals, "VEC3")}
        if material == 0:
            attributes["TEXCOORD_0"] = b.floats(uvs, "VEC2")
        meshes.append({"name": name, "primitives": [{"attributes": attributes, "indices": b.indices(indices),
                                                      "material": material}]})
        nodes.append({"name": name, "mesh": len(meshes) - 1, "translation": translation})
        return len(nodes) - 1

    # A thin slab rather than a plane: the converter's bias and scale stay well defined on every axis.
    side = LARGE_GROUND if large else 16
    ground = static_mesh("Ground", box(0, -0.05, 0, side, 0.1, side, uv_repeat=side / 4), 0, [0, 0, 0])
    # The three kinds of prop: a name, a size standing on the ground and a material.
    kinds = [("Rock", (0.9, 0.7, 0.8), 1), ("Crate", (1.0, 1.0, 1.0), 2), ("Post", (0.3, 2.0, 0.3), 3)]

    def prop(kind, name, scale, translation):
        _, (sx, sy, sz), material = kind
        return static_mesh(name, box(0, sy * scale / 2, 0, sx * scale, sy * scale, sz * scale), material, translation)

    rock = prop(kinds[0], "Rock", 1, [-2.5, 0, -1.5])
    crate = prop(kinds[1], "Crate", 1, [2.5, 0, -2.0])
    post = prop(kinds[2], "Post", 1, [1.5, 0, 2.0])

    # The figure: a body on the hips bone and four legs, each on its own bone
    # whose origin is the leg's top, so that a rotation swings the leg.
    leg_tops = [(-0.22, 0.8, 0.6), (0.22, 0.8, 0.6), (-0.22, 0.8, -0.6), (0.22, 0.8, -0.6)]
    skins, samplers, channels = [], [], []

    # Each figure has its own mesh, bones, skin and walk; suffix tells its nodes apart,
    # since the converter finds bones and animated nodes by name.
    def walking_figure(suffix, translation, rotation=None, stride=25):
        positions, normals, joints, weights, indices = [], [], [], [], []

        def add(shape, joint):
            p, n, _, i = shape
            base = len(positions)
            positions.extend(p)
            normals.extend(n)
            joints.extend([(joint, 0, 0, 0)] * len(p))
            weights.extend([(1.0, 0.0, 0.0, 0.0)] * len(p))
            indices.extend(base + k for k in i)

        add(box(0, 1.0, 0, 0.6, 0.4, 1.6), 0)
        add(box(0, 1.25, 0.95, 0.35, 0.35, 0.4), 0)  # the head
        for k, (x, y, z) in enumerate(leg_tops):
            add(box(x, y - 0.4, z, 0.16, 0.8, 0.16), k + 1)
        meshes.append({"name": "Beast" + suffix, "primitives": [{
            "attributes": {"POSITION": b.floats(positions, "VEC3", bounds=True), "NORMAL": b.floats(normals, "VEC3"),
                           "JOINTS_0": b.joints(joints), "WEIGHTS_0": b.floats(weights, "VEC4")},
            "indices": b.indices(indices), "material": 4}]})

        hips = len(nodes)
        nodes.append({"name": "Hips" + suffix, "translation": [0, 1.0, 0], "children": []})
        legs = []
        for k, (x, y, z) in enumerate(leg_tops):
            name = "Leg%s_%d" % (suffix, k) if suffix else "Leg%d" % k
            nodes.append({"name": name, "translation": [x, y - 1.0, z]})
            legs.append(len(nodes) - 1)
            nodes[hips]["children"].append(legs[-1])
        # Inverse bind matrices (column-major): the inverse of each bone's world translation.
        bone_world = [(0, 1.0, 0)] + leg_tops
        inverse_bind = [(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1) for x, y, z in bone_world]
        skins.append({"name": "BeastSkin" + suffix, "joints": [hips] + legs, "skeleton": hips,
                      "inverseBindMatrices": b.floats(inverse_bind, "MAT4", target=None)})
        beast = len(nodes)
        nodes.append({"name": "Beast" + suffix, "mesh": len(meshes) - 1, "skin": len(skins) - 1})
        figure = len(nodes)
        nodes.append({"name": "Figure" + suffix, "translation": translation, "children": [hips, beast]})
        if rotation:
            nodes[figure]["rotation"] = rotation

        # The walk: diagonal leg pairs swing against each other, one second a stride.
        times = [0.0, 0.25, 0.5, 0.75, 1.0]
        swing = [0, stride, 0, -stride, 0]
        key_times = b.floats([(t,) for t in times], "SCALAR", target=None, bounds=True)
        for k, leg in enumerate(legs):
            sign = 1 if k in (0, 3) else -1
            values = b.floats([quat_axis((1, 0, 0), sign * a) for a in swing], "VEC4", target=None)
            samplers.append({"input": key_times, "output": values, "interpolation": "LINEAR"})
            channels.append({"sampler": len(samplers) - 1, "target": {"node": leg, "path": "rotation"}})

        return figure

    figure = walking_figure("", [0, 0, 0.5])

    # The camera looks down on the figure from the south; the game turns it.
    camera = len(nodes)
    nodes.append({"name": "Camera", "camera": 0, "translation": [0, 3.5, 8.0],
                  "rotation": quat_axis((1, 0, 0), -20)})
    sun = len(nodes)
    nodes.append({"name": "Sun", "extensions": {"KHR_lights_punctual": {"light": 0}},
                  "rotation": quat_axis((1 / math.sqrt(2), 1 / math.sqrt(2), 0), -50)})

    roots = [ground, rock, crate, post, figure, camera, sun]
    if large:
        # A grid of props, each a box of one of the three kinds with its own size
        # and a jitter, outside the clearing the first figure walks in.
        lcg = Lcg(3200)
        half = (LARGE_GRID - 1) / 2
        for row in range(LARGE_GRID):
            for column in range(LARGE_GRID):
                x = (column - half) * LARGE_PITCH + lcg.uniform(-0.6, 0.6)
                z = (row - half) * LARGE_PITCH + lcg.uniform(-0.6, 0.6)
                kind = kinds[int(lcg.uniform(0, len(kinds)))]
                scale = lcg.uniform(0.7, 1.3)
                if math.hypot(x, z) < LARGE_CLEARING:
                    continue
                roots.append(prop(kind, "%s%d_%d" % (kind[0], row, column), scale, [round(x, 3), 0, round(z, 3)]))
        # The herd: further figures on a ring in the clearing, each turned by its
        # place on the ring and with a stride of its own.
        for k in range(LARGE_FIGURES):
            angle = 360.0 * k / LARGE_FIGURES
            x = LARGE_CLEARING * 0.8 * math.cos(math.radians(angle))
            z = LARGE_CLEARING * 0.8 * math.sin(math.radians(angle))
            roots.append(walking_figure(str(k + 1), [round(x, 3), 0, round(z, 3)],
                                        quat_axis((0, 1, 0), -angle), stride=20 + 2 * k))

    side_pixels = LARGE_TEXTURE if large else 64
    texture = png_rgb(side_pixels, side_pixels, speckled_grass if large else grass)
    document = {
        "asset": {"version": "2.0", "generator": "content/world/make_world.py"},
        "extensionsUsed": ["KHR_lights_punctual"],
        "extensions": {"KHR_lights_punctual": {"lights": [
            {"name": "Sun", "type": "directional", "color": [1, 1, 0.95], "intensity": 1.0}]}},
        "scene": 0,
        "scenes": [{"name": "DemoWorld", "nodes": roots}],
        "nodes": nodes,
        "meshes": meshes,
        "materials": materials,
        "skins": skins,
        "animations": [{"name": "Walk", "samplers": samplers, "channels": channels}],
        "cameras": [{"name": "Camera", "type": "perspective",
                     "perspective": {"yfov": math.radians(50), "znear": 0.5, "zfar": 60.0, "aspectRatio": 1.5}}],
        "images": [{"name": "Grass", "uri": "data:image/png;base64," + base64.b64encode(texture).decode()}],
        "samplers": [{"magFilter": 9729, "minFilter": 9729, "wrapS": 10497, "wrapT": 10497}],
        "textures": [{"source": 0, "sampler": 0}],
        "accessors": b.accessors,
        "bufferViews": b.views,
        "buffers": [{"byteLength": len(b.data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(b.data)).decode()}],
    }
    with open(args[0], "w", encoding="ascii", newline="\n") as out:
        json.dump(document, out, indent=1, sort_keys=True)
        out.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
