"""Drawing primitives of the art generator: a float RGBA canvas, shapes given by
signed distance functions (so every edge is anti-aliased the same way), gradient
fills, a small vector letter set, and a PNG writer and reader.

Python's standard library only. Nothing here depends on the time, the platform's
random numbers or dictionary order, so the same script writes the same bytes.
"""
import math
import struct
import zlib


# --- Colours --------------------------------------------------------------

def rgb(text, a=1.0):
    """'#rrggbb' as an (r, g, b, a) tuple of floats 0..1."""
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255.0, int(text[2:4], 16) / 255.0, int(text[4:6], 16) / 255.0, a)


def mix(c0, c1, t):
    t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
    return tuple(c0[i] + (c1[i] - c0[i]) * t for i in range(4))


def shade(c, f):
    """The colour lightened (f > 0, towards white) or darkened (f < 0, towards black)."""
    if f >= 0:
        return (c[0] + (1 - c[0]) * f, c[1] + (1 - c[1]) * f, c[2] + (1 - c[2]) * f, c[3])
    return (c[0] * (1 + f), c[1] * (1 + f), c[2] * (1 + f), c[3])


def alpha(c, a):
    return (c[0], c[1], c[2], c[3] * a)


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def smoothstep(e0, e1, v):
    t = clamp01((v - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


# --- Fills: a colour, or a function of the pixel centre --------------------

def ramp(stops, t):
    """The colour at t along [(t0, colour), (t1, colour), ...] (t ascending)."""
    if t <= stops[0][0]:
        return stops[0][1]
    for i in range(1, len(stops)):
        if t <= stops[i][0]:
            t0, c0 = stops[i - 1]
            t1, c1 = stops[i]
            return mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 1.0)
    return stops[-1][1]


def vgrad(y0, y1, stops):
    span = float(y1 - y0) or 1.0
    return lambda x, y: ramp(stops, (y - y0) / span)


def hgrad(x0, x1, stops):
    span = float(x1 - x0) or 1.0
    return lambda x, y: ramp(stops, (x - x0) / span)


def lgrad(x0, y0, x1, y1, stops):
    dx, dy = x1 - x0, y1 - y0
    n = dx * dx + dy * dy or 1.0
    return lambda x, y: ramp(stops, ((x - x0) * dx + (y - y0) * dy) / n)


def rgrad(cx, cy, r, stops):
    return lambda x, y: ramp(stops, math.sqrt((x - cx) ** 2 + (y - cy) ** 2) / r)


# --- Deterministic noise ----------------------------------------------------

def hash2(ix, iy, seed=0):
    h = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65536.0


def noise1(x, seed=0):
    """Smooth value noise of one variable, 0..1."""
    i = math.floor(x)
    f = x - i
    f = f * f * (3 - 2 * f)
    return hash2(i, 0, seed) * (1 - f) + hash2(i + 1, 0, seed) * f


def fbm1(x, octaves=4, seed=0):
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += amp * noise1(x, seed + o * 17)
        norm += amp
        amp *= 0.5
        x *= 2.0
    return total / norm


# --- Shapes -----------------------------------------------------------------
# A shape is a signed distance function d(x, y) (negative inside, in pixels) and
# a bounding box (x0, y0, x1, y1) outside which d is positive.

class Shape:
    """`bound` says that d never exceeds the true distance to the outline, so
    that painting may judge a block of pixels by the distance at its centre."""
    __slots__ = ("d", "box", "bound")

    def __init__(self, d, box, bound=True):
        self.d = d
        self.box = box
        self.bound = bound


def box_distance(box, x, y):
    dx = max(box[0] - x, 0.0, x - box[2])
    dy = max(box[1] - y, 0.0, y - box[3])
    return math.sqrt(dx * dx + dy * dy)


def circle(cx, cy, r):
    return Shape(lambda x, y: math.sqrt((x - cx) ** 2 + (y - cy) ** 2) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    # An approximation good enough for anti-aliasing: the distance scaled by the
    # gradient of the implicit function.
    def d(x, y):
        u, v = (x - cx) / rx, (y - cy) / ry
        k = math.sqrt(u * u + v * v)
        if k == 0:
            return -min(rx, ry)
        g = math.sqrt((u / rx) ** 2 + (v / ry) ** 2) / k
        return (k - 1) / g if g > 0 else 0.0
    return Shape(d, (cx - rx, cy - ry, cx + rx, cy + ry), False)


def rrect(x0, y0, x1, y1, r=0.0):
    """A rectangle with corners rounded by r."""
    cx, cy = (x0 + x1) * 0.5, (y0 + y1) * 0.5
    hx, hy = (x1 - x0) * 0.5 - r, (y1 - y0) * 0.5 - r

    def d(x, y):
        qx = abs(x - cx) - hx
        qy = abs(y - cy) - hy
        ox, oy = max(qx, 0.0), max(qy, 0.0)
        return math.sqrt(ox * ox + oy * oy) + min(max(qx, qy), 0.0) - r
    return Shape(d, (x0, y0, x1, y1))


def seg_distance(x, y, ax, ay, bx, by):
    px, py = x - ax, y - ay
    ex, ey = bx - ax, by - ay
    ee = ex * ex + ey * ey
    t = 0.0 if ee == 0 else (px * ex + py * ey) / ee
    t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
    dx, dy = px - ex * t, py - ey * t
    return math.sqrt(dx * dx + dy * dy)


def stroke(points, width):
    """A polyline of the given width with round caps and joins."""
    hw = width * 0.5
    segs = [(points[i][0], points[i][1], points[i + 1][0], points[i + 1][1]) for i in range(len(points) - 1)]
    if not segs:
        segs = [(points[0][0], points[0][1], points[0][0], points[0][1])]
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]

    def d(x, y):
        best = 1e9
        for s in segs:
            v = seg_distance(x, y, s[0], s[1], s[2], s[3])
            if v < best:
                best = v
        return best - hw
    return Shape(d, (min(xs) - hw, min(ys) - hw, max(xs) + hw, max(ys) + hw))


def polygon(points):
    pts = list(points)
    n = len(pts)
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]

    def d(x, y):
        best = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
        s = 1.0
        j = n - 1
        for i in range(n):
            vix, viy = pts[i]
            vjx, vjy = pts[j]
            ex, ey = vjx - vix, vjy - viy
            wx, wy = x - vix, y - viy
            ee = ex * ex + ey * ey
            t = 0.0 if ee == 0 else (wx * ex + wy * ey) / ee
            t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
            bx, by = wx - ex * t, wy - ey * t
            dd = bx * bx + by * by
            if dd < best:
                best = dd
            c1 = y >= viy
            c2 = y < vjy
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(best)
    return Shape(d, (min(xs), min(ys), max(xs), max(ys)))


