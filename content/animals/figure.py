"""The parts every animal generator shares: rotations, a skeleton, a skinned
mesh built from lofted rings, a painted palette texture, clips sampled from
pose functions, and the glTF 2.0 writer (buffers and texture embedded).

Python's standard library only; every number written is rounded first, so the
output does not depend on the platform's last bit of sin and cos.
"""
import base64
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "world"))
from make_world import Builder, png_rgb  # noqa: E402  (the demo world's glTF buffer writer)

# Frame of every model: +Y up, +Z forward (glTF's front), so +X is the animal's left.
# A positive X rotation pitches the nose down and swings a hanging leg backwards,
# a positive Y rotation turns to the left, a positive Z rotation rolls onto the right side.


# User ids of the zone nodes the hunt finds by number: the two kill zones (the
# second, the head, is the special one) and the two vital zones.
KILL_NECK, KILL_HEAD, VITAL_HEART, VITAL_LUNGS = 0x0D00E3A3, 0x0B5A2BAD, 0x1682D7CC, 0x01D83784


def r6(v):
    return round(v + 0.0, 6)


# ---------------------------------------------------------------- vectors and rotations

def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    length = math.sqrt(dot(a, a))
    return mul(a, 1.0 / length) if length > 1e-12 else (0.0, 0.0, 0.0)


def lerp(a, b, t):
    return a + (b - a) * t


def lerp3(a, b, t):
    return (lerp(a[0], b[0], t), lerp(a[1], b[1], t), lerp(a[2], b[2], t))


def clamp(v, low=0.0, high=1.0):
    return max(low, min(high, v))


def smooth(t):
    """Smoothstep of t clamped to 0..1: eases in and out."""
    t = clamp(t)
    return t * t * (3 - 2 * t)


def ramp(t, start, end):
    """0 before start, 1 after end, eased between."""
    return smooth((t - start) / (end - start)) if end > start else (1.0 if t >= end else 0.0)


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def qaxis(axis, degrees):
    s = math.sin(math.radians(degrees) / 2)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(math.radians(degrees) / 2))


def qeuler(pitch, yaw, roll):
    """Yaw about Y, then pitch about X, then roll about Z (degrees), in the parent's axes."""
    return qmul(qaxis((0, 1, 0), yaw), qmul(qaxis((1, 0, 0), pitch), qaxis((0, 0, 1), roll)))


def qrotate(q, v):
    x, y, z, w = q
    u = (x, y, z)
    t = mul(cross(u, v), 2.0)
    return add(add(v, mul(t, w)), cross(u, t))


def qnormal(q):
    length = math.sqrt(sum(c * c for c in q))
    return tuple(c / length for c in q)


# ---------------------------------------------------------------- skeleton

class Skeleton:
    """Bones with identity rest orientation, placed by their model-space rest positions."""

    def __init__(self, prefix):
        self.prefix = prefix
        self.keys = []
        self.parent = {}
        self.world = {}
        self.nodes = []  # (parent bone key, node dict, mesh or None, model-space position)

    def bone(self, key, parent, position):
        self.keys.append(key)
        self.parent[key] = parent
        self.world[key] = tuple(position)
        return key

    def name(self, key):
        return "%s_%s" % (self.prefix, key)

    def local(self, key):
        parent = self.parent[key]
        return self.world[key] if parent is None else sub(self.world[key], self.world[parent])

    def attach(self, bone, name, position, mesh=None, extras=None, mesh_name=None):
        """A node that is no bone, hanging below one (a zone, a dummy): its rest place
        and a mesh it holds in a child node (named mesh_name, else NAME_mesh)."""
        node = {"name": name}
        if extras:
            node["extras"] = extras
        self.nodes.append((bone, node, mesh, tuple(position), mesh_name or name + "_mesh"))
        return node


# ---------------------------------------------------------------- palette texture

