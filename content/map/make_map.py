#!/usr/bin/env python3
"""Draws the hunting-trip maps from layout files: per location one map of its
hunting ground in three weather looks (480 x 320 PNGs) and its area mask, an
8-bit paletted BMP whose red, green and other pixels mark areas 0, 1 and 2.

    make_map.py OUTDIR [LAYOUT...]        writes the maps of the layouts (default:
                                          every layouts/*.json beside this script)
    make_map.py --check DIR [LAYOUT...]   draws them again and compares with DIR
                                          byte for byte (exit 1 when one differs or
                                          is missing)

The layout format is described in README.md beside this script. Python's
standard library only (and content/art/artlib.py for shapes and PNG); the output
depends on nothing but the scripts and the layouts.
"""
import json
import math
import os
import struct
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "art"))

from artlib import (Canvas, circle, ellipse, encode_png, hash2, intersect, mix, offset, polygon, rgb,  # noqa: E402
                    rrect, shade, stroke, subtract, text_shape, text_width, union)

W, H = 480, 320
AREA_COUNT = 3
WEATHERS = ("clear", "rain", "snow", "dusk")
# Pixel classes the weather looks treat apart.
GROUND, FOREST, WATER, MARK = 0, 1, 2, 3

INK = rgb("#1c140c")
PAPER = rgb("#efe4c8")
SAND = rgb("#cdb98a")
ROAD = rgb("#7a5a36")
WATER_DEEP = rgb("#2f5f86")
WATER_SHALLOW = rgb("#5f93b4")


# --- Layout ---------------------------------------------------------------------------

class LayoutError(Exception):
    pass


def _points(value, what, minimum):
    if not isinstance(value, list) or len(value) < minimum:
        raise LayoutError("%s needs at least %d points" % (what, minimum))
    out = []
    for p in value:
        if not (isinstance(p, list) and len(p) == 2 and all(isinstance(v, (int, float)) for v in p)):
            raise LayoutError("%s: a point is [x, y] in map pixels" % what)
        out.append((float(p[0]), float(p[1])))
    return out


def load_layout(path):
    with open(path, "r", encoding="utf-8") as f:
        layout = json.load(f)
    name = os.path.basename(path)
    for key in ("name", "location", "weather", "palette", "areas"):
        if key not in layout:
            raise LayoutError("%s: no \"%s\"" % (name, key))
    if layout.get("size", [W, H]) != [W, H]:
        raise LayoutError("%s: the map is %d x %d" % (name, W, H))
    if len(layout["weather"]) != 3 or any(w not in WEATHERS for w in layout["weather"]):
        raise LayoutError("%s: three weather looks of %s" % (name, ", ".join(WEATHERS)))
    ids = sorted(a.get("id") for a in layout["areas"])
    if ids != list(range(AREA_COUNT)):
        raise LayoutError("%s: areas 0, 1 and 2, each once" % name)
    for a in layout["areas"]:
        a["polygon"] = _points(a.get("polygon"), "area %d" % a["id"], 3)
    for w in layout.get("water", []):
        if w.get("kind") == "river":
            w["path"] = _points(w.get("path"), "river", 2)
        else:
            w["polygon"] = _points(w.get("polygon"), "lake", 3)
    for group in ("forest", "fields", "rocks"):
        for f in layout.get(group, []):
            f["polygon"] = _points(f.get("polygon"), group, 3)
    for r in layout.get("roads", []):
        r["path"] = _points(r.get("path"), "road", 2)
    for m in layout.get("landmarks", []):
        if "path" in m:
            m["path"] = _points(m["path"], m.get("kind", "landmark"), 2)
        else:
            m["at"] = _points([m.get("at")], m.get("kind", "landmark"), 1)[0]
    return layout


# --- Rasterising ------------------------------------------------------------------------

