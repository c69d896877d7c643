"""Low-poly shapes of the hunting grounds: flat-shaded triangle lists coloured
through a small texture atlas, and the atlas itself.

A shape is a Mesh of triangles whose corners carry a position, a normal and the
texture coordinate of one swatch of the atlas; every prop of a world shares the
one atlas texture and one material, so a prop is a single mesh.
"""
import math

from noise import hash01

# The atlas: SWATCHES x SWATCHES squares of SWATCH pixels, each one colour with a
# little grain. A triangle's corners all take the swatch's centre.
SWATCH = 8
SWATCHES = 8
ATLAS = SWATCH * SWATCHES

# Swatch names, in atlas order.
SWATCH_NAMES = [
    "bark", "bark_dark", "bark_birch", "bark_dead", "pine", "pine_light", "leaf", "leaf_light",
    "leaf_autumn", "leaf_red", "leaf_yellow", "grass_tuft", "grass_dry", "rock", "rock_dark", "rock_light",
    "wood", "wood_dark", "wood_grey", "roof", "roof_dark", "wall_red", "wall_white", "wall_adobe",
    "roof_tile", "metal", "metal_dark", "hay", "cactus", "agave", "stone", "black",
    "snow", "window", "door", "bush", "bush_dry", "wall_log", "moss", "flag",
    "twigs", "twigs_dark",
]


def swatch_uv(name):
    index = SWATCH_NAMES.index(name)
    column, row = index % SWATCHES, index // SWATCHES
    return ((column + 0.5) / SWATCHES, (row + 0.5) / SWATCHES)


def atlas_pixels(colours):
    """The atlas as rows of RGB triples: each swatch its colour with a grain of +-6."""
    rows = []
    for y in range(ATLAS):
        row = []
        for x in range(ATLAS):
            index = (y // SWATCH) * SWATCHES + x // SWATCH
            name = SWATCH_NAMES[index] if index < len(SWATCH_NAMES) else "black"
            base = colours.get(name, (255, 0, 255))
            d = int(hash01(x, y, 77) * 13) - 6
            row.append(tuple(max(0, min(255, c + d)) for c in base))
        rows.append(row)
    return rows


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _unit(v):
    length = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / length, v[1] / length, v[2] / length) if length > 1e-12 else (0.0, 0.0, 1.0)


class Mesh:
    """Triangles with flat normals; z is up."""

    def __init__(self):
        self.positions = []
        self.normals = []
        self.uvs = []
        self.indices = []

    def triangle(self, a, b, c, swatch, normal=None):
        """Counter-clockwise seen from the side the face looks to; `normal` lights
        it as another face would be (grass blades lit as the ground)."""
        uv = swatch_uv(swatch)
        n = normal or _unit(_cross(_sub(b, a), _sub(c, a)))
        base = len(self.positions)
        for p in (a, b, c):
            self.positions.append(p)
            self.normals.append(n)
            self.uvs.append(uv)
        self.indices += [base, base + 1, base + 2]

    def quad(self, a, b, c, d, swatch):
        self.triangle(a, b, c, swatch)
        self.triangle(a, c, d, swatch)

    def extend(self, other, transform=None):
        base = len(self.positions)
        for p, n in zip(other.positions, other.normals):
            if transform:
                p, n = transform(p, n)
            self.positions.append(p)
            self.normals.append(n)
        self.uvs += other.uvs
        self.indices += [base + i for i in other.indices]

    def empty(self):
        return not self.indices


def placed(mesh, x, y, z, angle=0.0, scale=1.0):
    """The mesh turned about z by angle (radians), scaled and moved."""
    c, s = math.cos(angle), math.sin(angle)

    def transform(p, n):
        px, py = p[0] * c - p[1] * s, p[0] * s + p[1] * c
        return ((x + px * scale, y + py * scale, z + p[2] * scale), (n[0] * c - n[1] * s, n[0] * s + n[1] * c, n[2]))

    out = Mesh()
    out.extend(mesh, transform)
    return out