def halfplane_below(fy, x0, x1, y1):
    """The region below the curve y = fy(x) (down to y1), for skylines and hills.
    The vertical distance stands in for the true one; the slopes are gentle."""
    cache = {}

    def d(x, y):
        v = cache.get(x)
        if v is None:
            v = cache[x] = fy(x)
        return v - y
    top = min(fy(x0 + (x1 - x0) * i / 256.0) for i in range(257)) - 4
    return Shape(d, (x0, top, x1, y1), False)


def offset(shape, r):
    """The shape grown by r (shrunk for r < 0)."""
    d0 = shape.d
    b = shape.box
    return Shape(lambda x, y: d0(x, y) - r, (b[0] - r, b[1] - r, b[2] + r, b[3] + r), shape.bound)


def union(*shapes):
    shapes = [s for s in shapes if s is not None]
    if len(shapes) == 1:
        return shapes[0]

    def d(x, y):
        best = 1e9
        for s in shapes:
            if box_distance(s.box, x, y) >= best:
                continue
            v = s.d(x, y)
            if v < best:
                best = v
        return best
    return Shape(d, (min(s.box[0] for s in shapes), min(s.box[1] for s in shapes),
                     max(s.box[2] for s in shapes), max(s.box[3] for s in shapes)), all(s.bound for s in shapes))


def subtract(a, b):
    da, db = a.d, b.d
    return Shape(lambda x, y: max(da(x, y), -db(x, y)), a.box, a.bound and b.bound)


def intersect(a, b):
    da, db = a.d, b.d
    box = (max(a.box[0], b.box[0]), max(a.box[1], b.box[1]), min(a.box[2], b.box[2]), min(a.box[3], b.box[3]))
    return Shape(lambda x, y: max(da(x, y), db(x, y)), box, a.bound and b.bound)


def ring(cx, cy, r, width):
    return Shape(lambda x, y: abs(math.sqrt((x - cx) ** 2 + (y - cy) ** 2) - r) - width * 0.5,
                 (cx - r - width, cy - r - width, cx + r + width, cy + r + width))


