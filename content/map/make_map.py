#!/usr/bin/env python3
"""Draws the hunting-trip maps from the worlds' own layouts: per location one map
of its three areas side by side (area 0 west, 2 east) in three weather looks
(480 x 320 PNGs) and its area mask, an 8-bit paletted BMP whose red, green and
blue pixels mark areas 0, 1 and 2.

    make_map.py OUTDIR [STYLE...]        writes the maps of the styles (default:
                                         every styles/*.json beside this script)
    make_map.py --check DIR [STYLE...]   draws them again and compares with DIR
                                         byte for byte (exit 1 when one differs or
                                         is missing)

The ground of each area (water, woods, tracks, heights, landmarks, camera spots)
comes from the layout the location generator writes for its world
(content/location/layout/LOCATION_areaA.json); the weather looks, the kinds of
tree and the buildings' style from its plans (content/location/plans.py); a
style file here gives only the map's colours. README.md beside this script
describes the placement and the style file. Python's standard library only (and
content/art/artlib.py for shapes and PNG); the output depends on nothing but the
scripts, the styles and the layouts.
"""
import json
import math
import os
import struct
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
LOCATION_DIR = os.path.join(HERE, "..", "location")
sys.path.insert(0, os.path.join(HERE, "..", "art"))
sys.path.insert(0, LOCATION_DIR)

from artlib import (Canvas, circle, ellipse, encode_png, hash2, intersect, mix, offset, polygon, rgb,  # noqa: E402
                    rrect, seg_distance, shade, stroke, subtract, text_shape, text_width, union)
import plans  # noqa: E402

W, H = 480, 320
AREA_COUNT = 3
WEATHER_COUNT = 3
WEATHERS = ("clear", "rain", "snow", "dusk")
# Pixel classes the weather looks treat apart.
GROUND, FOREST, WATER, MARK = 0, 1, 2, 3