def spans(poly):
    """The pixel spans (y, x0, x1), x1 exclusive, whose centres the polygon holds
    (even-odd rule)."""
    n = len(poly)
    ys = [p[1] for p in poly]
    y0 = max(0, int(math.floor(min(ys))))
    y1 = min(H, int(math.ceil(max(ys))) + 1)
    for y in range(y0, y1):
        yc = y + 0.5
        xs = []
        for i in range(n):
            ax, ay = poly[i]
            bx, by = poly[(i + 1) % n]
            if (ay <= yc < by) or (by <= yc < ay):
                xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
        xs.sort()
        for k in range(0, len(xs) - 1, 2):
            a = max(0, int(math.ceil(xs[k] - 0.5)))
            b = min(W, int(math.ceil(xs[k + 1] - 0.5)))
            if b > a:
                yield y, a, b


def inside(poly, x, y):
    n = len(poly)
    c = False
    for i in range(n):
        ax, ay = poly[i]
        bx, by = poly[(i + 1) % n]
        if (ay <= y < by) or (by <= y < ay):
            if x < ax + (y - ay) * (bx - ax) / (by - ay):
                c = not c
    return c


def area_map(layout):
    """The area of every pixel: the first area polygon (in id order) that holds
    its centre, else area 2."""
    areas = [2] * (W * H)
    done = bytearray(W * H)
    for a in sorted(layout["areas"], key=lambda a: a["id"]):
        for y, x0, x1 in spans(a["polygon"]):
            row = y * W
            for x in range(x0, x1):
                if not done[row + x]:
                    done[row + x] = 1
                    areas[row + x] = a["id"]
    return areas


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


def smooth_path(points, steps=6):
    """A Catmull-Rom curve through the points."""
    if len(points) < 3:
        return points
    out = []
    pts = [points[0]] + points + [points[-1]]
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2 +
                                    (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in range(2)))
    out.append(points[-1])
    return out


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

def colour(text):
    return rgb(text)


def set_pixel(p, k, c, a=1.0):
    ia = 1.0 - a
    p[k] = c[0] * a + p[k] * ia
    p[k + 1] = c[1] * a + p[k + 1] * ia
    p[k + 2] = c[2] * a + p[k + 2] * ia


def draw_terrain(c, layout, areas, relief, detail, grain, classes):
    pal = layout["palette"]
    grounds = [(colour(g[0]), colour(g[1])) for g in pal["ground"]]
    p = c.p
    for y in range(H):
        row = y * W
        for x in range(W):
            i = row + x
            lo, hi = grounds[areas[i]]
            t = 0.55 * relief[i] + 0.3 * detail[i] + 0.15 * grain[i]
            col = mix(lo, hi, t)
            # Light from the top left over the relief.
            if 0 < x < W - 1 and 0 < y < H - 1:
                slope = (relief[i - W - 1] - relief[i + W + 1]) * 9.0
                col = shade(col, max(-0.25, min(0.25, slope)))
            k = i * 4
            p[k], p[k + 1], p[k + 2], p[k + 3] = col[0], col[1], col[2], 1.0
            classes[i] = GROUND
    # Contour lines of the relief, a topographic map's brown lines.
    contour = colour(pal.get("contour", "#6b5030"))
    for y in range(H - 1):
        row = y * W
        for x in range(W - 1):
            i = row + x
            a = int(relief[i] * 9)
            if a != int(relief[i + 1] * 9) or a != int(relief[i + W] * 9):
                set_pixel(p, i * 4, contour, 0.22)


def draw_fields(c, layout, classes):
    pal = layout["palette"]
    for n, f in enumerate(layout.get("fields", [])):
        kind = f.get("kind", "crop")
        base = colour(pal.get(kind, pal.get("crop", "#c8b060")))
        dark = shade(base, -0.18)
        angle = math.radians(f.get("rows", 20 + 37 * n))
        ca, sa = math.cos(angle), math.sin(angle)
        for y, x0, x1 in spans(f["polygon"]):
            for x in range(x0, x1):
                k = (y * W + x) * 4
                if kind == "crop":
                    stripe = int((x * ca + y * sa) / 3.0) % 2
                    set_pixel(c.p, k, dark if stripe else base, 0.7)
                else:
                    set_pixel(c.p, k, base, 0.45)
        c.paint(subtract(offset(polygon(f["polygon"]), 0.6), polygon(f["polygon"])), shade(base, -0.45), 0.6)