def arc_points(cx, cy, rx, ry, t0, t1, n=0):
    """Points of an elliptic arc from angle t0 to t1 in degrees, counter-clockwise
    as seen on the screen for t1 > t0 (y grows downwards)."""
    if n <= 0:
        n = max(4, int(abs(t1 - t0) / 10))
    out = []
    for i in range(n + 1):
        t = math.radians(t0 + (t1 - t0) * i / n)
        out.append((cx + rx * math.cos(t), cy - ry * math.sin(t)))
    return out


def star_points(cx, cy, r_out, r_in, n=5, rot=90.0):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        t = math.radians(rot + i * 180.0 / n)
        out.append((cx + r * math.cos(t), cy - r * math.sin(t)))
    return out


# --- Canvas -----------------------------------------------------------------

class Canvas:
    """Premultiplied RGBA floats, row by row from the top."""

    def __init__(self, width, height, background=None):
        self.w = width
        self.h = height
        if background is None:
            self.p = [0.0] * (width * height * 4)
        else:
            r, g, b, a = background
            self.p = [r * a, g * a, b * a, a] * (width * height)

    def paint(self, shape, fill, opacity=1.0, feather=1.0):
        """Composites the fill over the canvas where the shape covers it; the edge
        is a ramp of `feather` pixels around the outline (1: anti-aliased)."""
        b = shape.box
        grow = feather * 0.5 + 1
        x0 = max(0, int(math.floor(b[0] - grow)))
        y0 = max(0, int(math.floor(b[1] - grow)))
        x1 = min(self.w, int(math.ceil(b[2] + grow)))
        y1 = min(self.h, int(math.ceil(b[3] + grow)))
        d = shape.d
        p = self.p
        w = self.w
        const = fill if isinstance(fill, tuple) else None
        inv = 1.0 / feather
        edge = 0.5 * feather
        # Blocks of 4 x 4 pixels: where the distance at the block's centre shows
        # the whole block outside the shape, or wholly inside it, its pixels are
        # skipped or taken as covered without asking the shape each time.
        reach = 2.13 if shape.bound else -1.0
        for by in range(y0, y1, 4):
            for bx in range(x0, x1, 4):
                ey = min(by + 4, y1)
                ex = min(bx + 4, x1)
                inside = False
                if reach > 0:
                    dc = d((bx + ex) * 0.5, (by + ey) * 0.5)
                    if dc - reach >= edge:
                        continue
                    inside = dc + reach <= -edge
                for y in range(by, ey):
                    py = y + 0.5
                    row = y * w
                    for x in range(bx, ex):
                        px = x + 0.5
                        if inside:
                            cov = 1.0
                        else:
                            cov = 0.5 - d(px, py) * inv
                            if cov <= 0.0:
                                continue
                            if cov > 1.0:
                                cov = 1.0
                        r, g, bb, a = const if const else fill(px, py)
                        a *= cov * opacity
                        if a <= 0.0:
                            continue
                        k = (row + x) * 4
                        ia = 1.0 - a
                        p[k] = r * a + p[k] * ia
                        p[k + 1] = g * a + p[k + 1] * ia
                        p[k + 2] = bb * a + p[k + 2] * ia
                        p[k + 3] = a + p[k + 3] * ia

    def fill(self, fill, box=None):
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        self.paint(rrect(x0, y0, x1, y1), fill, feather=0.001)

    def blit(self, other, ox, oy, opacity=1.0):
        """Composites another canvas over this one with its top-left at (ox, oy)."""
        for y in range(other.h):
            ty = y + oy
            if ty < 0 or ty >= self.h:
                continue
            for x in range(other.w):
                tx = x + ox
                if tx < 0 or tx >= self.w:
                    continue
                k = (y * other.w + x) * 4
                a = other.p[k + 3] * opacity
                if a <= 0.0:
                    continue
                t = (ty * self.w + tx) * 4
                ia = 1.0 - a
                for c in range(3):
                    self.p[t + c] = other.p[k + c] * opacity + self.p[t + c] * ia
                self.p[t + 3] = a + self.p[t + 3] * ia

    def crop(self, x, y, w, h):
        out = Canvas(w, h)
        for row in range(h):
            s = ((y + row) * self.w + x) * 4
            out.p[row * w * 4:(row + 1) * w * 4] = self.p[s:s + w * 4]
        return out

    def rgba_bytes(self):
        """Straight (not premultiplied) 8-bit RGBA."""
        out = bytearray(self.w * self.h * 4)
        p = self.p
        for i in range(self.w * self.h):
            k = i * 4
            a = p[k + 3]
            if a <= 0.0:
                continue
            if a > 1.0:
                a = 1.0
            for c in range(3):
                v = p[k + c] / a
                out[k + c] = 255 if v >= 1.0 else 0 if v <= 0.0 else int(v * 255.0 + 0.5)
            out[k + 3] = int(a * 255.0 + 0.5)
        return out

    def is_opaque(self):
        return all(self.p[k + 3] >= 1.0 - 0.5 / 255.0 for k in range(0, len(self.p), 4))