# The map screen keeps its markers inside this box (the clock bar covers the top,
# the shields the right edge). Its width is split in three equal columns, one
# world each, so that a group placed at random in the box is as likely to be in
# any of the three areas; the outer columns run on to the picture's edges.
BOX = (15, 30, 430, 305)
SEAMS = [int(round(BOX[0] + (BOX[2] - BOX[0]) * k / AREA_COUNT)) for k in range(1, AREA_COUNT)]
COLUMNS = list(zip([0] + SEAMS, SEAMS + [W]))
# Metres to a pixel, the same in every area and both directions: a column's part
# of the box (138 pixels) then holds the 440 m across which each world's
# landmarks and camera spots lie.
SCALE = 3.2
# The row a world's point (ox, oy) of its view lies on: the box's middle row.
CENTRE_Y = (BOX[1] + BOX[3]) / 2.0
# Where the map screen puts the hunter on a new day (the middle of its 480 x 320
# screen), and the pixels of dry ground kept about it.
START = (W // 2, H // 2)
START_CLEARANCE = 12.0
# The sights' symbols keep this far inside their column's part of the box.
SIGHT_MARGIN = 3.0
# The offsets (metres) tried for a view, nearest first.
OFFSETS = sorted(((dx, dy) for dx in range(-60, 65, 5) for dy in range(-150, 155, 5)),
                 key=lambda o: (o[0] * o[0] + o[1] * o[1], abs(o[0]), o[0], o[1]))
CONTOUR_STEP = 2.5  # metres between contour lines; every fourth is drawn bolder

INK = rgb("#1c140c")
PAPER = rgb("#efe4c8")
ROAD = rgb("#7a5a36")

# How the worlds' trees are drawn: (symbol, palette colour).
TREE_LOOKS = {
    "oak": ("broadleaf", "broadleaf"), "oak_autumn": ("broadleaf", "autumn"), "maple_red": ("broadleaf", "maple"),
    "maple_yellow": ("broadleaf", "yellow"), "pine": ("conifer", "pine"), "spruce": ("conifer", "conifer"),
    "birch": ("birch", "birch"), "birch_yellow": ("birch", "yellow"), "bush": ("scrub", "broadleaf"),
    "bush_dry": ("scrub", "scrub"), "cactus": ("cactus", "cactus"), "agave": ("agave", "agave"),
    "dead": ("dead", "dead"),
}
COLOURS = {
    "contour": "#6b5030", "water": "#2f5f86", "shore": "#cdb98a", "rock": "#9a8a74", "broadleaf": "#35603a",
    "autumn": "#9a6a2c", "maple": "#8e3e26", "yellow": "#a89236", "pine": "#2a5034", "conifer": "#1f4a30",
    "birch": "#8aa852", "scrub": "#7a7a44", "cactus": "#4f7a3a", "agave": "#6f8a6a", "dead": "#6a5e50",
}


class LayoutError(Exception):
    pass


# --- Reading the style and the worlds' layouts ----------------------------------------

def _number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def _point(value, what):
    if not (isinstance(value, list) and len(value) == 2 and all(_number(v) for v in value)):
        raise LayoutError("%s: a point is [x, y] in metres" % what)
    return float(value[0]), float(value[1])


def _points(value, what, minimum):
    if not isinstance(value, list) or len(value) < minimum:
        raise LayoutError("%s needs at least %d points" % (what, minimum))
    return [_point(p, what) for p in value]


def _xy(item, what):
    if not isinstance(item, dict) or not _number(item.get("x")) or not _number(item.get("y")):
        raise LayoutError("%s: no x and y" % what)
    return float(item["x"]), float(item["y"])


def load_area(path, location, area):
    """The parts of an area's layout the map draws, checked."""
    with open(path, "r", encoding="utf-8") as f:
        doc = json.load(f)
    name = os.path.basename(path)
    if doc.get("location") != location or doc.get("area") != area:
        raise LayoutError("%s: not the layout of %s area %d" % (name, location, area))
    out = {"name": str(doc.get("name", "")), "rivers": [], "lakes": [], "tracks": [], "landmarks": [], "cameras": []}
    for r in doc.get("rivers", []):
        if not _number(r.get("width")) or r["width"] <= 0:
            raise LayoutError("%s: a river needs a width" % name)
        out["rivers"].append({"width": float(r["width"]), "points": _points(r.get("points"), name + " river", 2)})
    for k in doc.get("lakes", []):
        x, y = _xy(k, name + " lake")
        if not (_number(k.get("rx")) and _number(k.get("ry")) and k["rx"] > 0 and k["ry"] > 0):
            raise LayoutError("%s: a lake needs rx and ry" % name)
        out["lakes"].append((x, y, float(k["rx"]), float(k["ry"])))
    for t in doc.get("tracks", []):
        out["tracks"].append(_points(t, name + " track", 2))
    for m in doc.get("landmarks", []):
        kind = m.get("kind") if isinstance(m, dict) else None
        if kind == "fence":
            out["landmarks"].append({"kind": kind, "points": _points(m.get("points"), name + " fence", 2)})
        elif kind in LANDMARKS:
            out["landmarks"].append({"kind": kind, "at": _xy(m, "%s %s" % (name, kind))})
        else:
            raise LayoutError("%s: no map symbol for the landmark %r" % (name, kind))
    for c in doc.get("cameras", []):
        out["cameras"].append(_xy(c, name + " camera"))
    out["fence_points"] = {p for m in out["landmarks"] if "points" in m for p in m["points"]}
    g = doc.get("grid")
    if not isinstance(g, dict):
        raise LayoutError("%s: no grid" % name)
    step = g.get("step")
    origin = _point(g.get("origin"), name + " grid origin")
    rows, heights = g.get("rows_from_south"), g.get("heights_from_south")
    if not _number(step) or step <= 0 or not isinstance(rows, list) or not isinstance(heights, list):
        raise LayoutError("%s: the grid needs a step, rows and heights" % name)
    n = len(rows)
    if n < 4 or len(heights) != n or any(not isinstance(r, str) or len(r) != n for r in rows) or \
            any(not isinstance(r, list) or len(r) != n or not all(_number(v) for v in r) for r in heights):
        raise LayoutError("%s: the grid is a square of rows and heights alike" % name)
    out["grid"] = {"step": float(step), "origin": origin, "n": n,
                   "woods": [[1.0 if ch == "T" else 0.0 for ch in r] for r in rows],
                   "heights": [[float(v) for v in r] for r in heights]}
    return out


def load_style(path):
    with open(path, "r", encoding="utf-8") as f:
        style = json.load(f)
    name = os.path.basename(path)
    for key in ("name", "location", "palette"):
        if key not in style:
            raise LayoutError("%s: no \"%s\"" % (name, key))
    location = style["location"]
    if location not in plans.STYLES:
        raise LayoutError("%s: %r is none of the generator's locations" % (name, location))
    grounds = style["palette"].get("ground")
    if not (isinstance(grounds, list) and len(grounds) == AREA_COUNT and all(len(g) == 2 for g in grounds)):
        raise LayoutError("%s: a low and a high ground colour for each of the %d areas" % (name, AREA_COUNT))
    world = plans.STYLES[location]
    for kind, _ in world["trees"] + world["open"] + world.get("riparian", []):
        if kind not in TREE_LOOKS:
            raise LayoutError("%s: no map symbol for the generator's tree %r" % (name, kind))
    # The map's weather n is the world's weather variant n.
    style["weather"] = [plans.weather_of(location, v) for v in range(WEATHER_COUNT)]
    if any(w not in WEATHERS for w in style["weather"]):
        raise LayoutError("%s: a weather the map has no look for" % name)
    style["trees"] = [(k, w) for k, w in world["trees"] if k != "dead"]
    style["open_trees"] = [(k, w) for k, w in world["open"] if k != "dead"]
    style["bank_trees"] = [(k, w) for k, w in world.get("riparian", []) if k != "dead"]
    style["silo"] = bool(world.get("silo"))
    style["adobe"] = bool(world.get("adobe"))
    folder = os.path.join(LOCATION_DIR, "layout")
    style["areas"] = [load_area(os.path.join(folder, "%s_area%d.json" % (location, a)), location, a)
                      for a in range(AREA_COUNT)]
    # How far from the water the world plants its bank trees (the layout does not
    # carry it; the locations share the areas' plans).
    for a, area in enumerate(style["areas"]):
        area["riparian"] = float(plans.PLANS[a].get("riparian", 0.0))
    return style


# --- Placing a world on its column ------------------------------------------------------

class View:
    """Where an area's world lies on the map: its column, and the world's point
    (ox, oy) drawn at the middle of the column's part of the box. That point is
    the middle of the area's landmarks and camera spots across (to 5 m) and the
    world's centre up and down, unless the hunter's start would then lie in or by
    water or on a landmark: then the nearest offset of it (5 m steps) that keeps
    him on dry ground and every sight on the column."""

    def __init__(self, area, layout, label):
        self.area = area
        self.x0, self.x1 = COLUMNS[area]
        self.left, self.right = max(self.x0, BOX[0]), min(self.x1, BOX[2])
        self.cx = (self.left + self.right) / 2.0
        xs = [p[0] for p in self.sights(layout)]
        base = round((min(xs) + max(xs)) / 2.0 / 5.0) * 5.0 if xs else 0.0
        for dx, dy in OFFSETS:
            self.ox, self.oy = base + dx, dy
            if self.fits(layout):
                return
        raise LayoutError("%s area %d: no placement keeps its sights on its part of the map and the hunter's "
                          "start on dry ground" % (label, area))

    @staticmethod
    def sights(layout):
        pts = list(layout["cameras"])
        for m in layout["landmarks"]:
            pts.extend(m["points"] if "points" in m else [m["at"]])
        return pts

    def px(self, p):
        return (self.cx + (p[0] - self.ox) / SCALE, CENTRE_Y - (p[1] - self.oy) / SCALE)

    def world(self, x, y):
        return (self.ox + (x - self.cx) * SCALE, self.oy + (CENTRE_Y - y) * SCALE)

    def clip(self, shape):
        return intersect(shape, rrect(self.x0, 0, self.x1, H))

    def fits(self, layout):
        """Every landmark and camera spot lies in its area's part of the box (so
        that the mask gives the area where the map shows them), and the hunter's
        start, when it lies on this column, keeps clear of water and landmarks."""
        for p in self.sights(layout):
            # A fence may run up to the edge; a symbol keeps inside it.
            margin = 0.0 if p in layout["fence_points"] else SIGHT_MARGIN
            x, y = self.px(p)
            if not (self.left + margin <= x < self.right - margin and BOX[1] + margin <= y < BOX[3] - margin):
                return False
        sx, sy = START[0] + 0.5, START[1] + 0.5
        if not self.x0 <= START[0] < self.x1:
            return True
        if any(shore_of(w).d(sx, sy) < START_CLEARANCE for w in water_shapes(self, layout)):
            return False
        return all(math.hypot(x - sx, y - sy) >= START_CLEARANCE
                   for x, y in (self.px(m["at"]) for m in layout["landmarks"] if "at" in m))


def water_shapes(view, layout):
    """The area's rivers and lakes in map pixels, as (kind, shape, centre line,
    width; the last two None for a lake): the rivers as the world cuts them,
    along their straight reaches, at least 3 pixels wide so that a narrow creek
    still reads as water."""
    out = []
    for r in layout["rivers"]:
        path = clip_path([view.px(q) for q in r["points"]], view.x0, view.x1)
        if len(path) >= 2:
            width = max(3.0, r["width"] / SCALE)
            out.append(("river", stroke(path, width), path, width))
    for lx, ly, rx, ry in layout["lakes"]:
        x, y = view.px((lx, ly))
        out.append(("lake", ellipse(x, y, rx / SCALE, ry / SCALE), None, None))
    return out


def shore_of(item):
    """A piece of water with its shore, as drawn."""
    kind, shape, path, width = item
    return stroke(path, width + 3.0) if kind == "river" else offset(shape, 2.5)


def area_map():
    """The area of every pixel: its column."""
    row = []
    for a, (x0, x1) in enumerate(COLUMNS):
        row.extend([a] * (x1 - x0))
    return row * H


# --- Sampling the grids -----------------------------------------------------------------

def _cubic_taps(u, n):
    """Catmull-Rom: the four lattice indices (clamped to the grid) and weights at u."""
    i = int(math.floor(u))
    t = u - i
    t2, t3 = t * t, t * t * t
    w = ((-t3 + 2 * t2 - t) * 0.5, (3 * t3 - 5 * t2 + 2) * 0.5, (-3 * t3 + 4 * t2 + t) * 0.5, (t3 - t2) * 0.5)
    return [(min(n - 1, max(0, i + k - 1)), w[k]) for k in range(4)]


def sample_grid(grid, view, field):
    """The field (`heights` or `woods`) at every pixel centre of the view's column,
    smoothly interpolated; beyond the grid its edge values carry on."""
    n, step = grid["n"], grid["step"]
    gx0, gy0 = grid["origin"]
    values = grid[field]
    cols = range(view.x0, view.x1)
    xtaps = []
    for x in cols:
        wx, _ = view.world(x + 0.5, 0)
        xtaps.append(_cubic_taps(min(n - 1.0, max(0.0, (wx - gx0) / step)), n))
    # Along x first, row by row of the grid, then along y.
    along = [[sum(row[i] * w for i, w in taps) for taps in xtaps] for row in values]
    out = {}
    for y in range(H):
        _, wy = view.world(0, y + 0.5)
        ytaps = _cubic_taps(min(n - 1.0, max(0.0, (wy - gy0) / step)), n)
        for k, x in enumerate(cols):
            out[y * W + x] = sum(along[j][k] * w for j, w in ytaps)
    return out


def value_noise(cell, seed):
    """Smooth value noise 0..1 over the map, a lattice point every `cell` pixels."""
    gw = W // cell + 2
    gh = H // cell + 2
    lattice = [hash2(i, j, seed) for j in range(gh) for i in range(gw)]
    fx = []
    for x in range(W):
        u = (x + 0.5) / cell
        i = int(u)
        f = u - i
        fx.append((i, f * f * (3 - 2 * f)))
    out = [0.0] * (W * H)
    for y in range(H):
        v = (y + 0.5) / cell
        j = int(v)
        g = v - j
        g = g * g * (3 - 2 * g)
        r0 = j * gw
        r1 = r0 + gw
        row = y * W
        for x in range(W):
            i, f = fx[x]
            a = lattice[r0 + i] + (lattice[r0 + i + 1] - lattice[r0 + i]) * f
            b = lattice[r1 + i] + (lattice[r1 + i + 1] - lattice[r1 + i]) * f
            out[row + x] = a + (b - a) * g
    return out


def clip_path(points, x0, x1, margin=12.0):
    """The stretch of a map polyline over the columns x0..x1 (and a margin), so
    that a river of the whole world is not measured pixel by pixel."""
    keep = [i for i, p in enumerate(points) if x0 - margin <= p[0] <= x1 + margin]
    if not keep:
        return []
    a, b = max(0, keep[0] - 1), min(len(points), keep[-1] + 2)
    return points[a:b]


def dashes(points, on, off):
    """The polyline cut into dashes of `on` pixels with `off` pixels between."""
    out, cur, left, drawing = [], [points[0]], on, True
    for i in range(len(points) - 1):
        ax, ay = points[i]
        bx, by = points[i + 1]
        seg = math.hypot(bx - ax, by - ay)
        pos = 0.0
        while seg - pos > left:
            pos += left
            p = (ax + (bx - ax) * pos / seg, ay + (by - ay) * pos / seg)
            if drawing:
                cur.append(p)
                out.append(cur)
            cur = [p]
            drawing = not drawing
            left = off if not drawing else on
        left -= seg - pos
        if drawing:
            cur.append((bx, by))
    if drawing and len(cur) > 1:
        out.append(cur)
    return out


# --- Drawing ----------------------------------------------------------------------------

def colour(style, key):
    return rgb(style["palette"].get(key, COLOURS[key]))


def set_pixel(p, k, c, a=1.0):
    ia = 1.0 - a
    p[k] = c[0] * a + p[k] * ia
    p[k + 1] = c[1] * a + p[k + 1] * ia
    p[k + 2] = c[2] * a + p[k + 2] * ia


def grid_fade(grid, view):
    """Per pixel of the column 1 on the grid, falling to 0 within 40 m beyond it,
    where the grid's edge values only carry on: the relief, the rock and the
    contours fade out there instead of running on as straight streaks."""
    n, step = grid["n"], grid["step"]
    gx0, gy0 = grid["origin"]
    gx1, gy1 = gx0 + (n - 1) * step, gy0 + (n - 1) * step
    out = {}
    for y in range(H):
        for x in range(view.x0, view.x1):
            wx, wy = view.world(x + 0.5, y + 0.5)
            beyond = max(0.0, gx0 - wx, wx - gx1, gy0 - wy, wy - gy1)
            out[y * W + x] = max(0.0, 1.0 - beyond / 40.0)
    return out


def draw_terrain(c, style, view, heights, fade, noise, classes):
    """The ground by its height, lit from the top left, with contour lines and the
    steep faces in rock."""
    lo, hi = (rgb(g) for g in style["palette"]["ground"][view.area])
    contour = colour(style, "contour")
    rock = colour(style, "rock")
    detail, grain = noise
    p = c.p
    x0, x1 = view.x0, view.x1
    vals = [heights[y * W + x] for y in range(H) for x in range(x0, x1)]
    h_lo, h_hi = min(vals), max(vals)
    span = max(1.0, h_hi - h_lo)

    def h(x, y):
        return heights[min(H - 1, max(0, y)) * W + min(x1 - 1, max(x0, x))]

    for y in range(H):
        row = y * W
        for x in range(x0, x1):
            i = row + x
            t = 0.7 * (heights[i] - h_lo) / span + 0.2 * detail[i] + 0.1 * grain[i]
            col = mix(lo, hi, t)
            # metres of rise across a pixel's diagonal, lit from the top left
            rise = (h(x - 1, y - 1) - h(x + 1, y + 1)) / (2.0 * SCALE) * fade[i]
            col = shade(col, max(-0.28, min(0.28, rise * 0.9)))
            gx = (h(x + 1, y) - h(x - 1, y)) / (2.0 * SCALE)
            gy = (h(x, y + 1) - h(x, y - 1)) / (2.0 * SCALE)
            slope = math.hypot(gx, gy) * fade[i]
            if slope > 0.5:
                # the world's bare rock faces
                col = mix(col, rock, min(1.0, (slope - 0.5) * 4.0) * 0.8)
                if (x - y) % 3 == 0:
                    col = shade(col, -0.22)
            k = i * 4
            p[k], p[k + 1], p[k + 2], p[k + 3] = col[0], col[1], col[2], 1.0
            classes[i] = GROUND
    for y in range(H - 1):
        row = y * W
        for x in range(x0, x1 - 1):
            i = row + x
            a = int(math.floor(heights[i] / CONTOUR_STEP))
            b = int(math.floor(heights[i + 1] / CONTOUR_STEP))
            d = int(math.floor(heights[i + W] / CONTOUR_STEP))
            if (a != b or a != d) and fade[i] > 0.0:
                bold = max(a, b, d) % 4 == 0
                set_pixel(p, i * 4, contour, (0.4 if bold else 0.2) * fade[i])


def draw_water(c, style, view, layout, classes):
    deep = colour(style, "water")
    shallow = shade(deep, 0.25)
    shore = colour(style, "shore")
    items = water_shapes(view, layout)
    for item in items:
        kind, shape, path, width = item
        c.paint(view.clip(shore_of(item)), shore, 0.9)
        c.paint(view.clip(shape), deep)
        if kind == "river":
            c.paint(view.clip(stroke(path, width * 0.35)), shallow, 0.55)
        else:
            c.paint(view.clip(subtract(shape, offset(shape, -3.5))), shallow, 0.7)
    for kind, shape, _, _ in items:
        if kind == "river":
            shape = offset(shape, 0.5)
        b = shape.box
        for y in range(max(0, int(b[1])), min(H, int(b[3]) + 1)):
            for x in range(max(view.x0, int(b[0])), min(view.x1, int(b[2]) + 1)):
                if shape.d(x + 0.5, y + 0.5) < 0:
                    classes[y * W + x] = WATER


def pick(kinds, u):
    total = sum(w for _, w in kinds)
    u *= total
    for k, w in kinds:
        if u < w:
            return k
        u -= w
    return kinds[-1][0]


def tree(c, view, kind, x, y, r, style):
    symbol, key = TREE_LOOKS[kind]
    crown = colour(style, key)
    if symbol == "conifer":
        pts = [(x + r * math.cos(math.radians(a)) * (1.0 if k % 2 == 0 else 0.55),
                y + r * math.sin(math.radians(a)) * (1.0 if k % 2 == 0 else 0.55)) for k, a in
               enumerate(range(-90, 270, 45))]
        shape = polygon(pts)
    elif symbol == "birch":
        shape = circle(x, y, r * 0.85)
    elif symbol == "scrub":
        shape = union(circle(x - r * 0.3, y, r * 0.55), circle(x + r * 0.35, y + r * 0.1, r * 0.5))
    elif symbol in ("cactus", "agave"):
        if symbol == "cactus":
            shape = union(stroke([(x, y + r * 0.6), (x, y - r * 0.8)], r * 0.45),
                          stroke([(x - r * 0.55, y - r * 0.1), (x - r * 0.55, y - r * 0.5)], r * 0.3))
        else:
            shape = union(*[stroke([(x, y), (x + r * 0.8 * math.cos(math.radians(a)),
                                             y - r * 0.8 * math.sin(math.radians(a)))], r * 0.25)
                            for a in (20, 60, 90, 120, 160)])
        c.paint(view.clip(offset(shape, 0.7)), shade(crown, -0.5), 0.8)
        c.paint(view.clip(shape), crown)
        return
    else:
        shape = circle(x, y, r)
    c.paint(view.clip(offset(shape, 1.6)), rgb("#0a1a0e"), 0.35, feather=2.0)
    c.paint(view.clip(shape), crown)
    c.paint(view.clip(circle(x - r * 0.3, y - r * 0.35, r * 0.45)), shade(crown, 0.22), 0.7)


WOODS_EDGE = 0.5
SPACING = 7.0  # pixels between the trees drawn in the woods


def draw_woods(c, style, view, woods, ragged, classes, clear):
    """The woods where the world's grid has them: a darker floor, and trees on a
    jittered lattice of the location's kinds."""
    main = max(style["trees"], key=lambda t: t[1])[0]
    floor = shade(rgb(style["palette"]["woods"]) if "woods" in style["palette"] else
                  colour(style, TREE_LOOKS[main][1]), -0.35)
    x0, x1 = view.x0, view.x1

    def wooded(i):
        return woods[i] + 0.3 * (ragged[i] - 0.5) > WOODS_EDGE and classes[i] != WATER

    for y in range(H):
        for x in range(x0, x1):
            i = y * W + x
            if wooded(i):
                set_pixel(c.p, i * 4, floor, 0.55)
                classes[i] = FOREST
    seed = 31 + 7 * view.area
    gy, y = 0, -SPACING
    while y < H + SPACING:
        gx = 0
        x = x0 - SPACING + (SPACING * 0.5 if gy % 2 else 0.0)
        while x < x1 + SPACING:
            tx = x + (hash2(gx, gy, seed) - 0.5) * SPACING * 0.8
            ty = y + (hash2(gx, gy, seed + 1) - 0.5) * SPACING * 0.8
            ix, iy = int(math.floor(tx)), int(math.floor(ty))
            if x0 <= ix < x1 and 0 <= iy < H and wooded(iy * W + ix) and not clear(tx, ty):
                r = SPACING * (0.5 + 0.25 * hash2(gx, gy, seed + 2))
                tree(c, view, pick(style["trees"], hash2(gx, gy, seed + 3)), tx, ty, r, style)
            x += SPACING
            gx += 1
        y += SPACING * 0.87
        gy += 1


def water_distance(layout, x, y):
    """Metres from the world's point to the nearest water, as the world measures
    it when it plants the trees along the banks."""
    best = 1e9
    for r in layout["rivers"]:
        pts = r["points"]
        d = min(seg_distance(x, y, pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1]) for i in range(len(pts) - 1))
        best = min(best, d - r["width"] / 2)
    for cx, cy, rx, ry in layout["lakes"]:
        best = min(best, (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * min(rx, ry))
    return best


BANK_SPACING = 5.0  # pixels between the places a bank tree may stand


def draw_bank_trees(c, style, view, layout, classes, clear):
    """The trees the world plants along its banks outside the woods, thinning out
    from the water to the area's riparian reach: on the map's coarser lattice a
    tree where any of the world's chances there would be taken."""
    reach = layout["riparian"]
    if reach <= 2.0 or not style["bank_trees"]:
        return
    shores = [shore_of(item) for item in water_shapes(view, layout)]
    seed = 71 + 7 * view.area
    gy, y = 0, 0.0
    while y < H:
        gx = 0
        x = view.x0 + (BANK_SPACING * 0.5 if gy % 2 else 0.0)
        while x < view.x1:
            tx = x + (hash2(gx, gy, seed) - 0.5) * BANK_SPACING * 0.8
            ty = y + (hash2(gx, gy, seed + 1) - 0.5) * BANK_SPACING * 0.8
            ix, iy = int(math.floor(tx)), int(math.floor(ty))
            if view.x0 <= ix < view.x1 and 0 <= iy < H and classes[iy * W + ix] == GROUND and not clear(tx, ty):
                w = water_distance(layout, *view.world(tx, ty))
                if 2.0 < w < reach:
                    # four of the world's 7.5 m places to a cell of the lattice
                    chance = 1.0 - (1.0 - 0.45 * (1.0 - w / reach)) ** 4
                    r = 2.2 + 0.8 * hash2(gx, gy, seed + 3)
                    # the crown beside the water on the map, never over it
                    if hash2(gx, gy, seed + 2) < chance and all(sh.d(tx, ty) > r * 0.8 for sh in shores):
                        tree(c, view, pick(style["bank_trees"], hash2(gx, gy, seed + 4)), tx, ty, r, style)
            x += BANK_SPACING
            gx += 1
        y += BANK_SPACING * 0.87
        gy += 1


def draw_tracks(c, view, layout):
    for t in layout["tracks"]:
        path = clip_path([view.px(q) for q in t], view.x0, view.x1)
        if len(path) < 2:
            continue
        c.paint(view.clip(stroke(path, 3.6)), rgb("#f0e2be"), 0.35)
        for d in dashes(path, 7, 4):
            c.paint(view.clip(stroke(d, 2.0)), ROAD, 0.9)


def outline_paint(c, view, shape, fill, width=1.0):
    c.paint(view.clip(offset(shape, width)), INK, 0.9)
    c.paint(view.clip(shape), fill)


def draw_landmark(c, style, view, m, n):
    kind = m["kind"]
    p = c.paint
    clip = view.clip
    if kind == "fence":
        path = [view.px(q) for q in m["points"]]
        p(clip(stroke(path, 1.0)), rgb("#4a3420"), 0.9)
        for d in dashes(path, 0.5, 5):
            p(clip(circle(d[0][0], d[0][1], 1.2)), rgb("#3a2816"))
        return
    x, y = view.px(m["at"])
    if kind == "hunting_stand":
        legs = union(stroke([(x - 4, y + 5), (x - 2, y - 2)], 1.2), stroke([(x + 4, y + 5), (x + 2, y - 2)], 1.2))
        p(clip(offset(legs, 0.8)), INK, 0.8)
        p(clip(legs), rgb("#8a6238"))
        outline_paint(c, view, rrect(x - 4.5, y - 7, x + 4.5, y - 1.5, 0.8), rgb("#a8743e"))
        p(clip(stroke([(x - 5.5, y - 7.5), (x + 5.5, y - 7.5)], 1.4)), rgb("#5c3a22"))
    elif kind == "hide":
        # a low blind of brush with its shooting slit
        outline_paint(c, view, rrect(x - 5, y - 3.5, x + 5, y + 3.5, 2.5), rgb("#7a6a3a"))
        p(clip(stroke([(x - 3, y - 0.5), (x + 3, y - 0.5)], 1.2)), INK, 0.85)
    elif kind == "barn":
        wall = rgb("#c8986a") if style["adobe"] else rgb("#a83a26")
        outline_paint(c, view, rrect(x - 7, y - 4.5, x + 7, y + 4.5, 0.8), wall)
        p(clip(stroke([(x - 7, y), (x + 7, y)], 1.4)), shade(wall, -0.4))
        p(clip(rrect(x - 2, y + 0.5, x + 2, y + 4.5)), rgb("#f0e0c0"), 0.8)
        if style["silo"]:
            outline_paint(c, view, circle(x + 10, y - 1, 3.0), rgb("#b8bcc0"), 0.8)
            p(clip(circle(x + 9.2, y - 1.8, 1.2)), rgb("#e8ecf0"), 0.8)
    elif kind == "cabin":
        if style["adobe"]:
            outline_paint(c, view, rrect(x - 6, y - 4, x + 6, y + 4, 0.4), rgb("#c89c70"))
            p(clip(rrect(x - 4.5, y - 2.5, x + 4.5, y + 2.5)), rgb("#a85a36"), 0.8)
        else:
            outline_paint(c, view, rrect(x - 6, y - 4, x + 6, y + 4, 0.6), rgb("#8c5c36"))
            p(clip(polygon([(x - 7, y - 1), (x, y - 6), (x + 7, y - 1)])), rgb("#4a2c18"))
            p(clip(rrect(x + 2, y - 7, x + 4, y - 3)), rgb("#5a4a40"))
    elif kind == "dead_tree":
        branches = union(stroke([(x, y + 6), (x, y - 6)], 1.4), stroke([(x, y - 1), (x - 5, y - 6)], 1.0),
                         stroke([(x, y - 3), (x + 4, y - 8)], 1.0), stroke([(x, y + 1), (x + 5, y - 2)], 0.9))
        p(clip(offset(branches, 0.7)), rgb("#f0e6d0"), 0.5)
        p(clip(branches), rgb("#4a4038"))
    elif kind == "rocks":
        for dx, dy, r in ((-2.5, 1, 2.6), (2, -1, 2.2), (0.8, 2.6, 1.7)):
            outline_paint(c, view, ellipse(x + dx, y + dy, r * 1.2, r), rgb("#9a9488"), 0.8)
    elif kind == "hay":
        outline_paint(c, view, circle(x, y, 2.4), rgb("#d8b860"), 0.8)
        p(clip(circle(x, y, 1.0)), rgb("#a08030"), 0.8)
    elif kind == "trees":
        for k in range(4):
            a = 2 * math.pi * (k / 4.0 + hash2(n, k, 61))
            d = 22.0 / SCALE * (0.4 + 0.6 * hash2(n, k, 62))
            kind_k = pick(style["open_trees"], hash2(n, k, 63))
            tree(c, view, kind_k, x + d * math.cos(a), y + d * math.sin(a), 3.2 + 0.8 * hash2(n, k, 64), style)
    elif kind == "windmill":
        p(clip(stroke([(x, y + 7), (x, y - 3)], 1.3)), INK)
        for a in range(0, 360, 90):
            ax = x + 6 * math.cos(math.radians(a + 20))
            ay = y - 3 + 6 * math.sin(math.radians(a + 20))
            p(clip(stroke([(x, y - 3), (ax, ay)], 1.1)), rgb("#5a5048"))


# Drawn first to last, so that the small marks stay on top of the large ones.
LANDMARKS = ("trees", "rocks", "hay", "barn", "cabin", "windmill", "dead_tree", "hunting_stand", "hide")


def draw_seams(c, classes):
    """The three worlds are three sheets laid side by side: a paper gap with a fine
    line on each side."""
    for sx in SEAMS:
        c.paint(rrect(sx - 1.5, 0, sx + 1.5, H), PAPER, 0.85)
        for edge in (sx - 1.5, sx + 1.5):
            c.paint(stroke([(edge, 0), (edge, H)], 0.6), INK, 0.55)
        for y in range(H):
            for x in range(sx - 2, sx + 2):
                classes[y * W + x] = MARK


def draw_label(c, text, x, y, cap=7.0):
    w = text_width(text, cap, 1.3, 1.0)
    shape = text_shape(text, x - w / 2, y, cap, 1.3, 1.0)
    c.paint(offset(shape, 1.3), PAPER, 0.55, feather=1.5)
    c.paint(shape, INK, 0.65)


def draw_compass(c, x, y):
    r = 11
    c.paint(circle(x, y, r + 2), PAPER, 0.5)
    c.paint(subtract(circle(x, y, r + 2), circle(x, y, r + 1)), INK, 0.6)
    c.paint(polygon([(x, y - r), (x + 3, y), (x - 3, y)]), rgb("#a8461a"), 0.9)
    c.paint(polygon([(x, y + r), (x + 3, y), (x - 3, y)]), INK, 0.7)
    c.paint(text_shape("N", x - 2.2, y - r - 9, 6, 1.2), INK, 0.8)


def draw_vignette(c):
    p = c.p
    for y in range(H):
        dy = abs(y + 0.5 - H / 2) / (H / 2)
        for x in range(W):
            dx = abs(x + 0.5 - W / 2) / (W / 2)
            d = max(dx, dy)
            if d > 0.82:
                set_pixel(p, (y * W + x) * 4, INK, (d - 0.82) / 0.18 * 0.35)


def draw_base(style):
    c = Canvas(W, H, PAPER)
    classes = bytearray(W * H)
    seed = sum(ord(ch) for ch in style["location"])
    noise = (value_noise(16, seed + 1), value_noise(4, seed + 2))
    ragged = value_noise(5, seed + 3)
    for area, layout in enumerate(style["areas"]):
        view = View(area, layout, style["location"])
        grid = layout["grid"]
        draw_terrain(c, style, view, sample_grid(grid, view, "heights"), grid_fade(grid, view), noise, classes)
        draw_water(c, style, view, layout, classes)
        # No tree symbol on a track or over a landmark: the world keeps them clear.
        tracks = [stroke([view.px(q) for q in t], 4.0) for t in layout["tracks"]]
        marks = [view.px(m["at"]) for m in layout["landmarks"] if "at" in m]

        def clear(x, y, tracks=tracks, marks=marks):
            if any(abs(x - mx) < 6 and abs(y - my) < 6 for mx, my in marks):
                return True
            return any(t.d(x, y) < 0 for t in tracks)

        draw_woods(c, style, view, sample_grid(grid, view, "woods"), ragged, classes, clear)
        draw_bank_trees(c, style, view, layout, classes, clear)
        draw_tracks(c, view, layout)
        ordered = sorted(enumerate(layout["landmarks"]),
                         key=lambda e: (-1 if e[1]["kind"] == "fence" else LANDMARKS.index(e[1]["kind"]), e[0]))
        for n, m in ordered:
            draw_landmark(c, style, view, m, n)
        if layout["name"]:
            draw_label(c, layout["name"].upper(), view.cx, BOX[3] - 12)
    draw_seams(c, classes)
    if "compass" in style:
        draw_compass(c, style["compass"][0], style["compass"][1])
    draw_vignette(c)
    return c, classes


def weather_look(base, classes, weather):
    """A copy of the base map in the weather's colours."""
    c = Canvas(W, H)
    src = base.p
    p = c.p
    for i in range(W * H):
        k = i * 4
        r, g, b = src[k], src[k + 1], src[k + 2]
        if weather == "rain":
            lum = 0.3 * r + 0.59 * g + 0.11 * b
            r, g, b = [(v * 0.6 + lum * 0.4) * 0.82 for v in (r, g, b)]
            b = b * 1.08 + 0.02
        elif weather == "snow":
            lum = 0.3 * r + 0.59 * g + 0.11 * b
            if classes[i] == WATER:
                r, g, b = mix((r, g, b, 1.0), rgb("#b8cad8"), 0.55)[:3]
            else:
                # Open ground whitens most, forest floors keep some of their green.
                k_snow = 0.72 if classes[i] == GROUND else 0.4
                r, g, b = mix((r, g, b, 1.0), rgb("#eef2f6"), k_snow * (0.6 + 0.4 * lum))[:3]
        elif weather == "dusk":
            r, g, b = r * 0.86 + 0.06, g * 0.72 + 0.02, b * 0.62
        p[k], p[k + 1], p[k + 2], p[k + 3] = r, g, b, 1.0
    if weather == "rain":
        for n in range(900):
            x = hash2(n, 1, 7) * W
            y = hash2(n, 2, 7) * H
            c.paint(stroke([(x, y), (x - 2.5, y + 7)], 0.7), rgb("#dde6ee"), 0.28)
    elif weather == "snow":
        for n in range(700):
            x = hash2(n, 1, 11) * W
            y = hash2(n, 2, 11) * H
            c.paint(circle(x, y, 0.6 + 0.7 * hash2(n, 3, 11)), rgb("#ffffff"), 0.75)
    return c


def mask_bmp(areas):
    """An 8-bit paletted bitmap: palette 0 red, 1 green, 2 blue; rows bottom up."""
    palette = bytearray(256 * 4)
    for index, (r, g, b) in enumerate(((255, 0, 0), (0, 255, 0), (0, 0, 255))):
        palette[index * 4:index * 4 + 4] = bytes((b, g, r, 0))
    pixels = bytearray()
    for y in range(H - 1, -1, -1):
        pixels.extend(areas[y * W:(y + 1) * W])
    offset_bytes = 14 + 40 + len(palette)
    header = struct.pack("<HIHHI", 19778, offset_bytes + len(pixels), 0, 0, offset_bytes)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
    return header + info + bytes(palette) + bytes(pixels)


def render(style):
    """(file name, bytes) of the location's three maps and its mask."""
    base, classes = draw_base(style)
    out = []
    for n, weather in enumerate(style["weather"]):
        canvas = base if weather == "clear" else weather_look(base, classes, weather)
        out.append(("%s_%d.png" % (style["name"], n), encode_png(W, H, canvas.rgba_bytes(), False)))
    out.append(("%s_mask.bmp" % style["name"], mask_bmp(area_map())))
    return out


def main(argv):
    check = len(argv) >= 2 and argv[0] == "--check"
    args = argv[1:] if check else argv
    if not args:
        sys.stderr.write(__doc__)
        return 2
    folder = args[0]
    styles = args[1:] or sorted(os.path.join(HERE, "styles", n) for n in os.listdir(os.path.join(HERE, "styles"))
                                if n.endswith(".json"))
    stale = []
    for path in styles:
        try:
            made = render(load_style(path))
        except (LayoutError, ValueError, KeyError, TypeError, OSError) as e:
            sys.stderr.write("make_map.py: %s: %s\n" % (path, e))
            return 2
        for name, data in made:
            target = os.path.join(folder, name)
            if check:
                try:
                    with open(target, "rb") as f:
                        same = f.read() == data
                except OSError:
                    same = False
                if not same:
                    stale.append(name)
            else:
                with open(target, "wb") as f:
                    f.write(data)
    for name in stale:
        print("make_map.py: %s is not what the script draws now" % name)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