def draw_water(c, layout, classes):
    pal = layout["palette"]
    deep = colour(pal.get("water", "#2f5f86"))
    shallow = shade(deep, 0.25)
    shore = colour(pal.get("shore", "#cdb98a"))
    for w in layout.get("water", []):
        if w.get("kind") == "river":
            path = smooth_path(w["path"])
            width = float(w.get("width", 7))
            c.paint(stroke(path, width + 3.0), shore, 0.9)
            c.paint(stroke(path, width), deep)
            c.paint(stroke(path, width * 0.35), shallow, 0.55)
            shape = stroke(path, width + 1.0)
        else:
            shape = polygon(smooth_path(w["polygon"] + [w["polygon"][0]], 5))
            c.paint(offset(shape, 2.5), shore, 0.9)
            c.paint(shape, deep)
            c.paint(subtract(shape, offset(shape, -3.5)), shallow, 0.7)
        b = shape.box
        for y in range(max(0, int(b[1])), min(H, int(b[3]) + 1)):
            for x in range(max(0, int(b[0])), min(W, int(b[2]) + 1)):
                if shape.d(x + 0.5, y + 0.5) < 0:
                    classes[y * W + x] = WATER


def tree(c, kind, x, y, r, pal):
    if kind == "conifer":
        crown = colour(pal.get("conifer", "#1f4a30"))
        pts = [(x + r * math.cos(math.radians(a)) * (1.0 if k % 2 == 0 else 0.55),
                y + r * math.sin(math.radians(a)) * (1.0 if k % 2 == 0 else 0.55)) for k, a in
               enumerate(range(-90, 270, 45))]
        shape = polygon(pts)
    elif kind == "birch":
        crown = colour(pal.get("birch", "#8aa852"))
        shape = circle(x, y, r * 0.85)
    elif kind == "cactus":
        crown = colour(pal.get("cactus", "#4f7a3a"))
        shape = union(stroke([(x, y + r * 0.6), (x, y - r * 0.8)], r * 0.45),
                      stroke([(x - r * 0.55, y - r * 0.1), (x - r * 0.55, y - r * 0.5)], r * 0.3))
        c.paint(offset(shape, 0.7), shade(crown, -0.5), 0.8)
        c.paint(shape, crown)
        return
    else:
        crown = colour(pal.get("broadleaf", "#35603a"))
        shape = circle(x, y, r)
    c.paint(offset(shape, 1.6), rgb("#0a1a0e"), 0.35, feather=2.0)
    c.paint(shape, crown)
    c.paint(circle(x - r * 0.3, y - r * 0.35, r * 0.45), shade(crown, 0.22), 0.7)


def draw_forest(c, layout, classes):
    pal = layout["palette"]
    for n, f in enumerate(layout.get("forest", [])):
        kind = f.get("kind", "broadleaf")
        floor = shade(colour(pal.get(kind, "#35603a")), -0.35)
        if kind != "cactus":
            for y, x0, x1 in spans(f["polygon"]):
                for x in range(x0, x1):
                    set_pixel(c.p, (y * W + x) * 4, floor, 0.55)
                    classes[y * W + x] = FOREST
        spacing = float(f.get("spacing", 22 if kind == "cactus" else 7))
        xs = [p[0] for p in f["polygon"]]
        ys = [p[1] for p in f["polygon"]]
        gy = 0
        y = min(ys)
        while y <= max(ys):
            x = min(xs) + (spacing * 0.5 if gy % 2 else 0.0)
            gx = 0
            while x <= max(xs):
                jx = (hash2(gx, gy, 31 + n) - 0.5) * spacing * 0.8
                jy = (hash2(gx, gy, 57 + n) - 0.5) * spacing * 0.8
                tx, ty = x + jx, y + jy
                if inside(f["polygon"], tx, ty) and 0 <= tx < W and 0 <= ty < H:
                    r = spacing * (0.5 + 0.25 * hash2(gx, gy, 91 + n))
                    tree(c, kind, tx, ty, r, pal)
                x += spacing
                gx += 1
            y += spacing * 0.87
            gy += 1


