"""The glTF 2.0 writing shared by the content generators: an embedded buffer of
accessors, flat-normalled boxes, axis-angle quaternions, 8-bit RGB PNG images and
a fixed random generator. Python's standard library only, so that every lane
writes the same bytes.
"""
import math
import struct
import zlib


def png_rgb(width, height, pixel):
    """An 8-bit RGB PNG, non-interlaced (the module's decoder takes that everywhere)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
            chunk(b"IEND", b""))


class Lcg:
    """A fixed linear congruential generator: the large world must not depend on Python's random."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        """The next number in [0, 1)."""
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.state >> 8) / float(1 << 24)

    def uniform(self, low, high):
        return low + (high - low) * self.next()

    def choice(self, items):
        return items[min(len(items) - 1, int(self.next() * len(items)))]


class Builder:
    def __init__(self):
        self.data = bytearray()
        self.views = []
        self.accessors = []

    def _view(self, raw, target=None):
        while len(self.data) % 4:
            self.data.append(0)
        view = {"buffer": 0, "byteOffset": len(self.data), "byteLength": len(raw)}
        if target:
            view["target"] = target
        self.data.extend(raw)
        self.views.append(view)
        return len(self.views) - 1

    def floats(self, rows, kind, target=34962, bounds=False):
        width = len(rows[0])
        raw = b"".join(struct.pack("<%df" % width, *row) for row in rows)
        accessor = {"bufferView": self._view(raw, target), "componentType": 5126, "count": len(rows),
                    "type": kind}
        if bounds:
            accessor["min"] = [min(r[i] for r in rows) for i in range(width)]
            accessor["max"] = [max(r[i] for r in rows) for i in range(width)]
        self.accessors.append(accessor)
        return len(self.accessors) - 1

    def indices(self, values):
        raw = struct.pack("<%dH" % len(values), *values)
        self.accessors.append({"bufferView": self._view(raw, 34963), "componentType": 5123,
                               "count": len(values), "type": "SCALAR"})
        return len(self.accessors) - 1

    def joints(self, rows):
        raw = b"".join(struct.pack("<4B", *row) for row in rows)
        self.accessors.append({"bufferView": self._view(raw, 34962), "componentType": 5121,
                               "count": len(rows), "type": "VEC4"})
        return len(self.accessors) - 1


def box(cx, cy, cz, sx, sy, sz, uv_repeat=1.0):
    """24 vertices (flat normals) and 36 indices of an axis-aligned box."""
    faces = [((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
             ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
             ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0))]
    half = (sx / 2, sy / 2, sz / 2)
    positions, normals, uvs, indices = [], [], [], []
    for n, u, v in faces:
        base = len(positions)
        for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = [(n[i] + a * u[i] + b * v[i]) * half[i] for i in range(3)]
            positions.append((cx + p[0], cy + p[1], cz + p[2]))
            normals.append(tuple(float(c) for c in n))
            uvs.append(((a + 1) / 2 * uv_repeat, (1 - b) / 2 * uv_repeat))
        indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    return positions, normals, uvs, indices


def quat_axis(axis, degrees):
    s = math.sin(math.radians(degrees) / 2)
    return [axis[0] * s, axis[1] * s, axis[2] * s, math.cos(math.radians(degrees) / 2)]
