"""The pieces of the main menu's landscape: the dawn sky and its sun, a lake that
mirrors them, the shore as a height field, pines, the far shore's hills and
treeline in the haze, a log cabin and its dock.

Python's standard library only; every value written is rounded, so that the
output does not hang on the platform's last bit of sin and cos. Frame: +Y up,
the camera looks along -Z; azimuths are degrees to the right of -Z, elevations
degrees above the horizontal.
"""
import math

from artlib import hash2, smoothstep
from figure import Mesh, Palette, add, cross, dot, mul, norm, r6, sub

# The lake's surface, the camera's height above it at rest.
WATER = 0.0


# ---------------------------------------------------------------- noise and colours

def noise2(x, y, seed=0):
    """Smooth value noise of two variables, 0..1."""
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a = hash2(ix, iy, seed) + (hash2(ix + 1, iy, seed) - hash2(ix, iy, seed)) * fx
    b = hash2(ix, iy + 1, seed) + (hash2(ix + 1, iy + 1, seed) - hash2(ix, iy + 1, seed)) * fx
    return a + (b - a) * fy


def fbm2(x, y, octaves=4, seed=0):
    total, amp, norm_ = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += amp * noise2(x, y, seed + o * 31)
        norm_ += amp
        amp *= 0.5
        x *= 2.03
        y *= 2.03
    return total / norm_