def prism(mesh, x, y, z0, z1, r0, r1, sides, swatch, cap_swatch=None, phase=0.0):
    """A tapered prism (a cone where r1 is 0) standing on z0."""
    ring0 = [(x + r0 * math.cos(phase + 2 * math.pi * k / sides), y + r0 * math.sin(phase + 2 * math.pi * k / sides), z0)
             for k in range(sides)]
    ring1 = [(x + r1 * math.cos(phase + 2 * math.pi * k / sides), y + r1 * math.sin(phase + 2 * math.pi * k / sides), z1)
             for k in range(sides)]
    for k in range(sides):
        a, b = ring0[k], ring0[(k + 1) % sides]
        c, d = ring1[(k + 1) % sides], ring1[k]
        if r1 > 0:
            mesh.quad(a, b, c, d, swatch)
        else:
            mesh.triangle(a, b, (x, y, z1), swatch)
    if cap_swatch and r1 > 0:
        top = (x, y, z1)
        for k in range(sides):
            mesh.triangle(ring1[k], ring1[(k + 1) % sides], top, cap_swatch)


def cuboid(mesh, x0, y0, z0, x1, y1, z1, swatch, top=None, bottom=False):
    """An axis-aligned box; the top face may take its own swatch, the bottom is left out."""
    p = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0), (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]
    mesh.quad(p[0], p[1], p[5], p[4], swatch)
    mesh.quad(p[1], p[2], p[6], p[5], swatch)
    mesh.quad(p[2], p[3], p[7], p[6], swatch)
    mesh.quad(p[3], p[0], p[4], p[7], swatch)
    mesh.quad(p[4], p[5], p[6], p[7], top or swatch)
    if bottom:
        mesh.quad(p[3], p[2], p[1], p[0], swatch)


def beam(mesh, a, b, width, swatch):
    """A square beam from point a to point b."""
    d = _unit(_sub(b, a))
    side = _unit(_cross(d, (0.0, 0.0, 1.0))) if abs(d[2]) < 0.95 else (1.0, 0.0, 0.0)
    up = _cross(side, d)
    h = width / 2
    corners = [(side[i] * sx + up[i] * sy for i in range(3)) for sx, sy in ((-h, -h), (h, -h), (h, h), (-h, h))]
    offsets = [tuple(c) for c in corners]
    ring_a = [(a[0] + o[0], a[1] + o[1], a[2] + o[2]) for o in offsets]
    ring_b = [(b[0] + o[0], b[1] + o[1], b[2] + o[2]) for o in offsets]
    for k in range(4):
        mesh.quad(ring_a[k], ring_a[(k + 1) % 4], ring_b[(k + 1) % 4], ring_b[k], swatch)
    mesh.quad(ring_b[0], ring_b[1], ring_b[2], ring_b[3], swatch)