# --- Vector letters -----------------------------------------------------------
# Capitals drawn as strokes in a box of cap height 1 (y down); each entry is the
# letter's width and its polylines. Round caps and joins give a geometric face.

def _letters():
    a = arc_points
    g = {}
    g["A"] = (0.74, [[(0, 1), (0.37, 0), (0.74, 1)], [(0.16, 0.62), (0.58, 0.62)]])
    g["B"] = (0.62, [[(0, 0), (0, 1)], [(0, 0), (0.36, 0)] + a(0.36, 0.235, 0.235, 0.235, 90, -90) + [(0, 0.47)],
                     [(0, 0.47), (0.36, 0.47)] + a(0.36, 0.735, 0.265, 0.265, 90, -90) + [(0, 1)]])
    g["C"] = (0.72, [a(0.42, 0.5, 0.42, 0.5, 48, 312, 28)])
    g["D"] = (0.72, [[(0, 0), (0, 1)], [(0, 0), (0.22, 0)] + a(0.22, 0.5, 0.5, 0.5, 90, -90, 18) + [(0, 1)]])
    g["E"] = (0.56, [[(0.56, 0), (0, 0), (0, 1), (0.56, 1)], [(0, 0.48), (0.46, 0.48)]])
    g["F"] = (0.54, [[(0.54, 0), (0, 0), (0, 1)], [(0, 0.48), (0.44, 0.48)]])
    g["G"] = (0.8, [a(0.42, 0.5, 0.42, 0.5, 48, 360, 30) + [(0.84, 0.62)], [(0.84, 0.54), (0.48, 0.54)]])
    g["H"] = (0.7, [[(0, 0), (0, 1)], [(0.7, 0), (0.7, 1)], [(0, 0.5), (0.7, 0.5)]])
    g["I"] = (0.0, [[(0, 0), (0, 1)]])
    g["J"] = (0.5, [[(0.5, 0), (0.5, 0.7)] + a(0.25, 0.7, 0.25, 0.3, 0, -180)])
    g["K"] = (0.62, [[(0, 0), (0, 1)], [(0.62, 0), (0, 0.62)], [(0.22, 0.45), (0.64, 1)]])
    g["L"] = (0.52, [[(0, 0), (0, 1), (0.52, 1)]])
    g["M"] = (0.86, [[(0, 1), (0, 0), (0.43, 0.7), (0.86, 0), (0.86, 1)]])
    g["N"] = (0.72, [[(0, 1), (0, 0), (0.72, 1), (0.72, 0)]])
    g["O"] = (0.88, [a(0.44, 0.5, 0.44, 0.5, 0, 360, 36)])
    g["P"] = (0.6, [[(0, 1), (0, 0), (0.34, 0)] + a(0.34, 0.26, 0.26, 0.26, 90, -90) + [(0, 0.52)]])
    g["Q"] = (0.9, [a(0.44, 0.5, 0.44, 0.5, 0, 360, 36), [(0.58, 0.7), (0.9, 1.02)]])
    g["R"] = (0.62, g["P"][1] + [[(0.3, 0.52), (0.64, 1)]])
    g["S"] = (0.62, [a(0.31, 0.25, 0.29, 0.25, 30, 270, 16) + a(0.31, 0.75, 0.31, 0.25, 90, -150, 16)[1:]])
    g["T"] = (0.7, [[(0, 0), (0.7, 0)], [(0.35, 0), (0.35, 1)]])
    g["U"] = (0.7, [[(0, 0), (0, 0.62)] + a(0.35, 0.62, 0.35, 0.38, 180, 360, 16) + [(0.7, 0)]])
    g["V"] = (0.74, [[(0, 0), (0.37, 1), (0.74, 0)]])
    g["W"] = (1.02, [[(0, 0), (0.25, 1), (0.51, 0.3), (0.77, 1), (1.02, 0)]])
    g["X"] = (0.68, [[(0, 0), (0.68, 1)], [(0.68, 0), (0, 1)]])
    g["Y"] = (0.7, [[(0, 0), (0.35, 0.5), (0.7, 0)], [(0.35, 0.5), (0.35, 1)]])
    g["Z"] = (0.64, [[(0, 0), (0.64, 0), (0, 1), (0.64, 1)]])
    g[" "] = (0.36, [])
    return g