def hexc(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mixc(a, b, t):
    t = 0.0 if t < 0 else 1.0 if t > 1 else t
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def ramp(stops, v):
    if v <= stops[0][0]:
        return stops[0][1]
    for (v0, c0), (v1, c1) in zip(stops, stops[1:]):
        if v <= v1:
            return mixc(c0, c1, (v - v0) / (v1 - v0))
    return stops[-1][1]


def byte_rgb(c):
    return tuple(max(0, min(255, int(round(v * 255)))) for v in c)


def png_rgb(width, height, pixel):
    """An 8-bit RGB PNG (the demo world's writer), pixel(x, y) giving floats 0..1."""
    from make_world import png_rgb as write
    return write(width, height, lambda x, y: byte_rgb(pixel(x, y)))


# ---------------------------------------------------------------- the sky

SUN_AZ, SUN_EL = -9.0, 4.2
SUN_COLOUR = hexc("#fff3cf")

SKY_STOPS = [(-6.0, hexc("#e6b890")), (0.0, hexc("#f7d9a2")), (1.5, hexc("#f9cf8c")), (4.0, hexc("#f2a468")),
             (8.5, hexc("#d9806e")), (15.0, hexc("#a0678a")), (24.0, hexc("#5c5283")), (34.0, hexc("#38406e")),
             (50.0, hexc("#222d55"))]


def angle_between(az0, el0, az1, el1):
    a0, e0, a1, e1 = (math.radians(v) for v in (az0, el0, az1, el1))
    c = math.sin(e0) * math.sin(e1) + math.cos(e0) * math.cos(e1) * math.cos(a0 - a1)
    return math.degrees(math.acos(max(-1.0, min(1.0, c))))


def sky_colour(az, el):
    """The dawn sky seen at an azimuth and elevation: a ramp from the gold horizon
    to the night's blue, the sun's glow and a few streaks of lit cloud."""
    c = ramp(SKY_STOPS, el)
    d = angle_between(az, el, SUN_AZ, SUN_EL)
    glow = 0.75 * math.exp(-d / 3.5) + 0.32 * math.exp(-d / 16.0)
    glow *= 1.0 - 0.5 * smoothstep(10.0, 30.0, el)
    c = mixc(c, hexc("#ffe7b0"), glow)
    # Long thin clouds, densest round the sun's side, lit from below.
    band = smoothstep(5.0, 9.0, el) * (1.0 - smoothstep(20.0, 30.0, el))
    streak = fbm2(az / 26.0 + 3.0, el / 1.9, 4, 7)
    cover = smoothstep(0.56, 0.74, streak) * band * (1.0 - 0.45 * smoothstep(-20.0, 40.0, az))
    if cover > 0:
        lit = mixc(hexc("#f4a780"), hexc("#7a5c86"), smoothstep(6.0, 24.0, el) + 0.25 * (noise2(az / 5.0, el, 9) - 0.5))
        lit = mixc(lit, hexc("#ffd4a0"), 0.6 * math.exp(-d / 10.0))
        c = mixc(c, lit, cover * 0.85)
    return c


# The sky is a curved sheet in front of the camera (it never turns round), a
# texture of SKY_W x SKY_H over these azimuths and elevations.
SKY_AZ = (-62.0, 62.0)
SKY_EL = (-8.0, 46.0)
SKY_W, SKY_H = 512, 256
SKY_RADIUS = 520.0


def sky_png():
    def pixel(x, y):
        az = SKY_AZ[0] + (SKY_AZ[1] - SKY_AZ[0]) * (x + 0.5) / SKY_W
        el = SKY_EL[1] - (SKY_EL[1] - SKY_EL[0]) * (y + 0.5) / SKY_H
        return sky_colour(az, el)
    return png_rgb(SKY_W, SKY_H, pixel)


def direction(az, el):
    a, e = math.radians(az), math.radians(el)
    return (math.sin(a) * math.cos(e), math.sin(e), -math.cos(a) * math.cos(e))


class Grid:
    """A mesh of positions, normals and free texture coordinates, for the sheets
    that carry a texture of their own (the sky, the lake)."""

    def __init__(self):
        self.positions, self.normals, self.uvs, self.indices = [], [], [], []

    def sheet(self, rows, facing):
        """rows: lists of (position, normal, uv) of equal length; each cell in two
        triangles turned so that they face the point `facing`."""
        base = len(self.positions)
        n = len(rows[0])
        for row in rows:
            for p, nrm, uv in row:
                self.positions.append(tuple(r6(c) for c in p))
                self.normals.append(tuple(r6(c) for c in nrm))
                self.uvs.append((r6(uv[0]), r6(uv[1])))
        for i in range(len(rows) - 1):
            for k in range(n - 1):
                a, b = base + i * n + k, base + i * n + k + 1
                c, d = base + (i + 1) * n + k + 1, base + (i + 1) * n + k
                for tri in ((a, b, c), (a, c, d)):
                    self.triangle(tri, facing)
        return self

    def triangle(self, tri, facing):
        pa, pb, pc = (self.positions[v] for v in tri)
        n = cross(sub(pb, pa), sub(pc, pa))
        centre = mul(add(add(pa, pb), pc), 1 / 3.0)
        if dot(n, sub(facing, centre)) < 0:
            tri = (tri[0], tri[2], tri[1])
        self.indices += list(tri)


def sky_sheet(centre):
    rows = []
    for j in range(13):
        el = SKY_EL[1] - (SKY_EL[1] - SKY_EL[0]) * j / 12.0
        row = []
        for i in range(17):
            az = SKY_AZ[0] + (SKY_AZ[1] - SKY_AZ[0]) * i / 16.0
            d = direction(az, el)
            row.append((add(centre, mul(d, SKY_RADIUS)), mul(d, -1.0), (i / 16.0, j / 12.0)))
        rows.append(row)
    return Grid().sheet(rows, centre)


def sun_disc(centre, radius_deg=2.1, distance=500.0):
    """The sun: a flat disc facing the camera, just in front of the sky."""
    g = Grid()
    ahead = direction(SUN_AZ, SUN_EL)
    side = norm(cross((0.0, 1.0, 0.0), ahead))
    up = cross(ahead, side)
    r = distance * math.tan(math.radians(radius_deg))
    middle = add(centre, mul(ahead, distance))
    ring = []
    for k in range(25):
        t = 2 * math.pi * k / 24
        p = add(middle, add(mul(side, r * math.cos(t)), mul(up, r * math.sin(t))))
        ring.append((p, mul(ahead, -1.0), (0.5, 0.5)))
    rows = [[(middle, mul(ahead, -1.0), (0.5, 0.5))] * 25, ring]
    return g.sheet(rows, centre)


# ---------------------------------------------------------------- what the lake mirrors

class Mirror:
    """What the lake reflects at each azimuth: the shapes standing round it. A
    shape is a run of azimuths at a distance, with the height of its top and its
    colour; a tree's shape narrows to its top as a cone does."""

    BINS = 560  # over SKY_AZ, a little finer than the water's texture

    def __init__(self):
        self.layers = [[] for _ in range(self.BINS)]

    def bin(self, az):
        k = int((az - SKY_AZ[0]) / (SKY_AZ[1] - SKY_AZ[0]) * self.BINS)
        return k if 0 <= k < self.BINS else None

    def add(self, az0, az1, distance, top, colour, cone=None):
        k0, k1 = self.bin(max(az0, SKY_AZ[0])), self.bin(min(az1, SKY_AZ[1] - 1e-6))
        if k0 is None or k1 is None:
            return
        for k in range(k0, k1 + 1):
            self.layers[k].append((distance, top, colour, cone))

    def add_point(self, x, z, top, half_width, colour):
        """A tree (a cone) standing at x, z."""
        d = math.hypot(x, z)
        if d < 1.0:
            return
        az = math.degrees(math.atan2(x, -z))
        w = math.degrees(math.atan2(half_width, d))
        self.add(az - w, az + w, d, top, colour, (az, w))

    def finish(self):
        for layer in self.layers:
            layer.sort(key=lambda entry: entry[0])

    def colour(self, az, dep, eye):
        """The colour the water shows at an azimuth and a depression below the
        horizon, seen from `eye` m above it: the first shape the mirrored ray
        meets beyond the point it leaves the water, else the sky."""
        k = self.bin(az)
        t = math.tan(math.radians(max(dep, 0.05)))
        reach = eye / t
        if k is not None:
            for distance, top, colour, cone in self.layers[k]:
                if distance <= reach:
                    continue
                height = t * distance - eye
                if height >= top:
                    continue
                if cone and abs(az - cone[0]) > cone[1] * (1.0 - height / top):
                    continue
                return colour
        return sky_colour(az, dep)


WATER_W, WATER_H = 512, 256
WATER_DEP = (0.25, 26.0)  # the depressions the lake's texture covers, linearly


def water_png(mirror, eye):
    def pixel(x, y):
        az = SKY_AZ[0] + (SKY_AZ[1] - SKY_AZ[0]) * (x + 0.5) / WATER_W
        dep = WATER_DEP[0] + (WATER_DEP[1] - WATER_DEP[0]) * (y + 0.5) / WATER_H
        # The ripples bend what the water mirrors a little to either side.
        wobble = 0.5 * (noise2(az / 1.3, dep * 9.0, 27) - 0.5) * (0.3 + dep)
        c = mirror.colour(az + wobble, dep, eye)
        # The water darkens and cools what it mirrors, more so the steeper the look.
        c = mixc(c, hexc("#27304a"), 0.16 + 0.3 * smoothstep(0.5, 22.0, dep))
        # Ripples: streaks along the azimuth, finer towards the far shore.
        ripple = fbm2(az / 9.0, dep * (6.0 - 4.0 * smoothstep(0.0, 20.0, dep)), 3, 21) - 0.5
        c = tuple(v * (1.0 + 0.22 * ripple) for v in c)
        # The sun's path of glitter, widening towards the camera.
        off = abs(az - SUN_AZ) / (0.8 + 0.22 * dep)
        spark = smoothstep(0.35, 0.8, noise2(az * 1.7, dep * 12.0, 33)) * math.exp(-off * off)
        c = mixc(c, hexc("#fff0c4"), spark * (0.9 - 0.5 * smoothstep(0.0, 18.0, dep)))
        return c
    return png_rgb(WATER_W, WATER_H, pixel)


def water_fan(eye_xz, eye, water_y=WATER):
    """The lake as a fan about the camera's foot: rows of equal depression and
    columns of equal azimuth, so that the texture maps as the camera sees it."""
    rows = []
    deps = [WATER_DEP[0] + (WATER_DEP[1] - WATER_DEP[0]) * j / 40.0 for j in range(41)] + [34.0, 48.0, 70.0]
    for dep in deps:
        dist = eye / math.tan(math.radians(dep))
        v = (dep - WATER_DEP[0]) / (WATER_DEP[1] - WATER_DEP[0])
        row = []
        for i in range(33):
            az = SKY_AZ[0] + (SKY_AZ[1] - SKY_AZ[0]) * i / 32.0
            a = math.radians(az)
            p = (eye_xz[0] + dist * math.sin(a), water_y, eye_xz[1] - dist * math.cos(a))
            row.append((p, (0.0, 1.0, 0.0), (i / 32.0, min(v, 1.0))))
        rows.append(row)
    return Grid().sheet(rows, (eye_xz[0], water_y + 10.0, eye_xz[1]))


# ---------------------------------------------------------------- the palette of the land

class LandPalette(Palette):
    """The figures' palette texture, its bands ramps of several colours."""

    def band(self, name, *stops):
        super().band(name, stops[0], stops[-1])
        self.bands[-1] = tuple(stops)

    def png(self):
        def pixel(x, y):
            stops = self.bands[min(y // self.BAND, len(self.bands) - 1)]
            t = x / (self.SIDE - 1.0) * (len(stops) - 1)
            k = min(int(t), len(stops) - 2)
            return tuple(int(round(stops[k][i] + (stops[k + 1][i] - stops[k][i]) * (t - k))) for i in range(3))
        from make_world import png_rgb as write
        return write(self.SIDE, self.SIDE, pixel)


def land_palette():
    p = LandPalette()
    # The ground from the lake's edge inland: wet mud, dry mud, dark then sunlit grass.
    p.band("ground", (44, 36, 32), (92, 76, 60), (62, 74, 44), (74, 92, 50), (112, 116, 66))
    p.band("stone", (70, 70, 76), (138, 132, 128))
    p.band("bark", (50, 36, 28), (110, 78, 56))
    p.band("needles", (26, 46, 38), (52, 80, 58), (86, 112, 72))
    p.band("logs", (78, 50, 32), (160, 112, 70))
    p.band("roof", (46, 42, 48), (100, 88, 84))
    p.band("plank", (90, 78, 68), (156, 140, 120))
    p.band("reed", (70, 80, 44), (170, 150, 96))
    p.band("far_trees", (58, 64, 92), (96, 96, 126))
    p.band("hills", (96, 92, 130), (150, 128, 156))
    p.band("mountains", (164, 140, 164), (214, 176, 170))
    p.band("mist", (246, 214, 170), (150, 140, 170))
    p.band("dark", (14, 12, 14), (40, 34, 36))
    return p


# ---------------------------------------------------------------- the shore

# The shoreline, land on its left as it runs: from the near right along the
# camera's front, then away to the left as a long point that holds the cabin.
SHORE = [(40.0, 14.0), (16.0, 0.5), (6.0, -4.8), (0.0, -7.2), (-3.4, -10.0), (-5.5, -17.0), (-7.5, -27.0),
         (-10.0, -40.0), (-9.0, -50.0), (-12.5, -62.0), (-19.0, -80.0), (-30.0, -100.0), (-55.0, -122.0),
         (-95.0, -138.0), (-200.0, -150.0)]


def shore_distance(x, z):
    """Signed distance from the shoreline: positive on land."""
    best, sign = 1e9, 1.0
    for (ax, az), (bx, bz) in zip(SHORE, SHORE[1:]):
        ex, ez = bx - ax, bz - az
        ee = ex * ex + ez * ez
        t = max(0.0, min(1.0, ((x - ax) * ex + (z - az) * ez) / ee))
        dx, dz = x - ax - ex * t, z - az - ez * t
        d = math.hypot(dx, dz)
        if d < best:
            best = d
            # Left of the direction of travel (seen from above, +X right, -Z ahead).
            sign = 1.0 if ex * (z - az) - ez * (x - ax) < 0 else -1.0
    return best * sign


def ground_height(x, z):
    s = shore_distance(x, z)
    if s >= 0:
        swell = 0.35 * (fbm2(x / 14.0, z / 14.0, 3, 41) - 0.5) * smoothstep(0.0, 6.0, s)
        return WATER + 0.12 + 0.55 * (1 - math.exp(-s / 4.0)) + 0.025 * s + swell
    w = -s
    return WATER + 0.12 - 0.7 * (1 - math.exp(-w / 2.5)) - 0.03 * w


def ground_paint(x, z, h):
    """Along the ground band: mud at the water, grass inland, patches lit and dry."""
    s = shore_distance(x, z)
    n = fbm2(x / 7.0, z / 7.0, 3, 43)
    if s < 2.5:
        u = 0.1 + 0.5 * smoothstep(-0.5, 2.5, s) + 0.08 * (n - 0.5)
    else:
        u = 0.58 + 0.42 * smoothstep(0.3, 0.8, n)
    return ("ground", max(0.0, min(1.0, u)))


def terrain(pal, eye_xz):
    """The shore as a height field on a fan about the camera (finer near it),
    leaving out the lake bed where nothing of it shows."""
    mesh = Mesh(pal)
    azs = [-78.0 + 2.0 * i for i in range(66)]
    dists = [0.8 * 1.085 ** k for k in range(80)]
    dists = [d for d in dists if d < 230.0]
    grid = []
    for d in dists:
        row = []
        for az in azs:
            a = math.radians(az)
            x, z = eye_xz[0] + d * math.sin(a), eye_xz[1] - d * math.cos(a)
            h = ground_height(x, z)
            row.append((x, h, z))
        grid.append(row)
    ids = {}

    def vid(i, k):
        if (i, k) not in ids:
            x, h, z = grid[i][k]
            ids[(i, k)] = mesh.vertex((r6(x), r6(h), r6(z)), ground_paint(x, z, h), None)
        return ids[(i, k)]

    for i in range(len(dists) - 1):
        for k in range(len(azs) - 1):
            cell = [grid[i][k], grid[i][k + 1], grid[i + 1][k + 1], grid[i + 1][k]]
            if max(p[1] for p in cell) < WATER - 0.25:
                continue
            below = add(mul(add(cell[0], cell[2]), 0.5), (0.0, -5.0, 0.0))
            mesh.triangle(vid(i, k), vid(i, k + 1), vid(i + 1, k + 1), below)
            mesh.triangle(vid(i, k), vid(i + 1, k + 1), vid(i + 1, k), below)
    return mesh


# ---------------------------------------------------------------- trees, rocks, reeds

def pine(mesh, base, height, width, tiers=4, sides=7, needles="needles", bark="bark", lean=0.0, seed=0):
    """A spruce of stacked cones on a short trunk, each tier closed underneath."""
    x, y, z = base
    trunk_r = width * 0.07
    mesh.loft([{"c": (x, y - 0.2, z), "rx": trunk_r, "ry": trunk_r},
               {"c": (x, y + height * 0.3, z), "rx": trunk_r * 0.8, "ry": trunk_r * 0.8},
               {"c": (x, y + height * 0.3 + 0.01, z), "rx": 0.0, "ry": 0.0}], sides=5, up=(0, 0, 1),
              paint=(bark, 0.4))
    for t in range(tiers):
        f = t / float(tiers)
        bottom = y + height * (0.12 + 0.78 * f)
        top = y + height * (0.42 + 0.58 * (t + 1) / tiers)
        r = width * 0.5 * (1.0 - 0.72 * f) * (0.9 + 0.2 * hash2(t, seed, 5))
        cx = x + lean * (bottom - y)

        def shade(angle, t=t):
            # Darker underneath and on the side away from the sun's glow.
            return (needles, 0.25 + 0.5 * (0.5 + 0.5 * math.cos(angle)) + 0.08 * t)
        mesh.loft([{"c": (cx, bottom - height * 0.03, z), "rx": 0.0, "ry": 0.0},
                   {"c": (cx, bottom, z), "rx": r, "ry": r, "paint": (needles, 0.1)},
                   {"c": (cx + lean * (top - bottom), top, z), "rx": 0.0, "ry": 0.0}],
                  sides=sides, up=(0, 0, 1), paint=shade)
    return mesh


def rock(mesh, centre, size, seed):
    mesh.ellipsoid(centre, (size, size * 0.6, size * 0.85), axis=(hash2(seed, 1, 3) - 0.5, 0.0, 1.0), segments=5,
                   sides=7, paint=lambda a: ("stone", 0.35 + 0.45 * (0.5 + 0.5 * math.cos(a))))
    return mesh


def reeds(mesh, centre, count, seed, height=1.1):
    """A clump of reeds: thin blades of three faces, leaning out from the middle."""
    x0, y0, z0 = centre
    for k in range(count):
        a = 2 * math.pi * hash2(k, 1, seed)
        r = 0.35 * hash2(k, 2, seed)
        bx, bz = x0 + r * math.cos(a), z0 + r * math.sin(a)
        h = height * (0.6 + 0.6 * hash2(k, 3, seed))
        tip = (bx + 0.25 * math.cos(a) * h, y0 + h, bz + 0.25 * math.sin(a) * h)
        mesh.loft([{"c": (bx, y0 - 0.1, bz), "rx": 0.018, "ry": 0.018},
                   {"c": tip, "rx": 0.0, "ry": 0.0}], sides=3, up=(1, 0, 0),
                  paint=lambda ang: ("reed", 0.3 + 0.4 * hash2(int(ang * 10), 4, seed)))
    return mesh


# ---------------------------------------------------------------- boxes and the cabin

class Flat:
    """Flat-shaded polygons with palette coordinates (walls, planks, roofs)."""

    def __init__(self, pal):
        self.pal = pal
        self.positions, self.normals, self.uvs, self.indices = [], [], [], []

    def face(self, points, paint, outward):
        n = norm(cross(sub(points[1], points[0]), sub(points[2], points[0])))
        if dot(n, outward) < 0:
            points = list(reversed(points))
            n = mul(n, -1.0)
        uv = self.pal.uv(*paint)
        base = len(self.positions)
        for p in points:
            self.positions.append(tuple(r6(c) for c in p))
            self.normals.append(tuple(r6(c) for c in n))
            self.uvs.append(uv)
        for k in range(1, len(points) - 1):
            self.indices += [base, base + k, base + k + 1]

    def box(self, centre, size, paint, yaw=0.0, faces="all"):
        """A box about its centre, turned by yaw degrees about +Y."""
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))

        def at(dx, dy, dz):
            return (centre[0] + dx * c + dz * s, centre[1] + dy, centre[2] - dx * s + dz * c)

        hx, hy, hz = (v / 2.0 for v in size)
        corners = {(i, j, k): at(i * hx, j * hy, k * hz) for i in (-1, 1) for j in (-1, 1) for k in (-1, 1)}
        for axis in range(3):
            for sign in (-1, 1):
                if faces != "all" and (axis, sign) not in faces:
                    continue
                quad = []
                for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    key = [0, 0, 0]
                    key[axis] = sign
                    key[(axis + 1) % 3] = a
                    key[(axis + 2) % 3] = b
                    quad.append(corners[tuple(key)])
                outward = sub(mul(add(quad[0], quad[2]), 0.5), centre)
                self.face(quad, paint, outward)
        return self


def cabin(flat, glow, base, yaw):
    """A log cabin: courses of logs, a pitched roof with overhangs, a stone
    chimney, a door and a lit window on the side that faces the lake."""
    x0, y0, z0 = base
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))

    def at(dx, dy, dz):
        return (x0 + dx * c + dz * s, y0 + dy, z0 - dx * s + dz * c)

    w, d, wall = 6.0, 4.6, 2.5
    courses = 8
    for k in range(courses):
        h = wall / courses
        y = h * (k + 0.5)
        tone = 0.45 + 0.3 * ((k * 7) % 3) / 2.0
        flat.box(at(0, y, 0), (w + (0.25 if k % 2 else 0.0), h * 0.96, d + (0.0 if k % 2 else 0.25)), ("logs", tone),
                 yaw)
    # Gables, the roof's two slopes and the ridge.
    peak = wall + 1.7
    for side in (-1, 1):
        flat.face([at(-w / 2, wall, side * d / 2), at(w / 2, wall, side * d / 2), at(0, peak, side * d / 2)],
                  ("logs", 0.35), sub(at(0, wall, side * 2 * d), at(0, wall, 0)))
    over = 0.5
    for side in (-1, 1):
        eave = at(side * (w / 2 + over), wall - 0.35, 0)
        ridge = at(0, peak + 0.08, 0)
        half = d / 2 + over
        corner = [(eave, -half), (eave, half), (ridge, half), (ridge, -half)]
        pts = [add(p, mul(sub(at(0, 0, 1), at(0, 0, 0)), off)) for p, off in corner]
        top = [add(p, (0.0, 0.14, 0.0)) for p in pts]
        outward = sub(at(side * 3.0, 3.0, 0), at(0, 0, 0))
        flat.face(top, ("roof", 0.55), outward)
        flat.face(pts, ("roof", 0.1), mul(outward, -1.0))
        for a, b in ((0, 1), (1, 2), (2, 3), (3, 0)):
            flat.face([pts[a], pts[b], top[b], top[a]], ("roof", 0.25),
                      sub(mul(add(pts[a], pts[b]), 0.5), mul(add(pts[0], pts[2]), 0.5)))
    flat.box(at(-w / 2 + 0.9, peak - 0.2, -0.6), (0.7, 2.4, 0.7), ("stone", 0.5), yaw)
    # The front faces +Z of the cabin (towards the lake once turned).
    flat.box(at(1.2, 0.95, d / 2 + 0.06), (0.9, 1.9, 0.1), ("dark", 0.6), yaw)
    flat.box(at(-1.3, 1.45, d / 2 + 0.09), (1.1, 0.85, 0.1), ("logs", 0.05), yaw)
    glow.box(at(-1.3, 1.45, d / 2 + 0.12), (0.86, 0.62, 0.06), ("mist", 0.0), yaw)
    # A porch step.
    flat.box(at(1.2, 0.1, d / 2 + 0.5), (1.6, 0.2, 0.8), ("plank", 0.4), yaw)


