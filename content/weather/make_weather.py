#!/usr/bin/env python3
"""Writes the weather skins as a glTF 2.0 file with its buffer embedded.

Two templates the hunt copies for every particle of its rain and snow:
"drop_01Transform", a thin streak along its y axis (the rain turns each copy so
that y follows its fall), blue-grey and meant slightly see-through; and
"snowflakeTransform", a small white flake shaped so that it reads the same from
every side, since the snow is never turned. Each template is a node with the
mesh on a child node, and the colours are mostly emissive, so the particles
show in a world of any light. Sizes are for scale 1: the particles scale their
copies by 1 to 5 (rain) and 2 to 4 (snow).

Python's standard library only, and the output depends on nothing but this
script and the demo world's glTF writer, so every lane converts the same bytes.

    make_weather.py OUT.gltf
"""
import base64
import json
import os
import sys

# The demo world's writer is imported from beside it; no bytecode is left in the
# source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "world"))
from make_world import Builder, box  # noqa: E402

# The streak: long along y, thin across; the flake's radius.
DROP_LENGTH = 0.3
DROP_WIDTH = 0.02
FLAKE_RADIUS = 0.045


def octahedron(radius):
    """24 vertices (flat normals) and 24 indices of an octahedron about the origin."""
    tips = [(1, 0, 0), (0, 1, 0), (-1, 0, 0), (0, -1, 0)]
    positions, normals, indices = [], [], []
    for pole in (1, -1):
        for k in range(4):
            a, b = tips[k], tips[(k + 1) % 4]
            corners = [a, b, (0, 0, pole)] if pole > 0 else [b, a, (0, 0, pole)]
            n = (a[0] + b[0], a[1] + b[1], pole)
            length = (n[0] ** 2 + n[1] ** 2 + n[2] ** 2) ** 0.5
            base = len(positions)
            for c in corners:
                positions.append(tuple(radius * v for v in c))
                normals.append(tuple(v / length for v in n))
            indices += [base, base + 1, base + 2]
    return positions, normals, indices


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: make_weather.py OUT.gltf\n")
        return 2
    b = Builder()
    materials = [
        {"name": "Drop", "alphaMode": "BLEND", "emissiveFactor": [0.42, 0.48, 0.56],
         "pbrMetallicRoughness": {"baseColorFactor": [0.6, 0.66, 0.75, 0.6], "metallicFactor": 0.0}},
        {"name": "Snowflake", "emissiveFactor": [0.86, 0.88, 0.92],
         "pbrMetallicRoughness": {"baseColorFactor": [0.95, 0.96, 1.0, 1.0], "metallicFactor": 0.0}},
    ]
    meshes, nodes = [], []

    def template(name, shape, material):
        positions, normals, indices = shape
        meshes.append({"name": name, "primitives": [{
            "attributes": {"POSITION": b.floats(positions, "VEC3", bounds=True),
                           "NORMAL": b.floats(normals, "VEC3")},
            "indices": b.indices(indices), "material": material}]})
        nodes.append({"name": name, "mesh": len(meshes) - 1})
        nodes.append({"name": name + "Transform", "children": [len(nodes) - 1]})
        return len(nodes) - 1

    drop_positions, drop_normals, _, drop_indices = box(0, 0, 0, DROP_WIDTH, DROP_LENGTH, DROP_WIDTH)
    drop = template("drop_01", (drop_positions, drop_normals, drop_indices), 0)
    flake = template("snowflake", octahedron(FLAKE_RADIUS), 1)

    document = {
        "asset": {"version": "2.0", "generator": "content/weather/make_weather.py"},
        "scene": 0,
        "scenes": [{"name": "WeatherSkins", "nodes": [drop, flake]}],
        "nodes": nodes,
        "meshes": meshes,
        "materials": materials,
        "accessors": b.accessors,
        "bufferViews": b.views,
        "buffers": [{"byteLength": len(b.data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(b.data)).decode()}],
    }
    with open(sys.argv[1], "w", encoding="ascii", newline="\n") as out:
        json.dump(document, out, indent=1, sort_keys=True)
        out.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