LETTERS = _letters()


def text_width(text, cap, weight, tracking):
    """Width in pixels of a line set with `text_shape`."""
    total = 0.0
    for i, ch in enumerate(text):
        total += LETTERS[ch][0] * cap
        if i + 1 < len(text):
            total += weight + tracking
    return total + weight


def text_shape(text, x, y, cap, weight, tracking=0.0):
    """The letters of a line as one shape: left edge x, cap top y, cap height
    `cap` pixels, strokes `weight` pixels wide, `tracking` pixels between letters."""
    hw = weight * 0.5
    # Keep the strokes' outer edges on the cap line and the base line.
    inner = cap - weight
    pen = x + hw
    parts = []
    for ch in text:
        width, strokes = LETTERS[ch]
        for s in strokes:
            parts.append(stroke([(pen + px * inner, y + hw + py * inner) for px, py in s], weight))
        pen += width * inner + weight + tracking
    return union(*parts)


# --- PNG ------------------------------------------------------------------------

def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filter_row(kind, row, prev, bpp):
    n = len(row)
    out = bytearray(n)
    if kind == 0:
        out[:] = row
    elif kind == 1:
        for i in range(n):
            out[i] = (row[i] - (row[i - bpp] if i >= bpp else 0)) & 0xFF
    elif kind == 2:
        for i in range(n):
            out[i] = (row[i] - prev[i]) & 0xFF
    elif kind == 3:
        for i in range(n):
            left = row[i - bpp] if i >= bpp else 0
            out[i] = (row[i] - ((left + prev[i]) >> 1)) & 0xFF
    else:
        for i in range(n):
            left = row[i - bpp] if i >= bpp else 0
            upleft = prev[i - bpp] if i >= bpp else 0
            out[i] = (row[i] - _paeth(left, prev[i], upleft)) & 0xFF
    return out


def encode_png(width, height, rgba, with_alpha):
    """An 8-bit RGB or RGBA PNG, not interlaced; each row takes the filter whose
    bytes sum smallest as signed values (the usual heuristic)."""
    bpp = 4 if with_alpha else 3
    if with_alpha:
        pixels = bytes(rgba)
    else:
        pixels = bytearray(width * height * 3)
        pixels[0::3] = rgba[0::4]
        pixels[1::3] = rgba[1::4]
        pixels[2::3] = rgba[2::4]
        pixels = bytes(pixels)
    stride = width * bpp
    prev = bytes(stride)
    raw = bytearray()
    for y in range(height):
        row = pixels[y * stride:(y + 1) * stride]
        best, best_score = None, None
        for kind in range(5):
            f = _filter_row(kind, row, prev, bpp)
            score = sum(v if v < 128 else 256 - v for v in f)
            if best_score is None or score < best_score:
                best, best_score = (kind, f), score
        raw.append(best[0])
        raw.extend(best[1])
        prev = row

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if with_alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def decode_png(data):
    """(width, height, straight RGBA bytes) of an 8-bit grey, RGB, grey+alpha or
    RGBA PNG that is not interlaced (what our tools write)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos = 8
    idat = bytearray()
    width = height = ctype = None
    while pos < len(data):
        n = struct.unpack(">I", data[pos:pos + 4])[0]
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, lace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or lace != 0 or ctype not in (0, 2, 4, 6):
                raise ValueError("unsupported PNG")
        elif kind == b"IDAT":
            idat.extend(body)
        elif kind == b"IEND":
            break
    channels = {0: 1, 2: 3, 4: 2, 6: 4}[ctype]
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    prev = bytearray(stride)
    out = bytearray(width * height * 4)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = prev[i]
            upleft = prev[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                row[i] = (row[i] + _paeth(left, up, upleft)) & 0xFF
        for x in range(width):
            k = (y * width + x) * 4
            s = x * channels
            if channels == 1:
                out[k:k + 4] = bytes((row[s], row[s], row[s], 255))
            elif channels == 2:
                out[k:k + 4] = bytes((row[s], row[s], row[s], row[s + 1]))
            elif channels == 3:
                out[k:k + 4] = bytes((row[s], row[s + 1], row[s + 2], 255))
            else:
                out[k:k + 4] = row[s:s + 4]
        prev = row
    return width, height, out


def canvas_from_rgba(width, height, rgba):
    c = Canvas(width, height)
    for i in range(width * height):
        a = rgba[i * 4 + 3] / 255.0
        for ch in range(3):
            c.p[i * 4 + ch] = rgba[i * 4 + ch] / 255.0 * a
        c.p[i * 4 + 3] = a
    return c