def dock(flat, start, heading, length, water_y=WATER):
    """A plank walk on posts from the shore out into the lake."""
    dx, dz = math.sin(math.radians(heading)), -math.cos(math.radians(heading))
    yaw = -heading
    top = water_y + 0.45
    n = int(length / 0.35)
    for k in range(n):
        t = (k + 0.5) * 0.35
        x, z = start[0] + dx * t, start[1] + dz * t
        tone = 0.3 + 0.5 * hash2(k, 7, 3)
        flat.box((x, top, z), (1.4, 0.07, 0.3), ("plank", tone), yaw)
    for k in range(int(length / 2.0) + 1):
        t = min(length - 0.2, k * 2.0 + 0.2)
        for side in (-1, 1):
            x = start[0] + dx * t + side * 0.6 * -dz
            z = start[1] + dz * t + side * 0.6 * dx
            flat.box((x, top - 0.7, z), (0.14, 1.5, 0.14), ("bark", 0.5), yaw)


def bird(flat, centre, span):
    """A goose gliding towards -X, seen from afar: a body and two wings raised a
    little, each face doubled so that it shows from above and below."""
    x, y, z = centre
    w = span / 2.0
    body = [(x - w * 0.55, y, z), (x + w * 0.45, y + w * 0.04, z - w * 0.05),
            (x + w * 0.45, y + w * 0.04, z + w * 0.05)]
    neck = [(x - w * 0.9, y + w * 0.03, z), (x - w * 0.4, y, z - w * 0.04), (x - w * 0.4, y, z + w * 0.04)]
    parts = [body, neck]
    for side in (-1, 1):
        parts.append([(x - w * 0.2, y, z), (x + w * 0.15, y, z), (x + w * 0.05, y + w * 0.22, z + side * w)])
    for pts in parts:
        flat.face(pts, ("dark", 0.3), (0.0, 1.0, 0.0))
        flat.face(list(reversed(pts)), ("dark", 0.3), (0.0, -1.0, 0.0))