def blob(mesh, cx, cy, cz, rx, ry, rz, swatch, seed, rough=0.18):
    """A lumpy ball: an octahedron split once, its corners pushed out by a fixed noise."""
    top, bottom = (0, 0, 1), (0, 0, -1)
    ring = [(1, 0, 0), (0, 1, 0), (-1, 0, 0), (0, -1, 0)]
    faces = []
    for k in range(4):
        a, b = ring[k], ring[(k + 1) % 4]
        faces.append((a, b, top))
        faces.append((b, a, bottom))
    split = []
    for a, b, c in faces:
        ab, bc, ca = [_unit(((p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2)) for p, q in ((a, b), (b, c), (c, a))]
        split += [(a, ab, ca), (ab, b, bc), (ca, bc, c), (ab, bc, ca)]

    def corner(v):
        key = (round(v[0] * 1000), round(v[1] * 1000), round(v[2] * 1000))
        k = 1.0 + rough * (hash01(key[0] * 3 + key[2], key[1] * 7 - key[2], seed) - 0.5) * 2
        return (cx + v[0] * rx * k, cy + v[1] * ry * k, cz + v[2] * rz * k)

    for a, b, c in split:
        mesh.triangle(corner(a), corner(b), corner(c), swatch)


# ---- props ----

def conifer(swatch_dark, swatch_light, tiers=3, height=12.0, radius=3.2, trunk="bark", snow=False):
    m = Mesh()
    prism(m, 0, 0, 0, height * 0.22, 0.35, 0.28, 5, trunk)
    for t in range(tiers):
        z0 = height * (0.16 + 0.26 * t)
        z1 = z0 + height * (0.46 - 0.04 * t)
        r = radius * (1.0 - 0.26 * t)
        swatch = swatch_dark if t % 2 == 0 else swatch_light
        if snow and t == tiers - 1:
            swatch = "snow"
        prism(m, 0, 0, z0, z1, r, 0, 7, swatch, phase=0.4 * t)
        # the underside of each tier, so a tier seen from below is not hollow
        ring = [(r * math.cos(0.4 * t + 2 * math.pi * k / 7), r * math.sin(0.4 * t + 2 * math.pi * k / 7), z0)
                for k in range(7)]
        for k in range(7):
            m.triangle(ring[(k + 1) % 7], ring[k], (0, 0, z0 + height * 0.08), swatch_dark)
    return m


def broadleaf(swatches, height=10.0, radius=4.0, seed=1, trunk="bark"):
    m = Mesh()
    prism(m, 0, 0, 0, height * 0.5, 0.5, 0.32, 5, trunk)
    beam(m, (0, 0, height * 0.35), (radius * 0.45, 0.3, height * 0.58), 0.32, trunk)
    beam(m, (0, 0, height * 0.4), (-radius * 0.4, -0.4, height * 0.62), 0.32, trunk)
    clumps = [(0.0, 0.0, 0.74, 1.0), (radius * 0.5, 0.25, 0.58, 0.78), (-radius * 0.48, -0.3, 0.6, 0.76),
              (0.15, radius * 0.5, 0.56, 0.7), (-0.2, -radius * 0.45, 0.62, 0.72)]
    for k, (x, y, h, s) in enumerate(clumps):
        blob(m, x, y, height * h, radius * s, radius * s, radius * s * 0.75, swatches[k % len(swatches)], seed + k)
    return m


def birch(swatches, height=11.0, radius=2.6, seed=1):
    m = Mesh()
    prism(m, 0, 0, 0, height * 0.7, 0.25, 0.16, 5, "bark_birch")
    blob(m, 0, 0, height * 0.72, radius, radius, radius * 1.3, swatches[0], seed)
    blob(m, radius * 0.5, 0.2, height * 0.55, radius * 0.6, radius * 0.6, radius * 0.6, swatches[-1], seed + 1)
    return m


def dead_tree(height=9.0, seed=3):
    m = Mesh()
    prism(m, 0, 0, 0, height, 0.5, 0.12, 5, "bark_dead")
    branches = [((0, 0, 0.45), (1.9, 0.4, 0.68)), ((0, 0, 0.55), (-1.6, -0.8, 0.8)), ((0, 0, 0.7), (0.6, 1.5, 0.93)),
                ((0.95, 0.2, 0.56), (2.4, -0.6, 0.74)), ((0, 0, 0.8), (-0.7, 0.9, 1.0))]
    for (ax, ay, az), (bx, by, bz) in branches:
        beam(m, (ax, ay, height * az), (bx * height / 9, by * height / 9, height * bz), 0.22, "bark_dead")
    return m


def bush(swatch, radius=1.6, seed=5):
    m = Mesh()
    blob(m, 0, 0, radius * 0.55, radius, radius * 0.9, radius * 0.7, swatch, seed, rough=0.25)
    return m


def tuft(swatches, height=0.7, seed=0):
    """Blades fanned about the origin, each a triangle seen from both sides and
    lit as the ground about it is."""
    m = Mesh()
    blades = 7
    up = (0.0, 0.0, 1.0)
    for k in range(blades):
        a = 2 * math.pi * (k + hash01(k, seed, 11) * 0.6) / blades
        lean = 0.3 + 0.3 * hash01(k, seed, 12)
        h = height * (0.6 + 0.6 * hash01(k, seed, 13))
        w = 0.16
        c, s = math.cos(a), math.sin(a)
        r = 0.12
        base_l = (c * r - s * w, s * r + c * w, 0.0)
        base_r = (c * r + s * w, s * r - c * w, 0.0)
        tip = (c * (r + lean * h), s * (r + lean * h), h)
        swatch = swatches[k % len(swatches)]
        m.triangle(base_l, base_r, tip, swatch, up)
        m.triangle(base_r, base_l, tip, swatch, up)
    return m


def rock(scale=1.0, seed=9, swatch="rock"):
    m = Mesh()
    blob(m, 0, 0, 0.35 * scale, 1.2 * scale, 0.9 * scale, 0.7 * scale, swatch, seed, rough=0.35)
    return m


def cactus(height=4.5):
    m = Mesh()
    prism(m, 0, 0, 0, height, 0.32, 0.28, 6, "cactus", "cactus")
    for side, z in ((1, 0.45), (-1, 0.6)):
        beam(m, (0, 0, height * z), (side * 0.9, 0, height * z), 0.45, "cactus")
        prism(m, side * 0.9, 0, height * z - 0.2, height * (z + 0.3), 0.22, 0.2, 6, "cactus", "cactus")
    return m


def agave(radius=1.2, seed=2):
    m = Mesh()
    for k in range(9):
        a = 2 * math.pi * k / 9 + hash01(k, seed, 3)
        c, s = math.cos(a), math.sin(a)
        w = 0.2
        base_l, base_r = (-s * w, c * w, 0.1), (s * w, -c * w, 0.1)
        tip = (c * radius, s * radius, radius * (0.6 + 0.4 * hash01(k, seed, 4)))
        m.triangle(base_l, base_r, tip, "agave")
        m.triangle(base_r, base_l, tip, "agave")
    return m


def gable_house(m, x0, y0, x1, y1, wall_h, roof_h, wall, roof, gable=None, overhang=0.5):
    """Walls from z 0 to wall_h and a gable roof whose ridge runs along x."""
    cuboid(m, x0, y0, 0, x1, y1, wall_h, wall)
    ym = (y0 + y1) / 2
    g = gable or wall
    m.triangle((x0, y0, wall_h), (x0, y1, wall_h), (x0, ym, wall_h + roof_h), g)
    m.triangle((x1, y1, wall_h), (x1, y0, wall_h), (x1, ym, wall_h + roof_h), g)
    o = overhang
    e0, e1 = (x0 - o, y0 - o, wall_h - 0.4), (x1 + o, y0 - o, wall_h - 0.4)
    r0, r1 = (x0 - o, ym, wall_h + roof_h), (x1 + o, ym, wall_h + roof_h)
    f0, f1 = (x0 - o, y1 + o, wall_h - 0.4), (x1 + o, y1 + o, wall_h - 0.4)
    m.quad(e0, e1, r1, r0, roof)
    m.quad(f1, f0, r0, r1, roof)
    m.quad(e1, e0, r0, r1, "roof_dark")  # undersides
    m.quad(f0, f1, r1, r0, "roof_dark")


def barn(style):
    m = Mesh()
    gable_house(m, -9, -6, 9, 6, 6.5, 4.5, style["barn_wall"], style["barn_roof"])
    cuboid(m, -2.4, -6.05, 0, 2.4, -5.9, 4.6, "door")
    cuboid(m, -2.6, -6.1, 4.6, 2.6, -5.9, 4.9, "wall_white")
    if style.get("silo", True):
        prism(m, 12.5, 0, 0, 13, 3, 3, 10, "metal")
        prism(m, 12.5, 0, 13, 15.2, 3, 0, 10, "metal_dark")
    return m


def cabin(style):
    m = Mesh()
    gable_house(m, -4.5, -3.5, 4.5, 3.5, 3.2, 2.6, style["cabin_wall"], style["cabin_roof"])
    cuboid(m, -0.6, -3.6, 0, 0.6, -3.45, 2.1, "door")
    for wx in (-2.8, 2.2):
        cuboid(m, wx, -3.58, 1.2, wx + 0.9, -3.45, 2.1, "window")
    cuboid(m, 2.8, 1.2, 0, 3.8, 2.2, 7.4, "stone")
    return m


def hunting_stand(floor=4.0):
    """A box blind on four legs with a ladder; open above the front wall, which
    faces +y, so that a hunter standing in it looks out."""
    m = Mesh()
    h = 1.1
    for x, y in ((-h, -h), (h, -h), (h, h), (-h, h)):
        beam(m, (x * 1.15, y * 1.15, 0), (x, y, floor), 0.18, "wood_dark")
    beam(m, (-h * 1.1, -h * 1.1, floor * 0.45), (h * 1.1, -h * 1.1, floor * 0.45), 0.12, "wood_dark")
    beam(m, (-h * 1.1, h * 1.1, floor * 0.45), (h * 1.1, h * 1.1, floor * 0.45), 0.12, "wood_dark")
    cuboid(m, -h, -h, floor - 0.15, h, h, floor, "wood", bottom=True)
    # walls: back and sides whole to 1.0 m, the roof on corner posts at 2.3 m
    cuboid(m, -h, -h, floor, h, -h + 0.08, floor + 1.0, "wood_grey")
    cuboid(m, -h, -h, floor, -h + 0.08, h, floor + 1.0, "wood_grey")
    cuboid(m, h - 0.08, -h, floor, h, h, floor + 1.0, "wood_grey")
    cuboid(m, -h, h - 0.08, floor, h, h, floor + 0.95, "wood_grey")
    for x, y in ((-h, -h), (h, -h), (h, h), (-h, h)):
        cuboid(m, x - 0.06, y - 0.06, floor, x + 0.06, y + 0.06, floor + 2.3, "wood_dark")
    cuboid(m, -h - 0.3, -h - 0.3, floor + 2.3, h + 0.3, h + 0.3, floor + 2.45, "roof_dark", bottom=True)
    # the ladder at the back
    beam(m, (-0.35, -h - 1.2, 0), (-0.35, -h, floor), 0.08, "wood_dark")
    beam(m, (0.35, -h - 1.2, 0), (0.35, -h, floor), 0.08, "wood_dark")
    for k in range(1, 8):
        f = k / 8
        beam(m, (-0.35, -h - 1.2 * (1 - f), floor * f), (0.35, -h - 1.2 * (1 - f), floor * f), 0.06, "wood_dark")
    return m


def ground_blind():
    """A low hide of boards with a slot to look through, facing +y."""
    m = Mesh()
    cuboid(m, -1.4, -1.2, 0, 1.4, -1.05, 1.7, "wood_grey")
    cuboid(m, -1.4, -1.2, 0, -1.25, 1.2, 1.7, "wood_grey")
    cuboid(m, 1.25, -1.2, 0, 1.4, 1.2, 1.7, "wood_grey")
    cuboid(m, -1.4, 1.05, 0, 1.4, 1.2, 1.0, "wood_grey")
    cuboid(m, -1.6, -1.4, 1.7, 1.6, 1.4, 1.85, "moss", bottom=True)
    return m


def fence_section(length, swatch="wood_grey"):
    """Posts every 3 units along +x with two rails, from x 0 to length."""
    m = Mesh()
    posts = max(1, int(round(length / 3.0)))
    for k in range(posts + 1):
        x = length * k / posts
        cuboid(m, x - 0.09, -0.09, 0, x + 0.09, 0.09, 1.3, "wood_dark")
    for z in (0.55, 1.05):
        cuboid(m, 0, -0.04, z, length, 0.04, z + 0.12, swatch)
    return m


def windmill_tower(height=11.0):
    m = Mesh()
    b, t = 2.0, 0.35
    corners = [(-1, -1), (1, -1), (1, 1), (-1, 1)]
    for cx, cy in corners:
        beam(m, (cx * b, cy * b, 0), (cx * t, cy * t, height), 0.14, "metal_dark")
    for k in range(4):
        z0, z1 = height * k / 4, height * (k + 1) / 4
        w0, w1 = b + (t - b) * k / 4, b + (t - b) * (k + 1) / 4
        for i in range(4):
            (ax, ay), (bx, by) = corners[i], corners[(i + 1) % 4]
            beam(m, (ax * w0, ay * w0, z0), (bx * w1, by * w1, z1), 0.07, "metal_dark")
    cuboid(m, -0.45, -0.3, height, 0.45, 0.8, height + 0.7, "metal")
    # the tail vane behind, along -y
    beam(m, (0, -0.2, height + 0.35), (0, -3.2, height + 0.35), 0.1, "metal_dark")
    m.quad((0, -2.4, height - 0.3), (0, -3.8, height - 0.1), (0, -3.8, height + 1.4), (0, -2.4, height + 1.0), "metal")
    m.quad((0, -2.4, height + 1.0), (0, -3.8, height + 1.4), (0, -3.8, height - 0.1), (0, -2.4, height - 0.3), "metal")
    return m


def windmill_rotor(radius=2.6, blades=12):
    """The wheel in its own frame: it turns about its z axis, which the tower
    points along the wind (the tower's +y)."""
    m = Mesh()
    prism(m, 0, 0, -0.3, 0.3, 0.3, 0.3, 6, "metal_dark", "metal_dark")
    for k in range(blades):
        a = 2 * math.pi * k / blades
        c, s = math.cos(a), math.sin(a)
        c2, s2 = math.cos(a + 0.22), math.sin(a + 0.22)
        inner, outer = 0.5, radius
        p0, p1 = (c * inner, s * inner, 0.05), (c * outer, s * outer, 0.0)
        p2, p3 = (c2 * outer, s2 * outer, 0.18), (c2 * inner, s2 * inner, 0.15)
        m.quad(p0, p1, p2, p3, "metal")
        m.quad(p3, p2, p1, p0, "metal")
    for r in (radius * 0.55, radius):
        for k in range(blades):
            a0, a1 = 2 * math.pi * k / blades, 2 * math.pi * (k + 1) / blades
            beam(m, (r * math.cos(a0), r * math.sin(a0), 0.0), (r * math.cos(a1), r * math.sin(a1), 0.0), 0.06,
                 "metal_dark")
    return m


def hay_bale(radius=0.8, width=1.2):
    """A round bale lying on its side, its axis along x."""
    m = Mesh()
    sides = 8
    ring = [(radius * math.cos(2 * math.pi * k / sides), radius * math.sin(2 * math.pi * k / sides)) for k in range(sides)]
    for k in range(sides):
        (ay, az), (by, bz) = ring[k], ring[(k + 1) % sides]
        m.quad((-width / 2, ay, az + radius), (-width / 2, by, bz + radius), (width / 2, by, bz + radius),
               (width / 2, ay, az + radius), "hay")
        m.triangle((width / 2, ay, az + radius), (width / 2, by, bz + radius), (width / 2, 0, radius), "hay")
        m.triangle((-width / 2, by, bz + radius), (-width / 2, ay, az + radius), (-width / 2, 0, radius), "hay")
    return m


def adobe_hut():
    m = Mesh()
    cuboid(m, -4, -3, 0, 4, 3, 3.0, "wall_adobe", top="roof_tile")
    cuboid(m, -4.3, -3.3, 3.0, 4.3, 3.3, 3.3, "wall_adobe", top="roof_tile", bottom=True)
    cuboid(m, -0.6, -3.08, 0, 0.6, -2.95, 2.0, "door")
    cuboid(m, 1.8, -3.08, 1.1, 2.8, -2.95, 1.9, "window")
    return m