class Palette:
    """A 64 x 64 texture of 16 bands, each 4 texels high: a horizontal ramp from one
    colour to another. A vertex takes a band and a place on its ramp, so one mesh
    with one material shows every colour of its animal and gradients such as a
    darker back over a white belly."""

    SIDE = 64
    BAND = 4

    def __init__(self):
        self.bands = []
        self.index = {}

    def band(self, name, left, right=None):
        self.index[name] = len(self.bands)
        self.bands.append((left, right if right is not None else left))
        assert len(self.bands) <= self.SIDE // self.BAND

    def uv(self, name, u=0.5):
        band = self.index[name]
        x = (0.5 + clamp(u) * (self.SIDE - 1)) / self.SIDE
        y = (band * self.BAND + self.BAND / 2.0) / self.SIDE
        return (r6(x), r6(y))

    def png(self):
        def pixel(x, y):
            band = min(y // self.BAND, len(self.bands) - 1) if self.bands else 0
            left, right = self.bands[band] if self.bands else ((255, 0, 255), (255, 0, 255))
            t = x / (self.SIDE - 1.0)
            return tuple(int(round(lerp(left[i], right[i], t))) for i in range(3))
        return png_rgb(self.SIDE, self.SIDE, pixel)


# ---------------------------------------------------------------- meshes

def paint_at(paint, angle):
    """A paint is a band name, a (band, place on its ramp) pair or a function of the angle from up giving one."""
    if callable(paint):
        paint = paint(angle)
    return paint if isinstance(paint, tuple) else (paint, 0.5)


class Mesh:
    """Triangles with positions, paints (a palette band and a place on its ramp) and
    (for a skinned mesh) up to four bone weights per vertex; normals are the
    area-weighted mean of the faces at each place."""

    def __init__(self, palette):
        self.palette = palette
        self.positions, self.paints, self.weights, self.indices = [], [], [], []
        self._copies = {}

    def vertex(self, p, paint, weights):
        self.positions.append(tuple(p))
        self.paints.append(paint)
        self.weights.append(weights)
        return len(self.positions) - 1

    def _in_band(self, v, band):
        """v, or a copy of it painted from band (so that no triangle ramps across bands)."""
        if self.paints[v][0] == band:
            return v
        key = (v, band)
        if key not in self._copies:
            self._copies[key] = self.vertex(self.positions[v], (band, self.paints[v][1]), self.weights[v])
        return self._copies[key]

    def triangle(self, a, b, c, inside):
        """Adds a b c wound counter-clockwise seen from outside, inside being a point behind the face."""
        pa, pb, pc = self.positions[a], self.positions[b], self.positions[c]
        n = cross(sub(pb, pa), sub(pc, pa))
        centre = mul(add(add(pa, pb), pc), 1 / 3.0)
        if dot(n, sub(centre, inside)) < 0:
            b, c = c, b
        bands = [self.paints[v][0] for v in (a, b, c)]
        band = max(bands, key=lambda x: (bands.count(x), -bands.index(x)))
        self.indices += [self._in_band(v, band) for v in (a, b, c)]

    def uvs(self):
        return [self.palette.uv(*paint) for paint in self.paints]

    def loft(self, rings, sides=8, up=(0, 1, 0), paint="hide", weights=None):
        """A tube through rings: each a dict with c (centre), rx and ry (half widths
        across and along the up hint), and optionally w (bone weights), paint (a band
        name or a function of the vertex's angle from up, giving (band, u)), twist
        (degrees) and up (its own hint). A ring of zero size closes the tube in a point."""
        built = []
        for i, ring in enumerate(rings):
            c = ring["c"]
            ahead = rings[min(i + 1, len(rings) - 1)]["c"]
            behind = rings[max(i - 1, 0)]["c"]
            t = norm(sub(ahead, behind))
            hint = ring.get("up", up)
            side = norm(cross(hint, t))
            if dot(side, side) < 0.5:
                side = norm(cross((0, 0, 1), t))
            upv = norm(cross(t, side))
            twist = math.radians(ring.get("twist", 0.0))
            if twist:
                side, upv = (add(mul(side, math.cos(twist)), mul(upv, math.sin(twist))),
                             add(mul(upv, math.cos(twist)), mul(side, -math.sin(twist))))
            w = ring.get("w", weights)
            look = ring.get("paint", paint)
            if ring["rx"] <= 0 and ring["ry"] <= 0:
                uv = paint_at(look, math.pi)
                built.append(([self.vertex(c, uv, w)], c))
                continue
            ids = []
            for k in range(sides):
                a = 2 * math.pi * k / sides
                p = add(c, add(mul(side, ring["rx"] * math.sin(a)), mul(upv, ring["ry"] * math.cos(a))))
                uv = paint_at(look, a)
                ids.append(self.vertex(p, uv, w))
            built.append((ids, c))
        for (a, ca), (b, cb) in zip(built, built[1:]):
            inside = mul(add(ca, cb), 0.5)
            if len(a) == 1 and len(b) == 1:
                continue
            if len(a) == 1 or len(b) == 1:
                tip, ring, ref = (a[0], b, cb) if len(a) == 1 else (b[0], a, ca)
                for k in range(sides):
                    self.triangle(tip, ring[k], ring[(k + 1) % sides], ref)
                continue
            for k in range(sides):
                k1 = (k + 1) % sides
                self.triangle(a[k], a[k1], b[k1], inside)
                self.triangle(a[k], b[k1], b[k], inside)
        return self

    def ellipsoid(self, centre, radii, axis=(0, 0, 1), up=(0, 1, 0), segments=6, sides=8, paint="hide",
                  weights=None, profile=None):
        """An ellipsoid as a loft along axis: radii (across, along up, along axis)."""
        axis = norm(axis)
        rings = []
        for i in range(segments + 1):
            a = math.pi * i / segments
            z = -math.cos(a)
            s = math.sin(a) if 0 < i < segments else 0.0
            if profile:
                s *= profile(z)
            rings.append({"c": add(centre, mul(axis, z * radii[2])), "rx": radii[0] * s, "ry": radii[1] * s})
        return self.loft(rings, sides=sides, up=up, paint=paint, weights=weights)

    def slab(self, corners, thickness, paint, weights):
        """A flat polygon (convex, given in order) with a thickness: both faces and the rim."""
        n = norm(cross(sub(corners[1], corners[0]), sub(corners[2], corners[0])))
        half = mul(n, thickness / 2)
        centre = mul(corners[0], 0)
        for p in corners:
            centre = add(centre, mul(p, 1.0 / len(corners)))
        rows = []
        for offset in (half, mul(half, -1)):
            rows.append([self.vertex(add(p, offset), paint_at(paint, 0.0), weights) for p in corners])
        front, back = rows
        m = len(corners)
        for k in range(1, m - 1):
            self.triangle(front[0], front[k], front[k + 1], add(centre, mul(half, -1)))
            self.triangle(back[0], back[k], back[k + 1], add(centre, half))
        for k in range(m):
            k1 = (k + 1) % m
            self.triangle(front[k], front[k1], back[k1], centre)
            self.triangle(front[k], back[k1], back[k], centre)
        return self

    def normals(self):
        # By place, so that a vertex copied into another band shades like its original.
        places = [tuple(round(c, 5) for c in p) for p in self.positions]
        acc = {}
        for i in range(0, len(self.indices), 3):
            a, b, c = self.indices[i:i + 3]
            n = cross(sub(self.positions[b], self.positions[a]), sub(self.positions[c], self.positions[a]))
            for v in (a, b, c):
                acc[places[v]] = add(acc.get(places[v], (0.0, 0.0, 0.0)), n)
        out = []
        for place in places:
            n = acc.get(place, (0.0, 1.0, 0.0))
            out.append(tuple(r6(c) for c in (norm(n) if dot(n, n) > 1e-18 else (0.0, 1.0, 0.0))))
        return out

    def bounds(self):
        return ([min(p[i] for p in self.positions) for i in range(3)],
                [max(p[i] for p in self.positions) for i in range(3)])


# ---------------------------------------------------------------- clips

class Clip:
    """A named clip sampled from pose(t) at a key rate: pose gives per bone key a
    rotation (pitch, yaw, roll in degrees), '@key' a translation offset from the
    bone's rest place and '%key' a scale; 'dummy' a translation of the model's
    ground dummy itself (bonus-round pets only). Bones a pose leaves out rest."""

    def __init__(self, name, duration, pose, rate=20):
        self.name = name
        self.duration = duration
        self.pose = pose
        self.rate = rate

    def times(self):
        count = max(2, int(round(self.duration * self.rate)))
        return [r6(self.duration * k / count) for k in range(count + 1)]


def pivot_offset(q, pivot):
    """The translation that turns a bone by q about pivot (in its parent's axes) instead of its origin."""
    return sub(pivot, qrotate(q, pivot))


# ---------------------------------------------------------------- the glTF writer

class Model:
    """One glTF file: a root node holding the ground dummy, below it the skinned
    body (the skeleton and its mesh) and whatever further static nodes there are."""

    def __init__(self, root_name, ground_name, palette):
        self.root_name = root_name
        self.ground_name = ground_name
        self.palette = palette
        self.skeleton = None
        self.body = None
        self.body_name = None
        self.clips = []
        self.statics = []  # (node dict, mesh or None, translation, children statics)

    def static(self, name, translation, mesh=None, children=(), extras=None):
        node = {"name": name}
        if extras:
            node["extras"] = extras
        return (node, mesh, tuple(translation), list(children))

    def write(self, path):
        b = Builder()
        nodes, meshes = [], []
        doc_mesh_cache = {}

        def mesh_index(mesh, name, skinned):
            key = id(mesh)
            if key in doc_mesh_cache:
                return doc_mesh_cache[key]
            attributes = {
                "POSITION": b.floats([tuple(r6(c) for c in p) for p in mesh.positions], "VEC3", bounds=True),
                "NORMAL": b.floats(mesh.normals(), "VEC3"),
                "TEXCOORD_0": b.floats(mesh.uvs(), "VEC2"),
            }
            if skinned:
                joints, weights = [], []
                for w in mesh.weights:
                    total = sum(x for _, x in w)
                    row = [(self.skeleton.keys.index(k), x / total) for k, x in w][:4]
                    row += [(0, 0.0)] * (4 - len(row))
                    # Rounded, with the rounding's remainder on the heaviest, so each row sums to 1.
                    values = [r6(x) for _, x in row]
                    heaviest = max(range(4), key=lambda i: values[i])
                    values[heaviest] = r6(1.0 - sum(v for i, v in enumerate(values) if i != heaviest))
                    joints.append(tuple(j for j, _ in row))
                    weights.append(tuple(values))
                attributes["JOINTS_0"] = b.joints(joints)
                attributes["WEIGHTS_0"] = b.floats(weights, "VEC4")
            meshes.append({"name": name, "primitives": [{"attributes": attributes, "indices": b.indices(mesh.indices),
                                                          "material": 0}]})
            doc_mesh_cache[key] = len(meshes) - 1
            return len(meshes) - 1

        def add_node(node):
            nodes.append(node)
            return len(nodes) - 1

        root = add_node({"name": self.root_name, "children": []})
        ground = root
        if self.ground_name:
            ground = add_node({"name": self.ground_name, "children": []})
            nodes[root]["children"].append(ground)

        sk = self.skeleton
        bone_index = {}
        if sk:
            body = add_node({"name": self.body_name, "mesh": mesh_index(self.body, self.body_name, True), "skin": 0})
            nodes[ground]["children"].append(body)
            for key in sk.keys:
                node = {"name": sk.name(key), "translation": [r6(c) for c in sk.local(key)]}
                bone_index[key] = add_node(node)
                parent = sk.parent[key]
                target = nodes[bone_index[parent]] if parent else nodes[ground]
                target.setdefault("children", []).append(bone_index[key])
            for bone, node, mesh, position, mesh_name in sk.nodes:
                node = dict(node)
                node["translation"] = [r6(c) for c in sub(position, sk.world[bone])]
                at = add_node(node)
                nodes[bone_index[bone]].setdefault("children", []).append(at)
                if mesh:
                    holder = add_node({"name": mesh_name, "mesh": mesh_index(mesh, mesh_name, False)})
                    nodes[at]["children"] = [holder]
            # Inverse bind matrices (column-major): rest orientations are identity, so
            # each is the translation back from the bone's rest place.
            inverse_bind = [(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, r6(-x), r6(-y), r6(-z), 1)
                            for x, y, z in (sk.world[k] for k in sk.keys)]
            skins = [{"name": self.body_name + "_skin", "joints": [bone_index[k] for k in sk.keys],
                      "skeleton": bone_index[sk.keys[0]],
                      "inverseBindMatrices": b.floats(inverse_bind, "MAT4", target=None)}]
        else:
            skins = []

        def add_static(parent, entry):
            node, mesh, translation, children = entry
            node = dict(node)
            node["translation"] = [r6(c) for c in translation]
            at = add_node(node)
            nodes[parent].setdefault("children", []).append(at)
            if mesh:
                holder = add_node({"name": node["name"] + "_mesh", "mesh": mesh_index(mesh, node["name"] + "_mesh",
                                                                                    False)})
                nodes[at].setdefault("children", []).append(holder)
            for child in children:
                add_static(at, child)

        for entry in self.statics:
            add_static(ground, entry)

        # Every clip moves the same channels of its model, so a clip started after
        # another leaves nothing of the other's pose behind; the ground dummy's own
        # place is the one channel a clip may leave alone (the pets' hits keep the
        # spot their pop-up took).
        moved, scaled = set(), set()
        for clip in self.clips:
            for t in clip.times():
                for k in clip.pose(t):
                    (moved if k.startswith("@") else scaled if k.startswith("%") else set()).add(k[1:])
        self._channels = (moved, scaled)
        animations = [self._animation(b, clip, bone_index, ground) for clip in self.clips]
        document = {
            "asset": {"version": "2.0", "generator": "content/animals/make_animals.py"},
            "scene": 0,
            "scenes": [{"name": self.root_name, "nodes": [root]}],
            "nodes": nodes,
            "meshes": meshes,
            "materials": [{"name": self.root_name + "_hide", "pbrMetallicRoughness": {
                "baseColorTexture": {"index": 0}, "metallicFactor": 0.0, "roughnessFactor": 1.0}}],
            "images": [{"name": self.root_name + "_palette",
                        "uri": "data:image/png;base64," + base64.b64encode(self.palette.png()).decode()}],
            "samplers": [{"magFilter": 9729, "minFilter": 9729, "wrapS": 33071, "wrapT": 33071}],
            "textures": [{"source": 0, "sampler": 0}],
            "accessors": b.accessors,
            "bufferViews": b.views,
            "buffers": [{"byteLength": len(b.data),
                         "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(b.data)).decode()}],
        }
        if skins:
            document["skins"] = skins
        if animations:
            document["animations"] = animations
        with open(path, "w", encoding="ascii", newline="\n") as out:
            json.dump(document, out, indent=1, sort_keys=True)
            out.write("\n")

    def _animation(self, b, clip, bone_index, ground):
        sk = self.skeleton
        times = clip.times()
        poses = [clip.pose(t) for t in times]
        moved, scaled = self._channels
        input_accessor = b.floats([(t,) for t in times], "SCALAR", target=None, bounds=True)
        samplers, channels = [], []

        def channel(node, path, rows, kind):
            samplers.append({"input": input_accessor, "output": b.floats(rows, kind, target=None),
                             "interpolation": "LINEAR"})
            channels.append({"sampler": len(samplers) - 1, "target": {"node": node, "path": path}})

        for key in sk.keys:
            rows, last = [], None
            for pose in poses:
                value = pose.get(key, (0.0, 0.0, 0.0))
                q = qnormal(value if len(value) == 4 else qeuler(*value))
                if last is not None and sum(a * c for a, c in zip(q, last)) < 0:
                    q = tuple(-c for c in q)
                last = q
                rows.append(tuple(r6(c) for c in q))
            channel(bone_index[key], "rotation", rows, "VEC4")
            if key in moved:
                rest = sk.local(key)
                channel(bone_index[key], "translation",
                        [tuple(r6(c) for c in add(rest, pose.get("@" + key, (0.0, 0.0, 0.0)))) for pose in poses],
                        "VEC3")
            if key in scaled:
                channel(bone_index[key], "scale",
                        [tuple(r6(c) for c in pose.get("%" + key, (1.0, 1.0, 1.0))) for pose in poses], "VEC3")
        if all("dummy" in pose for pose in poses):
            channel(ground, "translation", [tuple(r6(c) for c in pose["dummy"]) for pose in poses], "VEC3")
        return {"name": clip.name, "samplers": samplers, "channels": channels}