def draw_rocks(c, layout, classes):
    """Outcrops and mesas: a hatched cliff band round a lighter top."""
    pal = layout["palette"]
    rock = colour(pal.get("rock", "#9a8a74"))
    for n, r in enumerate(layout.get("rocks", [])):
        shape = polygon(smooth_path(r["polygon"] + [r["polygon"][0]], 5))
        top = offset(shape, -3.0)
        c.paint(offset(shape, 1.4), shade(rock, -0.55), 0.75)
        c.paint(shape, shade(rock, -0.2))
        band = subtract(shape, top)
        b = shape.box
        x = b[0] - 6
        while x < b[2] + 6:
            c.paint(intersect(stroke([(x, b[1]), (x - 5, b[3])], 0.8), band), shade(rock, -0.5), 0.6)
            x += 3
        c.paint(top, shade(rock, 0.12))


def draw_roads(c, layout, classes):
    for r in layout.get("roads", []):
        path = smooth_path(r["path"])
        width = float(r.get("width", 2.4))
        c.paint(stroke(path, width + 1.6), rgb("#f0e2be"), 0.35)
        for d in dashes(path, 7, 4):
            c.paint(stroke(d, width), ROAD, 0.9)


def draw_area_borders(c, areas):
    p = c.p
    for y in range(1, H - 1):
        row = y * W
        for x in range(1, W - 1):
            i = row + x
            a = areas[i]
            if a != areas[i + 1] or a != areas[i + W] or a != areas[i - 1] or a != areas[i - W]:
                if ((x + y) // 5) % 2 == 0:
                    set_pixel(p, i * 4, INK, 0.5)


def outline_paint(c, shape, fill, width=1.0):
    c.paint(offset(shape, width), INK, 0.9)
    c.paint(shape, fill)


def draw_landmark(c, m):
    kind = m.get("kind")
    if kind == "fence":
        path = m["path"]
        c.paint(stroke(path, 1.0), rgb("#4a3420"), 0.9)
        for d in dashes(path, 0.5, 6):
            c.paint(circle(d[0][0], d[0][1], 1.3), rgb("#3a2816"))
        return
    x, y = m["at"]
    if kind == "stand":
        legs = union(stroke([(x - 4, y + 6), (x - 2, y - 2)], 1.2), stroke([(x + 4, y + 6), (x + 2, y - 2)], 1.2))
        c.paint(offset(legs, 0.8), INK, 0.8)
        c.paint(legs, rgb("#8a6238"))
        outline_paint(c, rrect(x - 4.5, y - 7, x + 4.5, y - 1.5, 0.8), rgb("#a8743e"))
        c.paint(stroke([(x - 5.5, y - 7.5), (x + 5.5, y - 7.5)], 1.4), rgb("#5c3a22"))
    elif kind == "barn":
        outline_paint(c, rrect(x - 8, y - 5, x + 8, y + 5, 0.8), rgb("#a83a26"))
        c.paint(stroke([(x - 8, y), (x + 8, y)], 1.4), rgb("#6a2010"))
        c.paint(rrect(x - 2, y + 1, x + 2, y + 5), rgb("#f0e0c0"), 0.8)
    elif kind == "cabin":
        outline_paint(c, rrect(x - 6, y - 4, x + 6, y + 4, 0.6), rgb("#8c5c36"))
        c.paint(polygon([(x - 7, y - 1), (x, y - 6), (x + 7, y - 1)]), rgb("#4a2c18"))
        c.paint(rrect(x + 2, y - 7, x + 4, y - 3), rgb("#5a4a40"))
    elif kind == "dead_tree":
        branches = union(stroke([(x, y + 6), (x, y - 6)], 1.4), stroke([(x, y - 1), (x - 5, y - 6)], 1.0),
                         stroke([(x, y - 3), (x + 4, y - 8)], 1.0), stroke([(x, y + 1), (x + 5, y - 2)], 0.9))
        c.paint(offset(branches, 0.7), rgb("#f0e6d0"), 0.5)
        c.paint(branches, rgb("#4a4038"))
    elif kind == "boulder":
        for k, (dx, dy, r) in enumerate(((-3, 1, 3.2), (2.5, -1, 2.6), (1, 3, 2.0))):
            outline_paint(c, ellipse(x + dx, y + dy, r * 1.2, r), rgb("#9a9488"), 0.8)
    elif kind == "windmill":
        c.paint(stroke([(x, y + 7), (x, y - 3)], 1.3), INK)
        for a in range(0, 360, 90):
            ax = x + 6 * math.cos(math.radians(a + 20))
            ay = y - 3 + 6 * math.sin(math.radians(a + 20))
            c.paint(stroke([(x, y - 3), (ax, ay)], 1.1), rgb("#5a5048"))
    elif kind == "ruin":
        for dx in (-5, 0, 5):
            outline_paint(c, rrect(x + dx - 1.5, y - 4 + abs(dx) * 0.4, x + dx + 1.5, y + 4), rgb("#b0a488"), 0.6)
    elif kind == "bridge":
        c.paint(offset(rrect(x - 7, y - 2, x + 7, y + 2), 0.8), INK, 0.8)
        c.paint(rrect(x - 7, y - 2, x + 7, y + 2), rgb("#9a6a3a"))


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


def draw_base(layout, areas):
    c = Canvas(W, H, PAPER)
    classes = bytearray(W * H)
    seed = sum(ord(ch) for ch in layout["location"])
    relief = value_noise(64, seed)
    detail = value_noise(16, seed + 1)
    grain = value_noise(4, seed + 2)
    draw_terrain(c, layout, areas, relief, detail, grain, classes)
    draw_fields(c, layout, classes)
    draw_rocks(c, layout, classes)
    draw_water(c, layout, classes)
    draw_forest(c, layout, classes)
    draw_roads(c, layout, classes)
    draw_area_borders(c, areas)
    for m in layout.get("landmarks", []):
        draw_landmark(c, m)
    for a in layout["areas"]:
        if "label" in a:
            draw_label(c, a["name"].upper(), a["label"][0], a["label"][1])
    if "compass" in layout:
        draw_compass(c, layout["compass"][0], layout["compass"][1])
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


def render(layout):
    """(file name, bytes) of the location's three maps and its mask."""
    areas = area_map(layout)
    base, classes = draw_base(layout, areas)
    out = []
    for n, weather in enumerate(layout["weather"]):
        canvas = base if weather == "clear" else weather_look(base, classes, weather)
        out.append(("%s_%d.png" % (layout["name"], n), encode_png(W, H, canvas.rgba_bytes(), False)))
    out.append(("%s_mask.bmp" % layout["name"], mask_bmp(areas)))
    return out


def main(argv):
    check = len(argv) >= 2 and argv[0] == "--check"
    args = argv[1:] if check else argv
    if not args:
        sys.stderr.write(__doc__)
        return 2
    folder = args[0]
    layouts = args[1:] or sorted(os.path.join(HERE, "layouts", n) for n in os.listdir(os.path.join(HERE, "layouts"))
                                 if n.endswith(".json"))
    stale = []
    for path in layouts:
        try:
            layout = load_layout(path)
        except (LayoutError, ValueError, OSError) as e:
            sys.stderr.write("make_map.py: %s: %s\n" % (path, e))
            return 2
        for name, data in render(layout):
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
