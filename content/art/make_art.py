#!/usr/bin/env python3
"""Draws the game's 2D art: every image the front end, the intro and the hunt's
heads-up display show, as PNG files the module's decoder takes.

    make_art.py OUTDIR          writes every image into OUTDIR
    make_art.py --check DIR     draws every image again and compares it with DIR
                                byte for byte (exit 1 when one differs, is missing
                                or when DIR holds a PNG this script does not draw)
    make_art.py --list          prints the images: file, size, pack id, what it shows
    make_art.py --manifest [first|later]
                                prints the pack manifest's statements of the first
                                block of images (with the bank) or of the later one
    make_art.py --map-manifest  prints the block of the trip map's images

One look for all of them: an outdoor game at dusk. Forest greens for the panels,
bark browns and brass for frames and plates, dusk orange for what the player acts
on, off-white for marks and icons. Sizes are those the screens lay the images out
at on a 480 x 320 screen. Python's standard library only; the output depends on
nothing but this script and artlib.py.
"""
import math
import os
import sys

# The generator runs in the source tree: no bytecode files beside it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import map_art  # noqa: E402
from artlib import (Canvas, alpha, arc_points, circle, clamp01, ellipse, encode_png, fbm1, halfplane_below,
                    hash2, hgrad, intersect, lgrad, mix, offset, polygon, rgb, rgrad, ring, rrect, shade,
                    smoothstep, star_points, stroke, subtract, text_shape, text_width, union,
                    vgrad)

# --- Palette -------------------------------------------------------------------

INK = rgb("#140d08")
BARK_D = rgb("#3a2416")
BARK = rgb("#5c3a22")
BARK_L = rgb("#8c5c36")
BRASS_D = rgb("#8a5a22")
BRASS = rgb("#d09848")
BRASS_L = rgb("#f4d08c")
DUSK = rgb("#e6822f")
DUSK_L = rgb("#f6ae5a")
RUST = rgb("#a8461a")
RUST_D = rgb("#6a2810")
FOREST_K = rgb("#08160f")
FOREST_D = rgb("#0e2419")
FOREST = rgb("#173a29")
FOREST_M = rgb("#25573c")
MOSS = rgb("#5f8a45")
SAGE = rgb("#9cb98a")
CREAM = rgb("#f4ecd8")
PARCH = rgb("#e0cfaa")
STEEL_D = rgb("#23282d")
STEEL = rgb("#525c66")
STEEL_L = rgb("#a3afb9")
WOOD = rgb("#7a4a26")
WOOD_L = rgb("#a8703c")
CLEAR = (0.0, 0.0, 0.0, 0.0)

# The panel colour: the frame's inside and the inner band of its edges, a little
# translucent so that the main menu's landscape shows through.
PANEL = rgb("#0f2619", 0.94)

# Light falls from the top left; `lit` is the share of it a surface facing the
# given outward direction receives, -1 to 1.
LIGHT = (-0.55, -0.835)


def lit(nx, ny):
    return -(nx * LIGHT[0] + ny * LIGHT[1])


def normal_of(shape, x, y):
    e = 0.5
    nx = shape.d(x + e, y) - shape.d(x - e, y)
    ny = shape.d(x, y + e) - shape.d(x, y - e)
    n = math.sqrt(nx * nx + ny * ny)
    return (nx / n, ny / n) if n > 0 else (0.0, -1.0)


def bevel_fill(shape, base, depth, strength=0.45, flat=0.0):
    """A raised surface: within `depth` pixels of its outline the colour is lit by
    the outline's direction, deeper in it is the base colour shaded by `flat`."""
    def f(x, y):
        d = -shape.d(x, y)
        if d >= depth:
            return shade(base, flat)
        nx, ny = normal_of(shape, x, y)
        k = lit(nx, ny) * strength * (1 - d / depth)
        return shade(base, k + flat * d / depth)
    return f


def soft_shadow(canvas, shape, dx=1.5, dy=2.0, blur=3.0, opacity=0.5):
    moved = offset(shape, 0)
    d0 = shape.d
    moved.d = lambda x, y: d0(x - dx, y - dy)
    b = shape.box
    moved.box = (b[0] + dx, b[1] + dy, b[2] + dx, b[3] + dy)
    moved.bound = shape.bound
    canvas.paint(moved, rgb("#000000"), opacity=opacity, feather=blur)


def outlined(canvas, shape, fill, outline=INK, width=1.0):
    canvas.paint(offset(shape, width), outline)
    canvas.paint(shape, fill)


# --- Menu frame and thin border ------------------------------------------------------
# The frame is drawn outside its rectangle: edges FRAME px thick, corners
# FRAME x FRAME, and the widgets reach 4 px into it, so its innermost 4 px are
# panel-coloured. Drawn whole around a small rectangle, then cut into its nine
# pieces, so that the pieces meet without a seam.

FRAME = 12
FRAME_MID = 16


def frame_colour(s, nx, ny):
    """The frame at s px outside its rectangle, facing (nx, ny)."""
    light = lit(nx, ny)
    if s < 4.0:
        # The panel, darkening a little towards the rim.
        return shade(PANEL, -0.25 * smoothstep(1.0, 4.0, s))
    if s < 5.0:
        return rgb("#050a07")
    if s < 6.4:
        return shade(BRASS, 0.25 * light)
    if s < 10.6:
        # Bark, rounded: brighter towards its outer edge on the lit sides.
        u = (s - 6.4) / 4.2
        return shade(mix(BARK, BARK_L, 0.5 + 0.5 * light), 0.22 * light * (1 - abs(u - 0.45) * 1.6) - 0.12 * u)
    return INK


def draw_frame_whole():
    size = 2 * FRAME + FRAME_MID
    c = Canvas(size, size)
    x0 = y0 = float(FRAME)
    x1 = y1 = float(FRAME + FRAME_MID)

    def box_d(x, y):
        dx = max(x0 - x, 0.0, x - x1)
        dy = max(y0 - y, 0.0, y - y1)
        return math.sqrt(dx * dx + dy * dy)

    outer = rrect(0, 0, size, size, FRAME)

    def f(x, y):
        dx = -1.0 if x < x0 else 1.0 if x > x1 else 0.0
        dy = -1.0 if y < y0 else 1.0 if y > y1 else 0.0
        if dx and dy:
            vx, vy = x - (x0 if dx < 0 else x1), y - (y0 if dy < 0 else y1)
            n = math.sqrt(vx * vx + vy * vy) or 1.0
            dx, dy = vx / n, vy / n
        return frame_colour(box_d(x, y), dx, dy)

    c.paint(outer, f)
    # The middle is the panel exactly, as the tiled inside is.
    for y in range(FRAME, FRAME + FRAME_MID):
        for x in range(FRAME, FRAME + FRAME_MID):
            k = (y * size + x) * 4
            a = PANEL[3]
            c.p[k:k + 4] = [PANEL[0] * a, PANEL[1] * a, PANEL[2] * a, a]
    return c


def frame_piece(part):
    whole = draw_frame_whole()
    F, M = FRAME, FRAME_MID
    cuts = {
        "top": (F, 0, M, F), "bottom": (F, F + M, M, F), "left": (0, F, F, M), "right": (F + M, F, F, M),
        "top_left": (0, 0, F, F), "top_right": (F + M, 0, F, F), "bottom_left": (0, F + M, F, F),
        "bottom_right": (F + M, F + M, F, F), "inside": (F, F, M, M),
    }
    return whole.crop(*cuts[part])


# The thin border lies inside its rectangle, its inside filled black by the game.
BORDER = 4
BORDER_MID = 8


def draw_border_whole():
    size = 2 * BORDER + BORDER_MID
    c = Canvas(size, size)
    outer = rrect(0, 0, size, size, BORDER)

    def f(x, y):
        depth = -outer.d(x, y)
        nx, ny = normal_of(outer, x, y)
        light = lit(nx, ny)
        if depth < 1.0:
            return INK
        if depth < 2.0:
            return shade(BRASS_L, 0.2 * light - 0.1)
        if depth < 3.0:
            return shade(BRASS, 0.2 * light - 0.1)
        return BARK_D

    c.paint(outer, f)
    return c


def border_piece(part):
    whole = draw_border_whole()
    B, M = BORDER, BORDER_MID
    cuts = {
        "top": (B, 0, M, B), "bottom": (B, B + M, M, B), "left": (0, B, B, M), "right": (B + M, B, B, M),
        "top_left": (0, 0, B, B), "top_right": (B + M, 0, B, B), "bottom_left": (0, B + M, B, B),
        "bottom_right": (B + M, B + M, B, B),
    }
    return whole.crop(*cuts[part])


# --- Plates cut into caps and a middle: buttons and the highlight line --------------

def sliced(whole, cap, mid, part):
    if part == "left":
        return whole.crop(0, 0, cap, whole.h)
    if part == "middle":
        return whole.crop(cap, 0, mid, whole.h)
    return whole.crop(cap + mid, 0, cap, whole.h)


# The button plate behind the text of font 3: its top 2 px below the text's top,
# so 14 px high to sit round the capitals; its caps 5 px wide.
BUTTON_H = 14
BUTTON_CAP = 5
BUTTON_MID = 4


def draw_button_whole():
    w = 2 * BUTTON_CAP + BUTTON_MID
    c = Canvas(w, BUTTON_H)
    plate = rrect(0, 0, w, BUTTON_H, 4)
    c.paint(plate, INK)
    inner = rrect(1, 1, w - 1, BUTTON_H - 1, 3)
    c.paint(inner, vgrad(1, BUTTON_H - 1, [(0.0, rgb("#f0a050")), (0.45, DUSK), (0.55, rgb("#c8611f")),
                                           (1.0, RUST_D)]))
    # A brass glint along the top, a darker lip along the bottom.
    c.paint(intersect(inner, rrect(0, 1, w, 2)), alpha(BRASS_L, 0.8))
    c.paint(intersect(inner, rrect(0, BUTTON_H - 2, w, BUTTON_H - 1)), alpha(INK, 0.35))
    return c


RIBBON_H = 28
RIBBON_CAP = 14
RIBBON_MID = 4


def draw_ribbon_whole():
    w = 2 * RIBBON_CAP + RIBBON_MID
    h = RIBBON_H
    c = Canvas(w, h)
    notch = 6.0
    body = polygon([(0, 2), (w, 2), (w - notch, h / 2.0), (w, h - 2), (0, h - 2), (notch, h / 2.0)])
    # Folds behind the ends.
    c.paint(offset(body, 1.0), INK)
    c.paint(body, vgrad(2, h - 2, [(0.0, rgb("#c0582a")), (0.5, rgb("#962f14")), (1.0, rgb("#5e1c0c"))]))
    band = rrect(0, 3, w, 4.2)
    c.paint(intersect(body, band), alpha(BRASS_L, 0.7))
    c.paint(intersect(body, rrect(0, 5.2, w, 6.2)), alpha(BRASS, 0.55))
    c.paint(intersect(body, rrect(0, h - 6.2, w, h - 5.2)), alpha(BRASS, 0.55))
    return c


# --- Separator lines and ornaments ------------------------------------------------------

def draw_line(width, fade):
    c = Canvas(width, 3)

    def env(x):
        return smoothstep(0, fade, x) * smoothstep(0, fade, width - x)

    c.paint(rrect(0, 0, width, 1), lambda x, y: alpha(INK, 0.55 * env(x)), feather=0.001)
    c.paint(rrect(0, 1, width, 2), lambda x, y: alpha(mix(BRASS, BRASS_L, 1 - abs(x / width - 0.5) * 2), env(x)),
            feather=0.001)
    c.paint(rrect(0, 2, width, 3), lambda x, y: alpha(BARK_D, 0.5 * env(x)), feather=0.001)
    return c


def pine_shape(cx, base, height, width, tiers=3, trunk=True):
    parts = []
    for i in range(tiers):
        t0 = i / float(tiers)
        top = base - height + height * t0 * 0.55
        bottom = base - height * 0.18 - height * (tiers - 1 - i) * 0.16
        hw = width * 0.5 * (0.55 + 0.45 * (i + 1) / tiers)
        parts.append(polygon([(cx, top), (cx + hw, bottom), (cx - hw, bottom)]))
    if trunk:
        parts.append(rrect(cx - width * 0.07, base - height * 0.2, cx + width * 0.07, base))
    return union(*parts)


def antler_strokes(cx, base, size, side):
    """One antler as strokes: a beam sweeping out and up with three tines."""
    s = side
    beam = [(cx, base), (cx + s * size * 0.22, base - size * 0.28), (cx + s * size * 0.42, base - size * 0.62),
            (cx + s * size * 0.38, base - size * 1.0)]
    tines = [
        [(cx + s * size * 0.12, base - size * 0.16), (cx + s * size * 0.02, base - size * 0.42)],
        [(cx + s * size * 0.3, base - size * 0.42), (cx + s * size * 0.16, base - size * 0.72)],
        [(cx + s * size * 0.42, base - size * 0.64), (cx + s * size * 0.62, base - size * 0.9)],
    ]
    return [beam] + tines


def antlers_shape(cx, base, size, width):
    parts = []
    for side in (-1, 1):
        for pts in antler_strokes(cx + side * size * 0.06, base, size, side):
            parts.append(stroke(pts, width))
    return union(*parts)


def draw_ornament(width, height, top):
    c = Canvas(width, height)
    cy = height / 2.0
    fade = width * 0.42

    def env(x):
        d = abs(x - width / 2.0)
        return clamp01(1 - d / fade) ** 0.7

    line = rrect(0, cy - 0.6, width, cy + 0.6)
    c.paint(offset(line, 0.8), lambda x, y: alpha(INK, 0.6 * env(x)))
    c.paint(line, lambda x, y: alpha(BRASS, env(x)))
    cx = width / 2.0
    for side in (-1, 1):
        for k, r in ((0.34, 2.2), (0.22, 1.6)):
            d = polygon([(cx + side * width * k - r * 1.6, cy), (cx + side * width * k, cy - r),
                         (cx + side * width * k + r * 1.6, cy), (cx + side * width * k, cy + r)])
            outlined(c, d, BRASS_L, width=0.8)
    plate = circle(cx, cy, height / 2.0 - 1.5)
    c.paint(offset(plate, 1), INK)
    c.paint(plate, rgrad(cx - 2, cy - 3, height * 0.6, [(0.0, FOREST_M), (1.0, FOREST_D)]))
    c.paint(ring(cx, cy, height / 2.0 - 2.2, 1.2), BRASS)
    if top:
        tree = pine_shape(cx, cy + height * 0.28, height * 0.56, height * 0.44, tiers=3)
        c.paint(tree, BRASS_L)
    else:
        c.paint(antlers_shape(cx, cy + height * 0.24, height * 0.42, 1.3), BRASS_L)
    return c


# --- Small controls ----------------------------------------------------------------------------

def draw_close(size=22):
    c = Canvas(size, size)
    r = size / 2.0 - 1.5
    cx = cy = size / 2.0
    disc = circle(cx, cy - 0.5, r)
    soft_shadow(c, disc, 0.8, 1.2, 2.0, 0.5)
    c.paint(offset(disc, 1), INK)
    c.paint(disc, rgrad(cx - r * 0.35, cy - r * 0.45, r * 1.6, [(0.0, rgb("#d2652c")), (0.6, RUST),
                                                                (1.0, RUST_D)]))
    c.paint(ring(cx, cy - 0.5, r - 1.0, 1.0), alpha(BRASS_L, 0.6))
    k = r * 0.42
    cross = union(stroke([(cx - k, cy - 0.5 - k), (cx + k, cy - 0.5 + k)], 2.6),
                  stroke([(cx + k, cy - 0.5 - k), (cx - k, cy - 0.5 + k)], 2.6))
    c.paint(offset(cross, 0.9), alpha(INK, 0.7))
    c.paint(cross, CREAM)
    return c


def draw_arrow(direction, w=20, h=28):
    c = Canvas(w, h)
    s = 1 if direction > 0 else -1
    cx = w / 2.0
    pts = [(cx - s * 5, 4), (cx + s * 6, h / 2.0), (cx - s * 5, h - 4)]
    tri = offset(polygon(pts), 1.5)
    soft_shadow(c, tri, 1.0, 1.5, 2.5, 0.55)
    c.paint(offset(tri, 1.2), INK)
    c.paint(tri, bevel_fill(tri, mix(DUSK, BRASS, 0.4), 3.0, 0.5))
    return c


def draw_lock(w=30, h=34):
    c = Canvas(w, h)
    cx = w / 2.0
    body = rrect(cx - 10, 15, cx + 10, h - 3, 3)
    shackle = stroke(arc_points(cx, 15, 6.5, 8, 0, 180, 16) + [(cx - 6.5, 16)], 3.2)
    shackle = union(shackle, stroke([(cx + 6.5, 15), (cx + 6.5, 17)], 3.2))
    both = union(body, shackle)
    soft_shadow(c, both, 1.2, 1.8, 3.0, 0.7)
    c.paint(offset(shackle, 1.0), INK)
    c.paint(shackle, lgrad(0, 4, 0, 16, [(0.0, STEEL_L), (1.0, STEEL)]))
    c.paint(offset(body, 1.0), INK)
    c.paint(body, bevel_fill(body, BRASS, 3.0, 0.5, -0.1))
    hole = union(circle(cx, 22.5, 2.4), polygon([(cx - 1.4, 23), (cx + 1.4, 23), (cx + 2.0, 28), (cx - 2.0, 28)]))
    c.paint(hole, INK)
    return c


def draw_circle_mark(filled, size=16):
    c = Canvas(size, size)
    cx = cy = size / 2.0
    r = size / 2.0 - 1.0
    disc = circle(cx, cy, r)
    c.paint(disc, INK)
    if filled:
        ball = circle(cx, cy, r - 1.6)
        c.paint(ball, rgrad(cx - 2, cy - 2.5, r * 1.5, [(0.0, rgb("#ffd27a")), (0.55, DUSK), (1.0, RUST)]))
        c.paint(circle(cx - 1.8, cy - 2.2, 1.6), alpha(CREAM, 0.8))
    else:
        c.paint(circle(cx, cy, r - 1.4), rgrad(cx, cy + 2, r, [(0.0, rgb("#07130c")), (1.0, rgb("#153323"))]))
    c.paint(ring(cx, cy, r - 0.7, 1.2), BRASS if filled else shade(BRASS, -0.25))
    return c


def draw_star_mark(filled, size=16):
    c = Canvas(size, size)
    cx = cy = size / 2.0
    star = offset(polygon(star_points(cx, cy + 0.6, size * 0.47, size * 0.2)), 0.4)
    c.paint(offset(star, 1.0), INK)
    if filled:
        c.paint(star, lgrad(0, 1, 0, size - 1, [(0.0, BRASS_L), (0.6, DUSK), (1.0, RUST)]))
    else:
        c.paint(star, rgb("#183626"))
        c.paint(subtract(star, offset(star, -1.1)), shade(BRASS, -0.3))
    return c


def draw_softkey(kind, size=32):
    c = Canvas(size, size)
    cx = cy = size / 2.0
    r = size / 2.0 - 2
    disc = circle(cx, cy - 0.5, r)
    soft_shadow(c, disc, 1.0, 1.5, 2.5, 0.5)
    c.paint(offset(disc, 1.2), INK)
    base = FOREST_M if kind == "ok" else RUST
    c.paint(disc, rgrad(cx - r * 0.4, cy - r * 0.5, r * 1.7, [(0.0, shade(base, 0.3)), (1.0, shade(base, -0.45))]))
    c.paint(ring(cx, cy - 0.5, r - 1.2, 1.2), BRASS)
    if kind == "ok":
        mark = stroke([(cx - r * 0.45, cy), (cx - r * 0.1, cy + r * 0.35), (cx + r * 0.5, cy - r * 0.38)], 3.4)
    else:
        mark = union(stroke([(cx - r * 0.2, cy), (cx + r * 0.5, cy)], 3.4),
                     offset(polygon([(cx - r * 0.58, cy), (cx - r * 0.1, cy - r * 0.42),
                                     (cx - r * 0.1, cy + r * 0.42)]), 0.8))
    c.paint(offset(mark, 1.0), alpha(INK, 0.7))
    c.paint(mark, CREAM)
    return c


# --- Silhouettes -------------------------------------------------------------------------------
# In unit coordinates (y down, the ground at y = 1), placed with `place`.

def place(points, x, y, size, flip=False):
    return [((-px if flip else px) * size + x, py * size + y) for px, py in points]


STAG_BODY = [(0.93, 0.44), (0.88, 0.36), (0.62, 0.37), (0.4, 0.33), (0.3, 0.26), (0.22, 0.13), (0.17, 0.07),
             (0.11, 0.07), (0.02, 0.13), (0.0, 0.17), (0.03, 0.2), (0.12, 0.21), (0.19, 0.3), (0.24, 0.44),
             (0.28, 0.56), (0.46, 0.61), (0.7, 0.59), (0.86, 0.55), (0.92, 0.5)]
STAG_EAR = [(0.2, 0.09), (0.3, 0.04), (0.23, 0.12)]
STAG_LEGS = [[(0.31, 0.52), (0.3, 0.78), (0.31, 1.0)], [(0.38, 0.55), (0.4, 0.8), (0.38, 1.0)],
             [(0.84, 0.5), (0.87, 0.7), (0.81, 0.85), (0.83, 1.0)], [(0.75, 0.54), (0.78, 0.73), (0.74, 0.86),
                                                                     (0.76, 1.0)]]
STAG_ANTLERS = [[(0.17, 0.07), (0.23, -0.08), (0.3, -0.24), (0.26, -0.38)], [(0.21, -0.02), (0.12, -0.1)],
                [(0.26, -0.14), (0.19, -0.29)], [(0.29, -0.24), (0.39, -0.35)],
                [(0.14, 0.07), (0.1, -0.08), (0.13, -0.24), (0.07, -0.36)], [(0.11, -0.06), (0.03, -0.1)],
                [(0.12, -0.19), (0.05, -0.26)]]


def stag_shape(x, y, size, flip=False, antlers=True):
    """A stag in profile, its nose towards -x (towards +x flipped); (x, y) is the
    point of the unit square's top left, the hooves at y + size."""
    parts = [offset(polygon(place(STAG_BODY, x, y, size, flip)), size * 0.01),
             polygon(place(STAG_EAR, x, y, size, flip))]
    for leg in STAG_LEGS:
        pts = place(leg, x, y, size, flip)
        parts.append(stroke(pts[:2], size * 0.055))
        parts.append(stroke(pts[1:], size * 0.035))
    if antlers:
        for a in STAG_ANTLERS:
            parts.append(stroke(place(a, x, y, size, flip), size * 0.028))
    return union(*parts)


def hunter_shape(x, y, size):
    """A hunter standing in profile, facing +x, his rifle at port arms; (x, y) is
    the top of his hat, his boots at y + size."""
    s = size

    def p(pts):
        return [(x + px * s, y + py * s) for px, py in pts]

    parts = [
        stroke(p([(-0.1, 0.075), (0.14, 0.075)]), s * 0.028),
        polygon(p([(-0.045, 0.08), (-0.03, 0.0), (0.07, 0.0), (0.085, 0.08)])),
        circle(x + 0.025 * s, y + 0.12 * s, 0.052 * s),
        offset(polygon(p([(-0.06, 0.17), (0.08, 0.17), (0.125, 0.26), (0.11, 0.52), (-0.075, 0.52),
                          (-0.095, 0.27)])), s * 0.01),
        offset(polygon(p([(-0.16, 0.21), (-0.06, 0.2), (-0.06, 0.43), (-0.15, 0.42)])), s * 0.015),
        stroke(p([(0.0, 0.5), (-0.035, 0.75), (-0.05, 0.97)]), s * 0.075),
        stroke(p([(0.06, 0.5), (0.1, 0.74), (0.12, 0.97)]), s * 0.075),
        stroke(p([(-0.085, 0.985), (-0.01, 0.985)]), s * 0.04),
        stroke(p([(0.1, 0.985), (0.18, 0.985)]), s * 0.04),
        stroke(p([(0.08, 0.22), (0.15, 0.34), (0.11, 0.4)]), s * 0.048),
        stroke(p([(-0.02, 0.23), (-0.03, 0.4), (0.05, 0.44)]), s * 0.048),
        stroke(p([(-0.08, 0.5), (0.05, 0.41)]), s * 0.055),
        stroke(p([(0.05, 0.41), (0.36, 0.15)]), s * 0.024),
    ]
    return union(*parts)


def paw_shape(cx, cy, size):
    parts = [offset(ellipse(cx, cy + size * 0.12, size * 0.3, size * 0.24), 0)]
    for k, (dx, dy) in enumerate(((-0.36, -0.18), (-0.13, -0.34), (0.13, -0.34), (0.36, -0.18))):
        parts.append(ellipse(cx + dx * size, cy + dy * size, size * 0.11, size * 0.14))
    return union(*parts)


def hoof_shape(cx, cy, size):
    left = polygon([(cx - size * 0.05, cy - size * 0.5), (cx - size * 0.38, cy - size * 0.05),
                    (cx - size * 0.3, cy + size * 0.45), (cx - size * 0.06, cy + size * 0.42)])
    right = polygon([(cx + size * 0.05, cy - size * 0.5), (cx + size * 0.38, cy - size * 0.05),
                     (cx + size * 0.3, cy + size * 0.45), (cx + size * 0.06, cy + size * 0.42)])
    return union(offset(left, size * 0.05), offset(right, size * 0.05))


# --- Landscapes -------------------------------------------------------------------------------

def canvas_fill(src):
    """A fill that reads another canvas of the same size (straight colours)."""
    def f(x, y):
        k = (int(y) * src.w + int(x)) * 4
        a = src.p[k + 3]
        if a <= 0:
            return CLEAR
        return (src.p[k] / a, src.p[k + 1] / a, src.p[k + 2] / a, a)
    return f


def ridge(base, amp, scale, seed, x0=0.0):
    return lambda x: base - amp * (fbm1(x / scale + x0, 4, seed) - 0.5) * 2


def sky(c, stops, y0=0, y1=None):
    c.fill(vgrad(y0, y1 if y1 is not None else c.h, stops))


def stars(c, count, y_max, seed, bright=0.8):
    for i in range(count):
        x = hash2(i, 1, seed) * c.w
        y = hash2(i, 2, seed) * y_max
        r = 0.5 + hash2(i, 3, seed) * 0.7
        a = bright * (0.3 + 0.7 * hash2(i, 4, seed)) * (1 - y / y_max) ** 0.5
        c.paint(circle(x, y, r), alpha(CREAM, a))


def glow(c, cx, cy, r, colour, strength):
    c.paint(circle(cx, cy, r), lambda x, y: alpha(colour, strength * (1 - clamp01(
        math.sqrt((x - cx) ** 2 + (y - cy) ** 2) / r)) ** 2), feather=0.001)


def treeline(c, fy, x0, x1, colour, height, spacing, seed, width_k=0.42):
    """Pines standing on the curve y = fy(x)."""
    x = x0
    i = 0
    while x < x1:
        h = height * (0.6 + 0.6 * hash2(i, 7, seed))
        # One at a time: a union this wide would test every tree at every pixel.
        c.paint(pine_shape(x, fy(x) + 2, h, h * width_k, tiers=3, trunk=False), colour)
        x += spacing * (0.55 + 0.9 * hash2(i, 9, seed))
        i += 1


def grass(c, x0, x1, fy, colour, seed, height=8, density=0.6):
    x = x0
    i = 0
    while x < x1:
        base = fy(x) + 1
        h = height * (0.4 + 0.8 * hash2(i, 11, seed))
        lean = (hash2(i, 13, seed) - 0.5) * h * 0.8
        c.paint(stroke([(x, base), (x + lean * 0.5, base - h * 0.6), (x + lean, base - h)], 1.1), colour)
        x += (1.0 + 3.0 * hash2(i, 17, seed)) / density
        i += 1


def draw_splash():
    W, H = 480, 320
    c = Canvas(W, H, rgb("#000000"))
    sky(c, [(0.0, rgb("#121833")), (0.3, rgb("#2f2a55")), (0.52, rgb("#7a4562")), (0.66, rgb("#cf6d3c")),
            (0.74, rgb("#f2a451")), (0.8, rgb("#f8cf7c"))], 0, 250)
    stars(c, 60, 110, 5)
    sun_x, sun_y = 318.0, 198.0
    glow(c, sun_x, sun_y, 170, rgb("#ffcf80"), 0.55)
    c.paint(circle(sun_x, sun_y, 22), rgrad(sun_x, sun_y, 22, [(0.0, rgb("#fff4d0")), (1.0, rgb("#ffd98a"))]))
    # Far mountains in the haze, nearer hills with their pines, the ridge the stag stands on.
    far = ridge(206, 26, 70, 21)
    c.paint(halfplane_below(far, 0, W, H), vgrad(170, 240, [(0.0, rgb("#7d4f6e")), (1.0, rgb("#b8706a"))]))
    mid = ridge(234, 12, 45, 33)
    c.paint(halfplane_below(mid, 0, W, H), rgb("#4a2f4a"))
    treeline(c, mid, -5, W + 10, rgb("#4a2f4a"), 26, 9, 40)
    near = lambda x: 262 - 26 * math.exp(-((x - 330) / 70.0) ** 2) - 6 * (fbm1(x / 30.0, 3, 51) - 0.5)
    c.paint(halfplane_below(near, 0, W, H), rgb("#22172a"))
    treeline(c, near, 420, W + 10, rgb("#22172a"), 44, 13, 60)
    treeline(c, near, -5, 170, rgb("#22172a"), 38, 12, 70)
    c.paint(stag_shape(300, near(330) - 58, 58), rgb("#150e18"))
    # The foreground: a rise on the left where the hunter stands, grass along it.
    fore = lambda x: 296 - 40 * math.exp(-((x - 70) / 120.0) ** 2) + 4 * (fbm1(x / 25.0, 3, 81) - 0.5)
    c.paint(halfplane_below(fore, 0, W, H), rgb("#0b080c"))
    grass(c, 0, W, fore, rgb("#0b080c"), 90, 10)
    c.paint(hunter_shape(84, fore(96) - 104, 106), rgb("#0b080c"))
    # The title.
    draw_title(c, "WILD TRAILS", W / 2.0, 28, 40, 8, 4)
    draw_title(c, "HUNTER", W / 2.0, 80, 22, 5, 8)
    hw = text_width("HUNTER", 22, 5, 8) / 2.0
    for side in (-1, 1):
        x_in = W / 2.0 + side * (hw + 12)
        x_out = W / 2.0 + side * (hw + 78)
        line = stroke([(x_in, 91), (x_out, 91)], 2.0)
        c.paint(offset(line, 1.2), alpha(INK, 0.7))
        c.paint(line, lgrad(x_in, 0, x_out, 0, [(0.0, BRASS_L), (1.0, alpha(BRASS, 0.0))]))
    return c


def draw_title(c, text, cx, y, cap, weight, tracking):
    w = text_width(text, cap, weight, tracking)
    x = cx - w / 2.0
    letters = text_shape(text, x, y, cap, weight, tracking)
    soft_shadow(c, offset(letters, 2.0), 2.0, 3.0, 4.0, 0.6)
    c.paint(offset(letters, weight * 0.35 + 1.0), INK)
    c.paint(offset(letters, 0.6), vgrad(y, y + cap, [(0.0, rgb("#fff3c4")), (0.45, BRASS_L), (0.55, BRASS),
                                                     (1.0, rgb("#b8561c"))]))
    # A thin highlight along the top of each stroke.
    c.paint(intersect(letters, rrect(x - 2, y - 2, x + w + 2, y + cap * 0.3)), alpha(CREAM, 0.25))


def draw_loading():
    W, H = 480, 320
    c = Canvas(W, H, rgb("#000000"))
    sky(c, [(0.0, rgb("#08111c")), (0.35, rgb("#142536")), (0.62, rgb("#34374a")), (0.78, rgb("#6a4338")),
            (0.86, rgb("#8c5236"))], 0, 240)
    stars(c, 90, 150, 9, 0.9)
    mx, my = 372.0, 62.0
    glow(c, mx, my, 70, rgb("#c8d8e8"), 0.25)
    moon = subtract(circle(mx, my, 15), circle(mx + 7, my - 4, 13))
    c.paint(moon, rgb("#f1ead2"))
    far = ridge(200, 14, 60, 101)
    c.paint(halfplane_below(far, 0, W, H), rgb("#2a2d3a"))
    treeline(c, far, -5, W + 10, rgb("#2a2d3a"), 22, 8, 102)
    mid = lambda x: 226 - 18 * math.exp(-((x - 240) / 60.0) ** 2) - 4 * (fbm1(x / 30.0, 3, 103) - 0.5)
    c.paint(halfplane_below(mid, 0, W, H), rgb("#161a22"))
    treeline(c, mid, -5, 150, rgb("#161a22"), 40, 11, 104)
    treeline(c, mid, 330, W + 10, rgb("#161a22"), 40, 11, 105)
    c.paint(stag_shape(222, mid(240) - 40, 40), rgb("#161a22"))
    near = ridge(262, 8, 40, 106)
    c.paint(halfplane_below(near, 0, W, H), rgb("#0b0d11"))
    # Tall pines framing the picture.
    for x, h, w in ((22, 230, 70), (62, 180, 56), (448, 250, 76), (404, 170, 52)):
        c.paint(pine_shape(x, near(x) + 10, h, w, tiers=5, trunk=True), rgb("#07090c"))
    grass(c, 0, W, near, rgb("#0b0d11"), 107, 9)
    # Darker towards the bottom, where the game writes its text and draws its bar.
    c.fill(vgrad(270, 320, [(0.0, rgb("#040506", 0.0)), (0.6, rgb("#040506", 0.85)), (1.0, rgb("#040506"))]))
    return c


def draw_logo():
    W, H = 364, 96
    c = Canvas(W, H)
    cx, cy, r = 48.0, 48.0, 44.0
    disc = circle(cx, cy, r)
    c.paint(offset(disc, 1.5), INK)
    c.paint(disc, lgrad(0, 4, 0, 92, [(0.0, BRASS_L), (0.5, BRASS), (1.0, BRASS_D)]))
    inner = circle(cx, cy, r - 5)
    c.paint(offset(inner, 1), INK)
    c.paint(inner, vgrad(cy - r, cy + r, [(0.0, rgb("#1f3f6a")), (0.55, rgb("#c4643a")), (0.7, rgb("#f2a451"))]))
    # The mark: a peak with snow above the line where the trees stop.
    peak = polygon([(cx - 30, cy + 18), (cx - 4, cy - 22), (cx + 6, cy - 10), (cx + 12, cy - 17),
                    (cx + 34, cy + 18)])
    c.paint(intersect(peak, inner), rgb("#4a3050"))
    snow = intersect(peak, polygon([(cx - 30, cy - 30), (cx + 30, cy - 30), (cx + 30, cy - 9), (cx + 8, cy - 4),
                                    (cx - 2, cy - 10), (cx - 14, cy - 2), (cx - 30, cy - 6)]))
    c.paint(snow, CREAM)
    ground = intersect(inner, rrect(cx - r, cy + 14, cx + r, cy + r))
    c.paint(ground, FOREST_D)
    trees = union(*[pine_shape(cx + dx, cy + 20, h, h * 0.45, tiers=3, trunk=False)
                    for dx, h in ((-24, 16), (-15, 22), (-5, 28), (6, 24), (16, 30), (26, 18))])
    c.paint(intersect(trees, inner), FOREST_D)
    c.paint(ring(cx, cy, r - 2.5, 1.0), alpha(BRASS_L, 0.8))
    # A divider that shows between the mark and the name.
    bar = stroke([(112, 16), (112, 80)], 2.0)
    c.paint(bar, lgrad(0, 16, 0, 80, [(0.0, alpha(BRASS, 0.0)), (0.5, BRASS_L), (1.0, alpha(BRASS, 0.0))]))
    gem = polygon([(112, 40), (118, 48), (112, 56), (106, 48)])
    c.paint(offset(gem, 1), INK)
    c.paint(gem, lgrad(106, 40, 118, 56, [(0.0, DUSK_L), (1.0, RUST)]))
    name = text_shape("TIMBERLINE", 134, 18, 32, 6, 3)
    c.paint(offset(name, 1.2), INK)
    c.paint(name, vgrad(18, 50, [(0.0, CREAM), (0.6, PARCH), (1.0, BRASS)]))
    games = text_shape("GAMES", 135, 62, 14, 3, 10)
    c.paint(games, DUSK)
    gw = text_width("GAMES", 14, 3, 10)
    c.paint(stroke([(135 + gw + 10, 69), (354, 69)], 1.6), lgrad(135 + gw, 0, 354, 0, [(0.0, DUSK),
                                                                                       (1.0, alpha(DUSK, 0.0))]))
    return c


# --- Pictures of the set-up screens, the badge, the pop-ups ----------------------------------

def vignette(w, h, paint_scene, rim=BRASS):
    """A landscape or scene in a rounded frame: paint_scene(canvas) draws on w x h."""
    scene = Canvas(w, h)
    paint_scene(scene)
    c = Canvas(w, h)
    outer = rrect(0.5, 0.5, w - 0.5, h - 0.5, 7)
    inner = rrect(2.5, 2.5, w - 2.5, h - 2.5, 5)
    c.paint(outer, INK)
    c.paint(offset(inner, 1.2), rim)
    c.paint(inner, canvas_fill(scene))
    # A soft darkening at the edge, as if seen through a lens.
    c.paint(subtract(inner, offset(inner, -4)), lambda x, y: alpha(INK, 0.25 * clamp01(
        (4 + inner.d(x, y)) / 4)), feather=0.001)
    return c


def scene_midwest(c):
    W, H = c.w, c.h
    sky(c, [(0.0, rgb("#6fa8d6")), (0.6, rgb("#cfe0e0")), (0.75, rgb("#f2e2b0"))], 0, H * 0.62)
    c.paint(circle(W * 0.8, H * 0.2, 6), rgb("#fff6d8"))
    hills = ridge(H * 0.56, H * 0.08, 40, 201)
    c.paint(halfplane_below(hills, 0, W, H), rgb("#8aa35a"))
    field = ridge(H * 0.68, H * 0.06, 30, 202)
    c.paint(halfplane_below(field, 0, W, H), lambda x, y: shade(rgb("#d6b04c"), 0.12 * math.sin(
        (x * 0.35 + y * 1.4)) - 0.1 * (y - field(x)) / H))
    # A lone oak on the hill and a fence line.
    oak_x = W * 0.28
    base = hills(oak_x) + 1
    c.paint(union(rrect(oak_x - 1.2, base - 10, oak_x + 1.2, base), circle(oak_x, base - 14, 7),
                  circle(oak_x - 6, base - 10, 5), circle(oak_x + 6, base - 11, 5)), rgb("#3d4a26"))
    for i in range(9):
        x = W * 0.5 + i * 7
        c.paint(rrect(x, field(x) - 6, x + 1.2, field(x) + 1), rgb("#6a4a2a"))
    c.paint(stroke([(W * 0.5, field(W * 0.5) - 4), (W * 0.5 + 56, field(W * 0.5 + 56) - 4)], 0.9),
            rgb("#6a4a2a"))


def scene_north(c):
    W, H = c.w, c.h
    sky(c, [(0.0, rgb("#2b4a66")), (0.7, rgb("#8fb0b8")), (1.0, rgb("#c8d6c8"))], 0, H * 0.5)
    far = ridge(H * 0.46, H * 0.05, 30, 211)
    c.paint(halfplane_below(far, 0, W, H), rgb("#3c5a5a"))
    treeline(c, far, -3, W + 3, rgb("#3c5a5a"), H * 0.22, 5, 212)
    # The lake mirrors the sky.
    c.paint(rrect(0, H * 0.6, W, H), vgrad(H * 0.6, H, [(0.0, rgb("#6f94a0")), (1.0, rgb("#2d4c5a"))]))
    for i in range(6):
        y = H * 0.66 + i * 4
        c.paint(rrect(W * (0.2 + 0.1 * hash2(i, 1, 213)), y, W * (0.5 + 0.3 * hash2(i, 2, 213)), y + 0.7),
                alpha(CREAM, 0.35))
    near = lambda x: H * 0.6 + 1
    treeline(c, near, -4, W * 0.3, rgb("#14281e"), H * 0.5, 7, 214)
    treeline(c, near, W * 0.78, W + 4, rgb("#14281e"), H * 0.55, 7, 215)


def scene_russia(c):
    W, H = c.w, c.h
    sky(c, [(0.0, rgb("#8ea6bf")), (1.0, rgb("#e6e8e4"))], 0, H * 0.6)
    far = ridge(H * 0.55, H * 0.04, 30, 221)
    c.paint(halfplane_below(far, 0, W, H), rgb("#7a8a8e"))
    treeline(c, far, -3, W + 3, rgb("#56666a"), H * 0.16, 4, 222)
    snow = ridge(H * 0.66, H * 0.04, 40, 223)
    c.paint(halfplane_below(snow, 0, W, H), vgrad(H * 0.6, H, [(0.0, rgb("#f4f6f4")), (1.0, rgb("#c8d2da"))]))
    for i, (x, h) in enumerate(((0.12, 0.85), (0.2, 0.7), (0.33, 0.8), (0.68, 0.75), (0.8, 0.9), (0.9, 0.65))):
        bx = W * x
        base = snow(bx) + 2
        trunk = rrect(bx - 2, base - H * h, bx + 2, base, 1)
        c.paint(trunk, rgb("#efeee6"))
        for k in range(4):
            yy = base - H * h * (0.2 + 0.2 * k + 0.1 * hash2(i, k, 224))
            c.paint(rrect(bx - 2, yy, bx + (0.5 if k % 2 else 2), yy + 1.5), rgb("#2a2a28"))
        c.paint(union(circle(bx - 4, base - H * h, 5), circle(bx + 4, base - H * h + 2, 4)),
                alpha(rgb("#c8b458"), 0.9))
    treeline(c, snow, W * 0.42, W * 0.6, rgb("#24382e"), H * 0.42, 6, 225)


def scene_mexico(c):
    W, H = c.w, c.h
    sky(c, [(0.0, rgb("#e07a4a")), (0.6, rgb("#f4b86a")), (1.0, rgb("#fde0a0"))], 0, H * 0.62)
    c.paint(circle(W * 0.22, H * 0.35, 8), rgb("#fff0c0"))
    mesa = polygon([(W * 0.45, H * 0.62), (W * 0.52, H * 0.3), (W * 0.74, H * 0.3), (W * 0.8, H * 0.62)])
    c.paint(mesa, vgrad(H * 0.3, H * 0.62, [(0.0, rgb("#b4502e")), (1.0, rgb("#7a3420"))]))
    mesa2 = polygon([(W * 0.78, H * 0.62), (W * 0.84, H * 0.42), (W * 0.96, H * 0.42), (W + 2, H * 0.62)])
    c.paint(mesa2, rgb("#8a3c24"))
    sand = ridge(H * 0.64, H * 0.03, 30, 231)
    c.paint(halfplane_below(sand, 0, W, H), vgrad(H * 0.6, H, [(0.0, rgb("#e2b070")), (1.0, rgb("#b8804a"))]))

    def saguaro(x, base, h):
        return union(stroke([(x, base), (x, base - h)], h * 0.16),
                     stroke([(x, base - h * 0.45), (x - h * 0.28, base - h * 0.5), (x - h * 0.28, base - h * 0.8)],
                            h * 0.12),
                     stroke([(x, base - h * 0.35), (x + h * 0.25, base - h * 0.4), (x + h * 0.25, base - h * 0.65)],
                            h * 0.12))
    for x, h in ((0.14, 0.62), (0.34, 0.4), (0.9, 0.5)):
        c.paint(saguaro(W * x, sand(W * x) + 3, H * h), rgb("#3c5a2c"))


REGION_SCENES = [scene_midwest, scene_north, scene_russia, scene_mexico]


def draw_region(i):
    return vignette(136, 64, REGION_SCENES[i])


def draw_difficulty(level):
    w, h = 136, 40
    c = Canvas(w, h)
    tone = [MOSS, BRASS, DUSK, rgb("#c23a1c")][level]
    plate = rrect(0.5, 0.5, w - 0.5, h - 0.5, 8)
    c.paint(plate, INK)
    inner = rrect(2.5, 2.5, w - 2.5, h - 2.5, 6)
    c.paint(offset(inner, 1.2), tone)
    c.paint(inner, vgrad(2, h - 2, [(0.0, rgb("#1c3a2a")), (1.0, FOREST_K)]))
    for k in range(4):
        sx = w / 2.0 + (k - 1.5) * 30
        star = offset(polygon(star_points(sx, h / 2.0 + 1, 12.5, 5.2)), 0.6)
        c.paint(offset(star, 1.2), INK)
        if k <= level:
            c.paint(star, lgrad(0, 6, 0, 34, [(0.0, BRASS_L), (0.55, shade(tone, 0.1)), (1.0, shade(tone, -0.35))]))
        else:
            c.paint(star, rgb("#12281c"))
            c.paint(subtract(star, offset(star, -1.2)), alpha(SAGE, 0.35))
    return c


def reticle(c, cx, cy, r, colour, width=1.6):
    c.paint(offset(ring(cx, cy, r, width), 0.8), alpha(INK, 0.6))
    c.paint(ring(cx, cy, r, width), colour)
    ticks = union(stroke([(cx - r * 1.35, cy), (cx - r * 0.45, cy)], width),
                  stroke([(cx + r * 0.45, cy), (cx + r * 1.35, cy)], width),
                  stroke([(cx, cy - r * 1.35), (cx, cy - r * 0.45)], width),
                  stroke([(cx, cy + r * 0.45), (cx, cy + r * 1.35)], width))
    c.paint(offset(ticks, 0.8), alpha(INK, 0.6))
    c.paint(ticks, colour)
    c.paint(circle(cx, cy, width * 0.8), colour)


def scene_quick(c):
    W, H = c.w, c.h
    sky(c, [(0.0, rgb("#2f2a55")), (0.55, rgb("#cf6d3c")), (0.8, rgb("#f6c070"))], 0, H * 0.75)
    hill = ridge(H * 0.78, H * 0.05, 30, 241)
    c.paint(halfplane_below(hill, 0, W, H), rgb("#2a1c26"))
    c.paint(stag_shape(W * 0.42, hill(W * 0.55) - H * 0.5, H * 0.5, flip=False), rgb("#1a1018"))
    reticle(c, W * 0.5, hill(W * 0.55) - H * 0.3, H * 0.2, DUSK_L)


def scene_learn(c):
    W, H = c.w, c.h
    c.fill(vgrad(0, H, [(0.0, rgb("#3a5a3a")), (1.0, rgb("#1c301f"))]))
    cx, top, bottom = W / 2.0, 10, H - 8
    for side in (-1, 1):
        page = polygon([(cx, top + 4), (cx + side * 42, top), (cx + side * 44, bottom - 3), (cx, bottom)])
        c.paint(offset(page, 1.2), INK)
        c.paint(page, hgrad(cx, cx + side * 44, [(0.0, rgb("#c9b68c")), (0.2, PARCH), (1.0, CREAM)]))
        for k in range(5 if side < 0 else 2):
            y = top + 10 + k * 7
            c.paint(stroke([(cx + side * 8, y + 2), (cx + side * 36, y)], 1.2), alpha(BARK, 0.5))
    c.paint(hoof_shape(cx + 24, bottom - 17, 14), rgb("#5a3a22"))
    reticle(c, cx - 22, bottom - 14, 7, RUST, 1.3)


def draw_kind(i):
    return vignette(136, 64, [scene_quick, scene_learn][i])


def draw_badge():
    w, h = 218, 160
    c = Canvas(w, h)
    plate = rrect(2, 2, w - 2, h - 2, 14)
    soft_shadow(c, plate, 2, 3, 5, 0.5)
    c.paint(offset(plate, 1.5), INK)
    grain = lambda x, y: shade(WOOD, 0.1 * math.sin(y * 0.9 + 3 * fbm1(x / 14.0, 3, 251)) - 0.08 * (y / h))
    c.paint(plate, grain)
    c.paint(subtract(plate, offset(plate, -3)), bevel_fill(plate, WOOD_L, 3, 0.6))
    c.paint(subtract(offset(plate, -5), offset(plate, -6.2)), alpha(BRASS, 0.9))
    # Windows for the region (41, 35, 136 x 64) and difficulty (41, 107, 136 x 40) pictures.
    for x0, y0, ww, hh in ((41, 35, 136, 64), (41, 107, 136, 40)):
        well = rrect(x0 - 3, y0 - 3, x0 + ww + 3, y0 + hh + 3, 9)
        c.paint(well, rgb("#1a0f08"))
        c.paint(subtract(well, offset(well, -1.2)), alpha(BRASS_L, 0.35))
    # The crest over the windows.
    cx = w / 2.0
    c.paint(offset(antlers_shape(cx, 30, 18, 2.4), 1), INK)
    c.paint(antlers_shape(cx, 30, 18, 2.4), BRASS_L)
    for side in (-1, 1):
        for k in range(3):
            x = cx + side * (34 + k * 10)
            c.paint(offset(circle(x, 20, 1.8), 0.8), INK)
            c.paint(circle(x, 20, 1.8), BRASS)
    for sx in (12, w - 12):
        for sy in (12, h - 12):
            c.paint(offset(circle(sx, sy, 2.6), 0.8), INK)
            c.paint(circle(sx, sy, 2.6), rgrad(sx - 1, sy - 1, 3.5, [(0.0, BRASS_L), (1.0, BRASS_D)]))
    return c


# --- Weapons -------------------------------------------------------------------------------------
# Drawn facing right in a unit box (length 1), out of polygons so that they can
# be turned; `weapon_parts` gives (colour, shape points, grow) in drawing order.

def rect_pts(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def scope_parts(x0, x1, y, r):
    return [(STEEL_D, rect_pts(x0, y - r, x1, y + r), 0.004),
            (STEEL_D, [(x0 - 0.04, y - r * 1.5), (x0, y - r), (x0, y + r), (x0 - 0.04, y + r * 1.5)], 0.004),
            (STEEL_D, [(x1 + 0.05, y - r * 1.6), (x1, y - r), (x1, y + r), (x1 + 0.05, y + r * 1.6)], 0.004),
            (STEEL, rect_pts(x0 + 0.02, y - r * 0.6, x1 - 0.02, y - r * 0.2), 0.0),
            (STEEL_D, rect_pts((x0 + x1) / 2 - 0.03, y + r, (x0 + x1) / 2 + 0.03, y + r + 0.025), 0.0)]


def weapon_parts(kind, scope=False):
    wood, wood_l, metal, metal_l = WOOD, WOOD_L, STEEL_D, STEEL
    p = []
    if kind in (0, 2, 7):
        # Bolt-action, single-shot and the silent rifle.
        stock = WOOD if kind != 7 else rgb("#2a2c2a")
        p.append((stock, [(0.0, 0.125), (0.03, 0.118), (0.2, 0.134), (0.27, 0.15), (0.31, 0.14), (0.62, 0.14),
                          (0.645, 0.152), (0.61, 0.17), (0.38, 0.176), (0.34, 0.18), (0.31, 0.218), (0.26, 0.214),
                          (0.245, 0.188), (0.05, 0.245), (0.0, 0.252)], 0.006))
        p.append((INK, rect_pts(0.0, 0.125, 0.016, 0.252), 0.004))
        p.append((metal, rect_pts(0.3, 0.115, 0.5, 0.15), 0.005))
        barrel_end = 1.0 if kind != 7 else 0.82
        p.append((metal, rect_pts(0.48, 0.125, barrel_end, 0.142), 0.003))
        if kind == 0:
            p.append((metal_l, [(0.42, 0.15), (0.44, 0.15), (0.43, 0.2)], 0.006))
        if kind == 2:
            p.append((metal_l, rect_pts(0.3, 0.105, 0.34, 0.118), 0.004))
        if kind == 7:
            p.append((metal, rect_pts(0.78, 0.108, 1.0, 0.16), 0.008))
            p.append((metal_l, rect_pts(0.8, 0.114, 0.98, 0.122), 0.0))
        p.append((metal, [(0.34, 0.2), (0.38, 0.2), (0.37, 0.23), (0.33, 0.22)], 0.0))
        if scope:
            p += scope_parts(0.3, 0.52, 0.075, 0.022)
    elif kind == 1:
        p.append((wood, [(0.0, 0.13), (0.05, 0.12), (0.28, 0.15), (0.36, 0.15), (0.36, 0.2), (0.3, 0.22),
                         (0.24, 0.2), (0.03, 0.28), (0.0, 0.27)], 0.008))
        p.append((metal, rect_pts(0.34, 0.125, 0.45, 0.2), 0.006))
        p.append((metal, rect_pts(0.44, 0.118, 0.95, 0.145), 0.003))
        p.append((metal, rect_pts(0.44, 0.148, 0.95, 0.172), 0.003))
        p.append((wood_l, [(0.46, 0.17), (0.7, 0.17), (0.7, 0.195), (0.48, 0.2)], 0.006))
    elif kind == 3:
        # The compound bow, its riser level with the box.
        limb_top = arc_points(0.5, 0.52, 0.48, 0.42, 160, 20, 20)
        for i in range(len(limb_top) - 1):
            a, b = limb_top[i], limb_top[i + 1]
            p.append((metal, [(a[0], a[1] - 0.012), (b[0], b[1] - 0.012), (b[0], b[1] + 0.012),
                              (a[0], a[1] + 0.012)], 0.002))
        p.append((rgb("#3c3226"), [(0.4, 0.12), (0.6, 0.12), (0.56, 0.22), (0.44, 0.22)], 0.01))
        for x in (0.05, 0.95):
            p.append((metal_l, [(x + 0.03 * math.cos(t * 0.785), 0.38 + 0.03 * math.sin(t * 0.785))
                                for t in range(8)], 0.0))
        p.append((CREAM, rect_pts(0.05, 0.405, 0.95, 0.412), 0.0))
        p.append((wood_l, rect_pts(0.15, 0.17, 0.92, 0.18), 0.0))
        p.append((RUST, [(0.92, 0.16), (0.98, 0.175), (0.92, 0.19)], 0.0))
        p.append((DUSK, [(0.13, 0.155), (0.19, 0.17), (0.19, 0.18), (0.13, 0.195)], 0.0))
    elif kind == 4:
        p.append((wood, [(0.0, 0.13), (0.04, 0.12), (0.26, 0.15), (0.86, 0.15), (0.86, 0.175), (0.32, 0.185),
                         (0.26, 0.22), (0.2, 0.2), (0.03, 0.28), (0.0, 0.27)], 0.008))
        p.append((metal, rect_pts(0.26, 0.128, 1.0, 0.15), 0.002))
        p.append((metal_l, rect_pts(0.3, 0.178, 0.94, 0.186), 0.0))
        p.append((metal, [(0.27, 0.13), (0.28, 0.09), (0.31, 0.085), (0.3, 0.13)], 0.004))
        p.append((BRASS, rect_pts(0.22, 0.16, 0.3, 0.175), 0.003))
    elif kind == 5:
        p.append((wood_l, [(0.0, 0.12), (0.04, 0.12), (0.24, 0.145), (0.24, 0.19), (0.04, 0.26), (0.0, 0.26)], 0.008))
        p.append((metal, rect_pts(0.23, 0.12, 0.58, 0.18), 0.006))
        p.append((wood_l, rect_pts(0.56, 0.13, 0.74, 0.17), 0.008))
        p.append((metal, rect_pts(0.56, 0.11, 0.72, 0.125), 0.003))
        p.append((metal, rect_pts(0.72, 0.13, 1.0, 0.148), 0.003))
        p.append((metal, [(0.96, 0.13), (0.97, 0.1), (0.98, 0.13)], 0.004))
        p.append((metal, [(0.42, 0.17), (0.5, 0.17), (0.5, 0.24), (0.45, 0.33), (0.38, 0.3), (0.43, 0.22)], 0.006))
        p.append((metal, [(0.3, 0.17), (0.34, 0.17), (0.32, 0.26), (0.27, 0.25)], 0.006))
        if scope:
            p += scope_parts(0.32, 0.5, 0.08, 0.02)
    elif kind == 6:
        p.append((wood, [(0.0, 0.15), (0.05, 0.14), (0.3, 0.15), (0.9, 0.15), (0.9, 0.18), (0.36, 0.2),
                         (0.3, 0.24), (0.24, 0.21), (0.03, 0.27), (0.0, 0.26)], 0.008))
        p.append((metal, rect_pts(0.3, 0.135, 0.92, 0.15), 0.003))
        for sgn in (-1, 1):
            p.append((metal, [(0.86, 0.16), (0.9, 0.16), (0.94 - 0.02, 0.16 + sgn * 0.13),
                              (0.9 - 0.02, 0.16 + sgn * 0.135)], 0.006))
        p.append((CREAM, [(0.6, 0.155), (0.9, 0.03), (0.9, 0.036), (0.61, 0.16), (0.9, 0.284), (0.9, 0.29)], 0.0))
        p.append((wood_l, rect_pts(0.45, 0.128, 0.9, 0.134), 0.0))
        if scope:
            p += scope_parts(0.36, 0.54, 0.095, 0.02)
    elif kind == 8:
        # The .50 pistol, short: it fills the box's left part.
        p.append((metal, [(0.3, 0.05), (0.78, 0.05), (0.78, 0.12), (0.3, 0.12)], 0.008))
        p.append((metal_l, rect_pts(0.34, 0.06, 0.74, 0.075), 0.0))
        p.append((metal, rect_pts(0.34, 0.12, 0.62, 0.15), 0.004))
        p.append((wood, [(0.32, 0.13), (0.43, 0.13), (0.4, 0.34), (0.28, 0.34)], 0.012))
        p.append((metal, [(0.44, 0.15), (0.52, 0.15), (0.5, 0.19), (0.45, 0.2)], 0.004))
        if scope:
            p += scope_parts(0.38, 0.66, 0.015, 0.02)
    elif kind == 9:
        p.append((wood_l, rect_pts(0.0, 0.14, 1.0, 0.158), 0.006))
        p.append((BRASS, rect_pts(0.0, 0.13, 0.06, 0.168), 0.006))
        for k in range(4):
            x = 0.2 + k * 0.2
            p.append((BARK, rect_pts(x, 0.136, x + 0.02, 0.162), 0.0))
        p.append((CREAM, [(0.58, 0.23), (0.78, 0.23), (0.78, 0.236), (0.58, 0.236)], 0.0))
        p.append((RUST, [(0.54, 0.22), (0.6, 0.222), (0.6, 0.244), (0.54, 0.246)], 0.006))
    return p


def draw_weapon_shapes(c, kind, x, y, length, angle=0.0, scope=False, outline=1.2):
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    parts = []
    for colour, pts, grow in weapon_parts(kind, scope):
        pts = [(x + (px * ca - py * sa) * length, y + (px * sa + py * ca) * length) for px, py in pts]
        parts.append((colour, offset(polygon(pts), grow * length)))
    every = union(*[s for _, s in parts])
    soft_shadow(c, every, 1.5, 2.0, 3.0, 0.45)
    c.paint(offset(every, outline), INK)
    for colour, s in parts:
        c.paint(s, bevel_fill(s, colour, 2.0, 0.35))


def draw_weapon(kind, w, h, scope=False):
    c = Canvas(w, h)
    length = w - 8.0
    # Fit the height: the box is about 0.3 of the length.
    length = min(length, (h - 4.0) / 0.3)
    if kind == 3:
        length = min(w - 8.0, (h - 4.0) / 0.44)
    x = (w - length) / 2.0
    y = (h - length * (0.44 if kind == 3 else 0.3)) / 2.0 - length * (0.0 if kind == 3 else 0.02)
    if kind == 8:
        x -= length * 0.2
        y -= length * 0.02
    draw_weapon_shapes(c, kind, x, y, length, 0.0, scope)
    return c


def draw_weapon_pick(kind, w=136, h=48):
    """A weapon on a plate like the other pictures of the set-up carousels."""
    c = Canvas(w, h)
    plate = rrect(0.5, 0.5, w - 0.5, h - 0.5, 8)
    c.paint(plate, INK)
    inner = rrect(2.5, 2.5, w - 2.5, h - 2.5, 6)
    c.paint(offset(inner, 1.2), BRASS)
    c.paint(inner, vgrad(2, h - 2, [(0.0, rgb("#2a4a36")), (1.0, FOREST_K)]))
    glow(c, w / 2.0, h / 2.0, w * 0.45, rgb("#f6c070"), 0.18)
    c.blit(draw_weapon(kind, w - 10, h - 6), 5, 3)
    return c


def draw_weapon_card(kind, w=280, h=96):
    """A weapon large on a plate, for the pop-up that announces it."""
    c = Canvas(w, h)
    plate = rrect(2, 2, w - 2, h - 2, 12)
    c.paint(offset(plate, 1.2), INK)
    c.paint(plate, vgrad(2, h - 2, [(0.0, rgb("#2a4a36")), (1.0, FOREST_K)]))
    c.paint(subtract(offset(plate, -3), offset(plate, -4.2)), alpha(BRASS, 0.8))
    glow(c, w / 2.0, h / 2.0, w * 0.45, rgb("#f6c070"), 0.2)
    if kind is None:
        # Several new weapons share this picture: a crossed pair.
        for angle, k in ((-14, 0), (14, 5)):
            length = w * 0.62
            a = math.radians(angle)
            cx, cy = w / 2.0, h / 2.0
            x = cx - (math.cos(a) * 0.5 - math.sin(a) * 0.15) * length
            y = cy - (math.sin(a) * 0.5 + math.cos(a) * 0.15) * length
            draw_weapon_shapes(c, k, x, y, length, angle)
    else:
        inner = draw_weapon(kind, w - 24, h - 16)
        c.blit(inner, 12, 8)
    return c


# --- Bullets ---------------------------------------------------------------------------------------

def draw_bullet(kind, on, w=10, h=24):
    c = Canvas(w, h)
    cx = w / 2.0
    parts = []
    if kind in ("rifle", "silent", "pistol"):
        tip = RUST if kind == "rifle" else (STEEL_D if kind == "silent" else rgb("#b87333"))
        top = 2 if kind != "pistol" else 9
        neck = top + (6 if kind != "pistol" else 4)
        parts.append((tip, union(polygon([(cx, top), (cx + 2.6, neck), (cx - 2.6, neck)]),
                                 rrect(cx - 2.6, neck - 1, cx + 2.6, neck + 1))))
        parts.append((BRASS, rrect(cx - 3.6, neck + 1, cx + 3.6, h - 2, 1)))
        parts.append((BRASS_D, rrect(cx - 4, h - 4, cx + 4, h - 1.5, 0.8)))
    elif kind == "shell":
        parts.append((rgb("#b0281c"), rrect(cx - 4, 2, cx + 4, h - 6, 1.5)))
        parts.append((BRASS, rrect(cx - 4.4, h - 7, cx + 4.4, h - 1.5, 1)))
    elif kind in ("arrow", "bolt", "dart"):
        length = {"arrow": h - 2, "bolt": h - 8, "dart": h - 10}[kind]
        top = (h - length) / 2.0
        parts.append((WOOD_L if kind != "bolt" else STEEL, rrect(cx - 0.9, top + 4, cx + 0.9, top + length)))
        parts.append((STEEL_L, polygon([(cx, top), (cx + 2.6, top + 5), (cx - 2.6, top + 5)])))
        fl = DUSK if kind == "arrow" else (CREAM if kind == "dart" else RUST)
        parts.append((fl, polygon([(cx - 0.8, top + length - 6), (cx - 3.6, top + length), (cx - 0.8,
                                                                                           top + length - 1)])))
        parts.append((fl, polygon([(cx + 0.8, top + length - 6), (cx + 3.6, top + length), (cx + 0.8,
                                                                                           top + length - 1)])))
    elif kind == "ball":
        parts.append((rgb("#d8c8a0"), rrect(cx - 4, 9, cx + 4, h - 2, 1.5)))
        parts.append((STEEL, circle(cx, 7, 4)))
    every = union(*[s for _, s in parts])
    if on:
        c.paint(offset(every, 1.0), INK)
        for colour, s in parts:
            c.paint(s, bevel_fill(s, colour, 1.6, 0.5))
    else:
        c.paint(offset(every, 1.0), alpha(INK, 0.7))
        c.paint(every, rgb("#2c3430", 0.75))
        c.paint(subtract(every, offset(every, -0.9)), alpha(SAGE, 0.4))
    return c


# --- Round icons and medals ---------------------------------------------------------------------------

def gear_shape(cx, cy, r, teeth=8):
    pts = []
    for i in range(teeth * 4):
        t = math.radians(i * 360.0 / (teeth * 4) + 360.0 / (teeth * 8))
        rr = r if (i % 4) in (0, 1) else r * 0.76
        pts.append((cx + rr * math.cos(t), cy + rr * math.sin(t)))
    return subtract(offset(polygon(pts), 0.6), circle(cx, cy, r * 0.32))


def question_shape(cx, cy, s):
    hook = arc_points(cx, cy - s * 0.22, s * 0.26, s * 0.24, 160, -60, 14)
    hook = hook + [(cx + s * 0.02, cy + s * 0.08), (cx, cy + s * 0.2)]
    return union(stroke(hook, s * 0.14), circle(cx, cy + s * 0.42, s * 0.09))


def icon_disc(size, base, lit_up):
    c = Canvas(size, size)
    cx = cy = size / 2.0
    r = size / 2.0 - 2
    disc = circle(cx, cy, r)
    c.paint(offset(disc, 1.2), INK)
    c.paint(disc, rgrad(cx - r * 0.4, cy - r * 0.5, r * 1.7, [(0.0, shade(base, 0.25 if lit_up else 0.05)),
                                                              (1.0, shade(base, -0.5))]))
    c.paint(ring(cx, cy, r - 1.1, 1.2), BRASS_L if lit_up else BRASS)
    return c


def draw_menu_icon(kind, lit_up, size=39):
    c = icon_disc(size, DUSK if lit_up else FOREST_M, lit_up)
    cx = cy = size / 2.0
    glyph = gear_shape(cx, cy, size * 0.3) if kind == "gear" else question_shape(cx, cy - 1, size * 0.55)
    c.paint(offset(glyph, 1.0), alpha(INK, 0.7))
    c.paint(glyph, CREAM)
    return c


def draw_icon_strip():
    w, h = 131, 51
    c = Canvas(w, h)
    plate = rrect(24, 0, w + 20, h + 20, 14)
    c.paint(plate, PANEL)
    c.paint(subtract(offset(plate, 0), offset(plate, -1.6)), BRASS)
    c.paint(subtract(offset(plate, 1.2), plate), INK)
    for x0, kind in ((36, "gear"), (75, "help")):
        c.blit(draw_menu_icon(kind, False), x0, 0)
    return c


def draw_emblem(size=64):
    # The game's small mark: antlers over a pine in a roundel.
    c = Canvas(size, size)
    cx = cy = size / 2.0
    r = size / 2.0 - 2
    disc = circle(cx, cy, r)
    c.paint(offset(disc, 1.2), INK)
    c.paint(disc, lgrad(0, 2, 0, size - 2, [(0.0, BRASS_L), (1.0, BRASS_D)]))
    inner = circle(cx, cy, r - 4)
    c.paint(inner, rgrad(cx, cy - 6, r, [(0.0, FOREST_M), (1.0, FOREST_K)]))
    c.paint(pine_shape(cx, cy + r * 0.62, r * 1.05, r * 0.7, tiers=3), CREAM)
    c.paint(antlers_shape(cx, cy - r * 0.02, r * 0.55, 2.2), BRASS_L)
    return c


def leaf_shape(cx, cy, length, width, angle):
    """A pointed leaf centred at (cx, cy), its long axis at `angle` (radians,
    counter-clockwise on the screen): the overlap of two circles."""
    big = (width / 2.0 + length * length / (2.0 * width)) / 2.0
    d = (length * length / (2.0 * width) - width / 2.0) / 2.0
    nx, ny = -math.sin(angle), -math.cos(angle)
    return intersect(circle(cx + nx * d, cy + ny * d, big), circle(cx - nx * d, cy - ny * d, big))


def medal(size, rim, disc_colour, emblem, laurel=False):
    c = Canvas(size, size)
    cx = size / 2.0
    cy = size / 2.0 - 4
    r = size * 0.4
    # Ribbon tails behind the medal.
    for side in (-1, 1):
        tail = polygon([(cx + side * r * 0.15, cy + r * 0.5), (cx + side * r * 0.72, cy + r * 0.4),
                        (cx + side * r * 0.78, size - 2), (cx + side * r * 0.46, size - 8),
                        (cx + side * r * 0.2, size - 3)])
        c.paint(offset(tail, 1.0), INK)
        c.paint(tail, vgrad(cy, size, [(0.0, RUST), (1.0, RUST_D)]))
    edge = []
    for i in range(48):
        t = math.radians(i * 7.5)
        rr = r * (1.0 if i % 2 == 0 else 0.95)
        edge.append((cx + rr * math.cos(t), cy + rr * math.sin(t)))
    outer = offset(polygon(edge), 0.5)
    soft_shadow(c, outer, 1.5, 2.0, 3.0, 0.5)
    c.paint(offset(outer, 1.2), INK)
    c.paint(outer, lgrad(cx - r, cy - r, cx + r, cy + r, [(0.0, shade(rim, 0.45)), (0.5, rim),
                                                          (1.0, shade(rim, -0.45))]))
    inner = circle(cx, cy, r * 0.78)
    c.paint(offset(inner, 1.0), alpha(INK, 0.8))
    c.paint(inner, rgrad(cx - r * 0.3, cy - r * 0.35, r * 1.3, [(0.0, shade(disc_colour, 0.25)),
                                                                (1.0, shade(disc_colour, -0.5))]))
    if laurel:
        # Laurel sprigs up both sides from the bottom, each leaf along the ring.
        for side in (-1, 1):
            for k in range(6):
                t = math.radians(252 - k * 21) if side < 0 else math.radians(288 + k * 21)
                lx = cx + r * 0.66 * math.cos(t)
                ly = cy - r * 0.66 * math.sin(t)
                along = t + side * math.radians(105)
                leaf = leaf_shape(lx, ly, r * 0.24, r * 0.1, along)
                c.paint(offset(leaf, 0.6), alpha(INK, 0.6))
                c.paint(leaf, BRASS_L)
        emblem(c, cx, cy, r * 0.5)
        return c
    emblem(c, cx, cy, r * 0.62)
    return c


def em_target(c, cx, cy, s):
    for k, col in ((1.0, CREAM), (0.72, RUST), (0.46, CREAM), (0.22, RUST)):
        c.paint(circle(cx, cy, s * k), col)
    c.paint(offset(stroke([(cx + s * 0.15, cy - s * 0.15), (cx + s * 0.9, cy - s * 0.9)], s * 0.08), 0.6), INK)
    c.paint(stroke([(cx + s * 0.15, cy - s * 0.15), (cx + s * 0.9, cy - s * 0.9)], s * 0.08), BRASS_L)


def em_reticle(c, cx, cy, s):
    reticle(c, cx, cy, s * 0.62, CREAM, s * 0.1)
    c.paint(polygon(star_points(cx, cy, s * 0.28, s * 0.12)), DUSK_L)


def em_trail(c, cx, cy, s):
    # A leaf along the diagonal, unmarked, and a tick over it.
    d = s * 0.62
    k = d / math.sqrt(2.0)
    leaf = intersect(circle(cx + k, cy + k, s), circle(cx - k, cy - k, s))
    c.paint(offset(leaf, 0.8), INK)
    c.paint(leaf, lgrad(cx - s, cy + s, cx + s, cy - s, [(0.0, MOSS), (1.0, SAGE)]))
    c.paint(stroke([(cx - s * 0.55, cy + s * 0.55), (cx + s * 0.55, cy - s * 0.55)], s * 0.07), FOREST_D)
    tick = stroke([(cx - s * 0.15, cy + s * 0.25), (cx + s * 0.15, cy + s * 0.55), (cx + s * 0.8, cy - s * 0.15)],
                  s * 0.16)
    c.paint(offset(tick, 1.0), INK)
    c.paint(tick, CREAM)


def em_big_three(c, cx, cy, s):
    # A deer's antlers, a moose's palm and a bear's paw.
    c.paint(offset(antlers_shape(cx - s * 0.42, cy + s * 0.05, s * 0.62, s * 0.11), 0.8), INK)
    c.paint(antlers_shape(cx - s * 0.42, cy + s * 0.05, s * 0.62, s * 0.11), CREAM)
    palm = offset(polygon([(cx + s * 0.12, cy + s * 0.02), (cx + s * 0.16, cy - s * 0.62), (cx + s * 0.3, cy - s * 0.42),
                           (cx + s * 0.42, cy - s * 0.7), (cx + s * 0.54, cy - s * 0.46), (cx + s * 0.68, cy - s * 0.62),
                           (cx + s * 0.7, cy - s * 0.12), (cx + s * 0.4, cy + s * 0.02)]), s * 0.04)
    c.paint(offset(palm, 0.8), INK)
    c.paint(palm, CREAM)
    paw = paw_shape(cx, cy + s * 0.55, s * 0.55)
    c.paint(offset(paw, 0.8), INK)
    c.paint(paw, CREAM)


def em_weight(c, cx, cy, s):
    body = union(circle(cx, cy + s * 0.15, s * 0.62), ring(cx, cy - s * 0.45, s * 0.3, s * 0.16))
    c.paint(offset(body, 1.0), INK)
    c.paint(body, lgrad(cx - s, cy - s, cx + s, cy + s, [(0.0, STEEL_L), (1.0, STEEL_D)]))
    c.paint(antlers_shape(cx, cy + s * 0.42, s * 0.36, s * 0.08), BRASS_L)


def em_sunrise(c, cx, cy, s):
    c.paint(intersect(circle(cx, cy + s * 0.3, s * 0.55), rrect(cx - s, cy - s, cx + s, cy + s * 0.3)),
            DUSK_L)
    for k in range(7):
        t = math.radians(15 + k * 25)
        c.paint(stroke([(cx + s * 0.7 * math.cos(t), cy + s * 0.3 - s * 0.7 * math.sin(t)),
                        (cx + s * 0.95 * math.cos(t), cy + s * 0.3 - s * 0.95 * math.sin(t))], s * 0.09), BRASS_L)
    c.paint(stroke([(cx - s * 0.95, cy + s * 0.35), (cx + s * 0.95, cy + s * 0.35)], s * 0.08), CREAM)
    c.paint(stroke([(cx - s * 0.5, cy + s * 0.6), (cx + s * 0.5, cy + s * 0.6)], s * 0.06), alpha(CREAM, 0.6))


def em_eye(c, cx, cy, s):
    eye = intersect(circle(cx, cy + s * 0.55, s * 0.95), circle(cx, cy - s * 0.55, s * 0.95))
    c.paint(offset(eye, 1.0), INK)
    c.paint(eye, CREAM)
    c.paint(circle(cx, cy, s * 0.34), RUST)
    reticle(c, cx, cy, s * 0.2, CREAM, s * 0.07)


def binocular_shape(cx, cy, s):
    parts = []
    for side in (-1, 1):
        x = cx + side * s * 0.38
        parts.append(rrect(x - s * 0.26, cy - s * 0.3, x + s * 0.26, cy + s * 0.55, s * 0.12))
        parts.append(rrect(x - s * 0.18, cy - s * 0.62, x + s * 0.18, cy - s * 0.25, s * 0.06))
    parts.append(rrect(cx - s * 0.2, cy - s * 0.2, cx + s * 0.2, cy + s * 0.1))
    return union(*parts)


def em_binoculars(c, cx, cy, s):
    b = binocular_shape(cx, cy, s)
    c.paint(offset(b, 1.0), INK)
    c.paint(b, lgrad(cx - s, cy - s, cx + s, cy + s, [(0.0, STEEL_L), (1.0, STEEL_D)]))
    for side in (-1, 1):
        c.paint(circle(cx + side * s * 0.38, cy + s * 0.35, s * 0.14), rgb("#6fa8d6"))


def em_master(c, cx, cy, s):
    star = offset(polygon(star_points(cx, cy + s * 0.05, s * 0.9, s * 0.38)), 0.8)
    c.paint(offset(star, 1.2), INK)
    c.paint(star, lgrad(cx, cy - s, cx, cy + s, [(0.0, BRASS_L), (1.0, DUSK)]))
    c.paint(antlers_shape(cx, cy + s * 0.2, s * 0.34, s * 0.08), RUST_D)


def em_wheat(c, cx, cy, s):
    for angle in (-18, 0, 18):
        a = math.radians(angle)
        top = (cx + math.sin(a) * s * 0.9, cy - math.cos(a) * s * 0.8)
        bottom = (cx - math.sin(a) * s * 0.2, cy + s * 0.9)
        c.paint(stroke([bottom, top], s * 0.06), BRASS_L)
        for k in range(5):
            t = 0.3 + k * 0.14
            px = bottom[0] + (top[0] - bottom[0]) * t
            py = bottom[1] + (top[1] - bottom[1]) * t
            for side in (-1, 1):
                c.paint(ellipse(px + side * s * 0.08, py, s * 0.07, s * 0.12), BRASS_L)


def em_pine(c, cx, cy, s):
    c.paint(offset(pine_shape(cx, cy + s * 0.9, s * 1.8, s * 1.2, tiers=4), 1.0), INK)
    c.paint(pine_shape(cx, cy + s * 0.9, s * 1.8, s * 1.2, tiers=4), SAGE)


def em_birch(c, cx, cy, s):
    for dx, h in ((-0.35, 1.7), (0.3, 1.5)):
        x = cx + dx * s
        trunk = rrect(x - s * 0.13, cy + s * 0.85 - s * h, x + s * 0.13, cy + s * 0.85, s * 0.05)
        c.paint(offset(trunk, 1.0), INK)
        c.paint(trunk, CREAM)
        for k in range(4):
            y = cy + s * 0.85 - s * h * (0.2 + k * 0.2)
            c.paint(rrect(x - s * 0.13, y, x + s * (0.0 if k % 2 else 0.13), y + s * 0.07), INK)


def em_cactus(c, cx, cy, s):
    cactus = union(stroke([(cx, cy + s * 0.9), (cx, cy - s * 0.8)], s * 0.34),
                   stroke([(cx, cy + s * 0.05), (cx - s * 0.5, cy - s * 0.05), (cx - s * 0.5, cy - s * 0.5)],
                          s * 0.22),
                   stroke([(cx, cy + s * 0.25), (cx + s * 0.48, cy + s * 0.15), (cx + s * 0.48, cy - s * 0.3)],
                          s * 0.22))
    c.paint(offset(cactus, 1.0), INK)
    c.paint(cactus, lgrad(cx - s, 0, cx + s, 0, [(0.0, SAGE), (1.0, MOSS)]))


ACHIEVEMENTS = [
    (312, "bullseye", em_target, FOREST, False), (315, "marksman", em_reticle, FOREST, False),
    (314, "no_blood_trail", em_trail, FOREST, False), (317, "big_three", em_big_three, BARK, False),
    (316, "heavyweights", em_weight, BARK, False), (319, "early_bird", em_sunrise, rgb("#3a3a66"), False),
    (318, "deadeye", em_eye, FOREST, False), (310, "sharp_eyes", em_binoculars, FOREST, False),
    (309, "master_hunter", em_master, RUST_D, True), (1146, "legend_midwest", em_wheat, RUST_D, True),
    (475, "legend_north", em_pine, RUST_D, True), (1195, "legend_steppe", em_birch, RUST_D, True),
    (1360, "legend_desert", em_cactus, RUST_D, True),
]


def draw_achievement(index):
    ident, name, emblem, disc_colour, laurel = ACHIEVEMENTS[index]
    return medal(96, BRASS, disc_colour, emblem, laurel)


def draw_list_mark(awarded):
    if awarded:
        return medal(32, BRASS, FOREST, lambda c, cx, cy, s: c.paint(
            offset(polygon(star_points(cx, cy + s * 0.05, s * 0.85, s * 0.36)), 0.4), BRASS_L))
    c = medal(32, rgb("#6a6e6a"), rgb("#2a302c"), lambda c, cx, cy, s: None)
    for k in range(0, len(c.p), 4):
        c.p[k + 3] *= 0.75
        c.p[k] *= 0.75
        c.p[k + 1] *= 0.75
        c.p[k + 2] *= 0.75
    return c


# --- Equipment ----------------------------------------------------------------------------------------

def card(size, paint_item, corner=14):
    c = Canvas(size, size)
    plate = rrect(3, 3, size - 3, size - 3, corner)
    soft_shadow(c, plate, 1.5, 2.5, 4.0, 0.5)
    c.paint(offset(plate, 1.2), INK)
    c.paint(plate, vgrad(3, size - 3, [(0.0, rgb("#2e5038")), (1.0, FOREST_K)]))
    c.paint(subtract(offset(plate, -3), offset(plate, -4.2)), alpha(BRASS, 0.85))
    glow(c, size / 2.0, size / 2.0, size * 0.45, rgb("#f6c070"), 0.18)
    paint_item(c, size / 2.0, size / 2.0, size * 0.32)
    return c


def eq_scent(c, cx, cy, s):
    bottle = union(rrect(cx - s * 0.45, cy - s * 0.35, cx + s * 0.25, cy + s * 1.0, s * 0.14),
                   rrect(cx - s * 0.25, cy - s * 0.62, cx + s * 0.05, cy - s * 0.3),
                   rrect(cx - s * 0.3, cy - s * 0.85, cx + s * 0.3, cy - s * 0.6, s * 0.05))
    c.paint(offset(bottle, 1.2), INK)
    c.paint(bottle, bevel_fill(bottle, MOSS, 3, 0.4))
    leaf = offset(polygon([(cx - s * 0.1, cy + s * 0.75), (cx - s * 0.3, cy + s * 0.3), (cx - s * 0.1, cy - s * 0.05),
                           (cx + s * 0.1, cy + s * 0.3)]), s * 0.04)
    c.paint(leaf, CREAM)
    for k in range(6):
        c.paint(circle(cx + s * (0.5 + 0.12 * k), cy - s * (0.75 - 0.12 * ((k * 5) % 4)), s * (0.08 - k * 0.008)),
                alpha(CREAM, 0.8 - k * 0.1))


def scope_icon(c, cx, cy, s, colour=None):
    tube = union(rrect(cx - s * 0.9, cy - s * 0.18, cx + s * 0.9, cy + s * 0.18, s * 0.05),
                 polygon([(cx - s * 1.2, cy - s * 0.32), (cx - s * 0.85, cy - s * 0.18), (cx - s * 0.85, cy + s * 0.18),
                          (cx - s * 1.2, cy + s * 0.32)]),
                 polygon([(cx + s * 1.25, cy - s * 0.38), (cx + s * 0.85, cy - s * 0.18),
                          (cx + s * 0.85, cy + s * 0.18), (cx + s * 1.25, cy + s * 0.38)]),
                 rrect(cx - s * 0.15, cy - s * 0.42, cx + s * 0.15, cy - s * 0.1, s * 0.04),
                 rrect(cx - s * 0.5, cy + s * 0.1, cx - s * 0.3, cy + s * 0.4),
                 rrect(cx + s * 0.3, cy + s * 0.1, cx + s * 0.5, cy + s * 0.4))
    c.paint(offset(tube, 1.2), INK)
    c.paint(tube, colour if colour else lgrad(cx, cy - s * 0.4, cx, cy + s * 0.4, [(0.0, STEEL_L), (0.5, STEEL),
                                                                                   (1.0, STEEL_D)]))
    if not colour:
        c.paint(ellipse(cx + s * 1.2, cy, s * 0.05, s * 0.3), rgb("#6fa8d6"))


def eq_scope(c, cx, cy, s):
    scope_icon(c, cx, cy, s * 0.78)


def eq_binoculars(c, cx, cy, s):
    em_binoculars(c, cx, cy + s * 0.1, s * 0.95)


def eq_call(c, cx, cy, s):
    tube = union(stroke(arc_points(cx + s * 0.2, cy - s * 0.9, s * 1.0, s * 1.3, 200, 265, 12), s * 0.2),
                 polygon([(cx + s * 0.05, cy + s * 0.3), (cx + s * 0.7, cy + s * 0.15), (cx + s * 0.75, cy + s * 0.75),
                          (cx + s * 0.1, cy + s * 0.55)]))
    c.paint(offset(tube, 1.2), INK)
    c.paint(tube, bevel_fill(tube, WOOD_L, 3, 0.4))
    c.paint(rrect(cx - s * 0.95, cy - s * 0.65, cx - s * 0.7, cy - s * 0.3, s * 0.04), BRASS)
    for k in range(3):
        r = s * (0.35 + 0.2 * k)
        c.paint(stroke(arc_points(cx + s * 0.85, cy + s * 0.45, r, r, -40, 40, 8), s * 0.07),
                alpha(CREAM, 0.9 - 0.25 * k))


def eq_tripod(c, cx, cy, s):
    legs = union(stroke([(cx, cy - s * 0.35), (cx - s * 0.8, cy + s * 1.0)], s * 0.12),
                 stroke([(cx, cy - s * 0.35), (cx + s * 0.8, cy + s * 1.0)], s * 0.12),
                 stroke([(cx, cy - s * 0.35), (cx + s * 0.1, cy + s * 1.0)], s * 0.12),
                 rrect(cx - s * 0.2, cy - s * 0.55, cx + s * 0.2, cy - s * 0.25, s * 0.05),
                 stroke([(cx - s * 0.5, cy - s * 0.75), (cx + s * 0.5, cy - s * 0.75)], s * 0.18),
                 stroke([(cx, cy - s * 0.75), (cx, cy - s * 0.5)], s * 0.14),
                 stroke([(cx + s * 0.2, cy - s * 0.4), (cx + s * 0.75, cy - s * 0.25)], s * 0.08))
    c.paint(offset(legs, 1.2), INK)
    c.paint(legs, lgrad(cx - s, cy - s, cx + s, cy + s, [(0.0, STEEL_L), (1.0, STEEL_D)]))


EQUIPMENT = [(1318, "scent_blocker", eq_scent), (459, "rifle_scope", eq_scope), (424, "binoculars", eq_binoculars),
             (794, "deer_call", eq_call), (1169, "tripod", eq_tripod)]


# --- The hunt's controls ----------------------------------------------------------------------------

def round_button(size, base, lit_up=True):
    c = Canvas(size, size)
    cx = cy = size / 2.0
    r = size / 2.0 - 3
    disc = circle(cx, cy, r)
    soft_shadow(c, disc, 1.5, 2.0, 4.0, 0.5)
    c.paint(offset(disc, 1.5), INK)
    c.paint(disc, lgrad(0, 2, 0, size - 2, [(0.0, shade(BRASS_L, 0.0 if lit_up else -0.5)),
                                             (1.0, shade(BRASS_D, 0.0 if lit_up else -0.5))]))
    face = circle(cx, cy, r - 4)
    c.paint(face, rgrad(cx - r * 0.3, cy - r * 0.4, r * 1.5, [(0.0, shade(base, 0.3)), (1.0, shade(base, -0.5))]))
    c.paint(intersect(face, ellipse(cx, cy - r * 0.45, r * 0.7, r * 0.4)), alpha(CREAM, 0.12))
    return c


def draw_fire(ready):
    c = round_button(64, RUST if ready else rgb("#4a4a4a"), ready)
    if ready:
        reticle(c, 32, 32, 11, CREAM, 2.2)
    else:
        pts = arc_points(32, 32, 12, 12, 120, -160, 20)
        c.paint(offset(stroke(pts, 3.0), 1.0), alpha(INK, 0.6))
        c.paint(stroke(pts, 3.0), rgb("#c8c8c0"))
        end = pts[-1]
        c.paint(polygon([(end[0] - 6, end[1] - 1), (end[0] + 3, end[1] - 6), (end[0] + 3, end[1] + 5)]),
                rgb("#c8c8c0"))
    return c


def draw_scope_toggle(on):
    """A ring drawn over the weapon picture where its scope sits: light enough
    that the weapon shows through it."""
    w, h = 56, 48
    c = Canvas(w, h)
    cx, cy, r = w / 2.0, h / 2.0, 20.0
    disc = circle(cx, cy, r)
    c.paint(disc, rgb("#3a1a08", 0.45) if on else rgb("#0f2619", 0.4))
    c.paint(offset(ring(cx, cy, r, 3.0), 1.0), alpha(INK, 0.8))
    c.paint(ring(cx, cy, r, 3.0), lgrad(0, cy - r, 0, cy + r, [(0.0, DUSK_L if on else BRASS_L),
                                                               (1.0, RUST if on else BRASS_D)]))
    reticle(c, cx, cy, 7, DUSK_L if on else CREAM, 1.8)
    return c


def draw_steady(full):
    w, h = 80, 14
    c = Canvas(w, h)
    bar = rrect(1, 1, w - 1, h - 1, 6)
    c.paint(bar, INK)
    inner = rrect(2.5, 2.5, w - 2.5, h - 2.5, 4.5)
    if full:
        c.paint(inner, hgrad(2, w - 2, [(0.0, MOSS), (1.0, rgb("#d8d060"))]))
        c.paint(intersect(inner, rrect(0, 2.5, w, 5.5)), alpha(CREAM, 0.35))
    else:
        c.paint(inner, rgb("#1e2622"))
    return c


def bubble(w, h):
    c = Canvas(w, h)
    b = rrect(1.5, 1.5, w - 1.5, h - 1.5, 10)
    c.paint(offset(b, 1.0), alpha(INK, 0.8))
    c.paint(b, rgb("#0f2619", 0.78))
    c.paint(subtract(b, offset(b, -1.4)), alpha(BRASS_L, 0.8))
    return c


def finger_shape(x, y, s):
    """A pointing hand, the fingertip at (x, y)."""
    return union(stroke([(x, y), (x, y + s * 0.7)], s * 0.26),
                 rrect(x - s * 0.18, y + s * 0.45, x + s * 0.55, y + s * 1.2, s * 0.16),
                 stroke([(x + s * 0.18, y + s * 0.5), (x + s * 0.2, y + s * 0.62)], s * 0.22),
                 stroke([(x + s * 0.38, y + s * 0.55), (x + s * 0.4, y + s * 0.66)], s * 0.2))


def paint_icon(c, shape, colour=CREAM):
    c.paint(offset(shape, 1.0), alpha(INK, 0.8))
    c.paint(shape, colour)


def arrow_shape(x0, y0, x1, y1, width=3.0, head=7.0):
    dx, dy = x1 - x0, y1 - y0
    n = math.sqrt(dx * dx + dy * dy)
    ux, uy = dx / n, dy / n
    bx, by = x1 - ux * head, y1 - uy * head
    return union(stroke([(x0, y0), (bx, by)], width),
                 polygon([(x1, y1), (bx - uy * head * 0.6, by + ux * head * 0.6),
                          (bx + uy * head * 0.6, by - ux * head * 0.6)]))


def draw_hint(kind):
    if kind == "tap_anywhere":
        c = bubble(72, 72)
        reticle(c, 30, 30, 11, DUSK_L, 2.0)
        for k in range(2):
            c.paint(ring(30, 30, 17 + k * 6, 1.4), alpha(CREAM, 0.6 - 0.25 * k))
        paint_icon(c, finger_shape(36, 36, 22))
        return c
    c = bubble(84, 44)
    if kind == "drag":
        reticle(c, 42, 22, 7, DUSK_L, 1.6)
        paint_icon(c, arrow_shape(28, 22, 8, 22, 2.6, 7))
        paint_icon(c, arrow_shape(56, 22, 76, 22, 2.6, 7))
        paint_icon(c, finger_shape(48, 26, 14))
    elif kind == "ammo":
        paint_icon(c, arrow_shape(16, 34, 16, 8, 2.6, 7))
        for k in range(3):
            b = draw_bullet("rifle", True)
            c.blit(b, 32 + k * 14, 10)
    elif kind == "fire":
        paint_icon(c, finger_shape(16, 8, 16))
        paint_icon(c, arrow_shape(40, 14, 74, 36, 2.6, 8))
    elif kind == "steady":
        c.paint(stroke([(8 + k * 2, 22 + 5 * math.sin(k * 0.9)) for k in range(12)], 2.2), alpha(CREAM, 0.7))
        paint_icon(c, arrow_shape(34, 22, 46, 22, 2.4, 6))
        c.paint(stroke([(50, 22), (76, 22)], 2.4), DUSK_L)
        reticle(c, 64, 22, 5, DUSK_L, 1.4)
    elif kind in ("scope_on", "scope_off"):
        paint_icon(c, arrow_shape(30, 12, 8, 36, 2.6, 8))
        if kind == "scope_on":
            scope_icon(c, 58, 22, 13)
        else:
            reticle(c, 58, 22, 9, CREAM, 1.8)
            paint_icon(c, union(stroke([(46, 10), (70, 34)], 2.6), stroke([(70, 10), (46, 34)], 2.6)), RUST)
    elif kind in ("zoom_in", "zoom_out"):
        right = kind == "zoom_in"
        gx = 32 if right else 52
        lens = union(ring(gx, 19, 9, 3.0), stroke([(gx + 6.5, 25.5), (gx + 13, 32)], 4.0))
        paint_icon(c, lens)
        sign = stroke([(gx - 4.5, 19), (gx + 4.5, 19)], 2.4)
        if right:
            sign = union(sign, stroke([(gx, 14.5), (gx, 23.5)], 2.4))
        paint_icon(c, sign, DUSK_L)
        if right:
            paint_icon(c, arrow_shape(52, 22, 78, 22, 2.6, 7))
        else:
            paint_icon(c, arrow_shape(32, 22, 6, 22, 2.6, 7))
    return c


# --- The equipment list, the trophy wall, the hunter profile, the weapon list -----------------------

def small_lock(c, cx, top, w):
    """A padlock w px wide with its shackle's top at (cx, top)."""
    h = w * 0.78
    body_top = top + w * 0.48
    body = rrect(cx - w / 2.0, body_top, cx + w / 2.0, body_top + h, w * 0.14)
    r = w * 0.3
    shackle = stroke(arc_points(cx, top + r + w * 0.06, r, r, 0, 180, 12) + [(cx - r, body_top + 1)], w * 0.16)
    shackle = union(shackle, stroke([(cx + r, top + r + w * 0.06), (cx + r, body_top + 1)], w * 0.16))
    both = union(body, shackle)
    soft_shadow(c, both, 1.0, 1.5, 2.5, 0.7)
    c.paint(offset(shackle, 1.0), INK)
    c.paint(shackle, lgrad(0, top, 0, body_top, [(0.0, STEEL_L), (1.0, STEEL)]))
    c.paint(offset(body, 1.0), INK)
    c.paint(body, bevel_fill(body, BRASS, 2.0, 0.5, -0.1))
    hole = union(circle(cx, body_top + h * 0.4, w * 0.1),
                 polygon([(cx - w * 0.06, body_top + h * 0.42), (cx + w * 0.06, body_top + h * 0.42),
                          (cx + w * 0.09, body_top + h * 0.75), (cx - w * 0.09, body_top + h * 0.75)]))
    c.paint(hole, INK)


def scaled_item(paint_item, k, dx=0.0):
    return lambda c, cx, cy, s: paint_item(c, cx + dx * s, cy, s * k)


def draw_equipment_entry(index, locked, size=64):
    """The equipment list's picture of an item: on its card, or, not yet won, the
    card dimmed with the item a dark shape on it and a lock at its corner."""
    paint_item = EQUIPMENT[index][2]
    # Smaller than on the pop-up's card, so that the deer call's sound stays inside.
    paint_item = scaled_item(paint_item, 0.86, -0.18 if index == 3 else 0.0)
    item = card(size, paint_item, corner=10)
    if not locked:
        return item
    c = card(size, lambda c, cx, cy, s: None, corner=10)
    for k in range(0, len(c.p), 4):
        a = item.p[k + 3]
        differs = abs(item.p[k] - c.p[k]) + abs(item.p[k + 1] - c.p[k + 1]) + abs(item.p[k + 2] - c.p[k + 2])
        if differs > 0.02 and a > 0:
            # The item as a cool grey shape, as if behind smoked glass.
            grey = 0.16 + 0.14 * (item.p[k] + item.p[k + 1] + item.p[k + 2]) / (3 * a)
            c.p[k:k + 3] = [grey * 0.9 * a, grey * a, grey * 0.95 * a]
        else:
            c.p[k:k + 3] = [v * 0.6 for v in c.p[k:k + 3]]
    small_lock(c, size - 15.0, size - 26.0, 15.0)
    return c


PLAQUE = 64


def plaque_shape(w=PLAQUE):
    """A shield of wood the trophies hang on: a rounded top, a point at the bottom."""
    k = w / 64.0
    return offset(union(rrect(10 * k, 8 * k, 54 * k, 38 * k, 5 * k),
                        polygon([(10 * k, 33 * k), (54 * k, 33 * k), (32 * k, 59 * k)])), 1.5 * k)


def draw_plaque(w=PLAQUE):
    c = Canvas(w, w)
    shield = plaque_shape(w)
    soft_shadow(c, shield, 1.5, 2.0, 3.5, 0.55)
    c.paint(offset(shield, 1.2), INK)
    grain = lambda x, y: shade(WOOD, 0.12 * math.sin(x * 0.7 + 4 * fbm1(y / 11.0, 3, 261)) - 0.12 * (y / w))
    c.paint(shield, grain)
    c.paint(subtract(shield, offset(shield, -2.5)), bevel_fill(shield, WOOD_L, 2.5, 0.6))
    c.paint(subtract(offset(shield, -4.0), offset(shield, -5.0)), alpha(BRASS, 0.8))
    return c


def hide_paint(c, shape, colour, depth=3.0, strength=0.5, flat=-0.05):
    soft_shadow(c, shape, 1.2, 1.8, 2.5, 0.6)
    c.paint(offset(shape, 1.0), INK)
    c.paint(shape, bevel_fill(shape, colour, depth, strength, flat))


def bone_strokes(c, strokes, colour, outline=0.9):
    """Antlers or horns as strokes of (points, width) with an ink edge."""
    shapes = [stroke(points, width) for points, width in strokes]
    every = union(*shapes)
    soft_shadow(c, every, 1.0, 1.4, 2.0, 0.5)
    c.paint(offset(every, outline), INK)
    for sh in shapes:
        c.paint(sh, bevel_fill(sh, colour, 1.2, 0.45))


def eyes(c, cx, y, spread, r=1.5):
    for side in (-1, 1):
        c.paint(circle(cx + side * spread, y, r), INK)
        c.paint(circle(cx + side * spread - 0.4, y - 0.5, r * 0.35), alpha(CREAM, 0.8))


ANTLER = rgb("#decaa0")
HORN = rgb("#b49a70")


def trophy_deer(c):
    cx = 32.0
    hide = rgb("#8c5e38")
    hide_paint(c, ellipse(cx, 47, 11, 9), shade(hide, -0.25))
    ears = [leaf_shape(cx + side * 12.5, 24, 13, 5.5, math.radians(90 - side * 58)) for side in (-1, 1)]
    for ear in ears:
        hide_paint(c, ear, shade(hide, -0.1), 2.0)
        c.paint(offset(ear, -1.6), alpha(PARCH, 0.55))
    strokes = []
    for side in (-1, 1):
        def p(x, y):
            return (cx + side * x, y)
        strokes.append(([p(4, 21), p(8, 15), p(13, 10), p(16, 4), p(15, 1)], 2.6))
        strokes.append(([p(7, 16), p(5, 9)], 1.9))
        strokes.append(([p(11, 11), p(10, 3)], 1.8))
        strokes.append(([p(14, 8), p(20, 5)], 1.6))
    bone_strokes(c, strokes, ANTLER)
    head = offset(polygon([(cx - 7, 21), (cx + 7, 21), (cx + 6.5, 31), (cx + 3.5, 44), (cx - 3.5, 44),
                           (cx - 6.5, 31)]), 2.0)
    hide_paint(c, head, hide)
    c.paint(intersect(head, ellipse(cx, 24, 5, 4)), alpha(shade(hide, -0.3), 0.7))
    c.paint(intersect(head, rrect(cx - 6, 40, cx + 6, 42.2)), alpha(CREAM, 0.85))
    c.paint(ellipse(cx, 44.5, 3.6, 2.4), INK)
    eyes(c, cx, 30, 5.2)


def trophy_moose(c):
    cx = 32.0
    hide = rgb("#4a3424")
    hide_paint(c, ellipse(cx, 48, 12, 9), shade(hide, -0.2))
    bell = offset(polygon([(cx - 2, 50), (cx + 2, 50), (cx + 1, 58), (cx - 1, 58)]), 1.2)
    hide_paint(c, bell, shade(hide, -0.1), 1.5)
    for side in (-1, 1):
        def p(x, y):
            return (cx + side * x, y)
        palm = offset(polygon([p(9, 21), p(14, 16), p(23, 15), p(29, 11), p(29.5, 19), p(24, 24), p(14, 25)]), 1.0)
        bone_strokes(c, [([p(5, 22), p(11, 21)], 3.2)], ANTLER)
        tines = [([p(13 + 3.4 * k, 16.5 - 1.0 * k), p(12.5 + 3.6 * k, 11.5 - 1.4 * k)], 1.6) for k in range(5)]
        tines.append(([p(27, 22), p(31, 24)], 1.6))
        bone_strokes(c, tines, ANTLER, 0.8)
        soft_shadow(c, palm, 1.0, 1.4, 2.0, 0.5)
        c.paint(offset(palm, 0.9), INK)
        c.paint(palm, bevel_fill(palm, shade(ANTLER, -0.08), 1.6, 0.45))
        c.paint(stroke([p(14, 21), p(26, 17)], 0.7), alpha(shade(ANTLER, -0.4), 0.6))
    ears = [leaf_shape(cx + side * 10.5, 26, 10, 4.5, math.radians(90 - side * 70)) for side in (-1, 1)]
    for ear in ears:
        hide_paint(c, ear, shade(hide, 0.05), 2.0)
    head = offset(polygon([(cx - 6, 22), (cx + 6, 22), (cx + 6, 33), (cx + 7.5, 43), (cx + 5, 49), (cx - 5, 49),
                           (cx - 7.5, 43), (cx - 6, 33)]), 2.0)
    hide_paint(c, head, hide)
    c.paint(intersect(head, ellipse(cx, 46, 7, 4.5)), alpha(shade(hide, -0.35), 0.8))
    for side in (-1, 1):
        c.paint(ellipse(cx + side * 3.2, 46.5, 1.4, 1.8), INK)
    eyes(c, cx, 30, 5.6)


def trophy_bear(c, coat, muzzle):
    cx = 32.0
    hide_paint(c, ellipse(cx, 46, 13, 10), shade(coat, -0.2))
    for side in (-1, 1):
        ear = circle(cx + side * 10.5, 18.5, 4.6)
        hide_paint(c, ear, coat, 2.0)
        c.paint(circle(cx + side * 10.5, 19.0, 2.3), alpha(shade(coat, -0.5), 0.8))
    head = union(circle(cx, 29, 13), ellipse(cx, 34, 12, 10))
    hide_paint(c, head, coat, 4.0, 0.45)
    snout = ellipse(cx, 37.5, 7, 5.5)
    c.paint(offset(snout, 0.6), alpha(INK, 0.5))
    c.paint(snout, bevel_fill(snout, muzzle, 2.0, 0.4))
    nose = offset(polygon([(cx - 3.2, 34), (cx + 3.2, 34), (cx, 37.5)]), 1.0)
    c.paint(nose, INK)
    c.paint(circle(cx - 1.0, 34.2, 0.8), alpha(CREAM, 0.5))
    c.paint(stroke([(cx, 37.5), (cx, 39.5), (cx - 2, 41)], 0.8), INK)
    c.paint(stroke([(cx, 39.5), (cx + 2, 41)], 0.8), INK)
    eyes(c, cx, 27, 5.0, 1.4)


def trophy_big_horn(c):
    cx = 32.0
    hide = rgb("#8a735c")
    hide_paint(c, ellipse(cx, 47, 11, 9), shade(hide, -0.2))
    for side in (-1, 1):
        # The curl about a centre beside the eye: from the crown up and over, down
        # behind the ear and forward under the eye, thinning as it goes.
        ox, oy = cx + side * 13.0, 28.0
        pts = []
        for i in range(17):
            t = i / 16.0
            a = math.radians(150 - 330 * t)
            r = 10.5 - 6.0 * t
            pts.append((ox + side * r * math.cos(a), oy - r * math.sin(a)))
        strokes = [(pts[i:i + 2], 6.6 - 4.0 * i / 16.0) for i in range(16)]
        bone_strokes(c, strokes, HORN, 0.9)
        for i in range(2, 15, 2):
            x, y = pts[i]
            nx, ny = x - ox, y - oy
            n = math.hypot(nx, ny) or 1.0
            w = (6.6 - 4.0 * i / 16.0) * 0.42
            c.paint(stroke([(x - nx / n * w, y - ny / n * w), (x + nx / n * w, y + ny / n * w)], 0.6),
                    alpha(shade(HORN, -0.5), 0.6))
    head = offset(polygon([(cx - 6, 22), (cx + 6, 22), (cx + 5.5, 32), (cx + 3.5, 44), (cx - 3.5, 44),
                           (cx - 5.5, 32)]), 2.0)
    hide_paint(c, head, hide)
    c.paint(intersect(head, rrect(cx - 6, 39, cx + 6, 48)), alpha(CREAM, 0.8))
    c.paint(ellipse(cx, 44.5, 3.0, 2.0), INK)
    eyes(c, cx, 31, 5.0)


def trophy_antelope(c):
    cx = 32.0
    hide = rgb("#c88a48")
    neck = ellipse(cx, 47, 10, 9)
    hide_paint(c, neck, hide)
    for y in (43.5, 49.5):
        c.paint(intersect(neck, rrect(cx - 12, y, cx + 12, y + 2.2)), alpha(CREAM, 0.9))
    for side in (-1, 1):
        ear = leaf_shape(cx + side * 10.5, 24, 10, 4.5, math.radians(90 - side * 52))
        hide_paint(c, ear, hide, 2.0)
    strokes = []
    for side in (-1, 1):
        def p(x, y):
            return (cx + side * x, y)
        strokes.append(([p(3.5, 21), p(5, 13), p(5.5, 7), p(3.5, 3)], 2.4))
        strokes.append(([p(5, 13), p(8, 11)], 1.7))
    bone_strokes(c, strokes, rgb("#2a2420"))
    head = offset(polygon([(cx - 5.5, 21), (cx + 5.5, 21), (cx + 5, 31), (cx + 3, 43), (cx - 3, 43),
                           (cx - 5, 31)]), 2.0)
    hide_paint(c, head, hide)
    for side in (-1, 1):
        c.paint(intersect(head, ellipse(cx + side * 5, 34, 3, 4.5)), alpha(CREAM, 0.85))
    c.paint(intersect(head, rrect(cx - 4, 37, cx + 4, 46)), alpha(rgb("#3a2c20"), 0.85))
    c.paint(ellipse(cx, 43.5, 2.8, 1.8), INK)
    eyes(c, cx, 29, 4.8)


def trophy_turkey(c):
    cx, cy = 32.0, 44.0
    # The fan: tail feathers round the base, barred and tipped pale.
    for k in range(11):
        a = math.radians(180 - k * 18)
        tip = (cx + 24 * math.cos(a), cy - 30 * math.sin(a) * 0.92)
        mid = ((cx + tip[0]) / 2, (cy + tip[1]) / 2)
        length = math.hypot(tip[0] - cx, tip[1] - cy)
        feather = leaf_shape(mid[0], mid[1], length, 8.5, a)
        c.paint(offset(feather, 0.9), INK)
        base = rgb("#5a3a22") if k % 2 else rgb("#6a4628")

        def f(x, y, a=a, base=base):
            d = math.hypot(x - cx, y - cy)
            bar = 0.18 * math.sin(d * 1.3)
            if d > 25:
                return PARCH
            if d > 21:
                return INK
            return shade(base, bar)
        c.paint(feather, f)
    body = ellipse(cx, 47, 10, 9)
    hide_paint(c, body, rgb("#2e2620"), 3.0, 0.5)
    for k in range(5):
        c.paint(stroke([(cx - 7 + 3.5 * k, 42), (cx - 7 + 3.5 * k, 52)], 0.6), alpha(BRASS, 0.5))
    neck = stroke([(cx, 46), (cx, 32)], 4.5)
    hide_paint(c, neck, rgb("#b8c4d8"), 1.5, 0.4)
    head = ellipse(cx, 29, 4.2, 4.6)
    hide_paint(c, head, rgb("#d8dde8"), 1.5, 0.4)
    wattle = union(ellipse(cx + 0.8, 35, 2.2, 4.0), circle(cx - 1.5, 38, 1.6))
    c.paint(offset(wattle, 0.6), INK)
    c.paint(wattle, bevel_fill(wattle, rgb("#c0301c"), 1.2, 0.4))
    c.paint(stroke([(cx - 0.5, 31), (cx - 1.2, 35.5)], 1.2), rgb("#c0301c"))
    c.paint(polygon([(cx - 1.2, 30), (cx + 1.2, 30), (cx, 33)]), rgb("#c8a868"))
    c.paint(stroke([(cx, 50), (cx - 0.5, 57)], 1.4), INK)
    eyes(c, cx, 28, 2.4, 1.0)


TROPHIES = [
    ("deer", "a buck's head with its rack", trophy_deer),
    ("moose", "a bull moose's head with its palms", trophy_moose),
    ("bear", "a brown bear's head", lambda c: trophy_bear(c, rgb("#6e4628"), rgb("#a87a52"))),
    ("black_bear", "a black bear's head, its muzzle tan", lambda c: trophy_bear(c, rgb("#242022"),
                                                                                  rgb("#a08260"))),
    ("big_horn", "a ram's head with its curled horns", trophy_big_horn),
    ("antelope", "a pronghorn's head", trophy_antelope),
    ("turkey", "a gobbler's fan and head", trophy_turkey),
]


def draw_trophy(index):
    c = draw_plaque()
    if index is None:
        # An empty plaque: two brass screws where a mount would hang.
        for y in (22, 40):
            c.paint(offset(circle(32, y, 2.4), 0.8), INK)
            c.paint(circle(32, y, 2.4), rgrad(31, y - 1, 3.2, [(0.0, BRASS_L), (1.0, BRASS_D)]))
            c.paint(stroke([(30.6, y), (33.4, y)], 0.7), alpha(INK, 0.7))
        return c
    TROPHIES[index][2](c)
    return c


# The hunter's four skills on round plates like the main menu's icons.

def boot_shape(cx, cy, s):
    """A hiking boot seen from its side, the toe to the right."""
    upper = offset(polygon([(cx - s * 0.55, cy - s * 0.9), (cx + s * 0.05, cy - s * 0.9), (cx + s * 0.1, cy - s * 0.1),
                            (cx + s * 0.55, cy + s * 0.05), (cx + s * 0.85, cy + s * 0.3),
                            (cx + s * 0.88, cy + s * 0.58), (cx - s * 0.62, cy + s * 0.58)]), s * 0.1)
    sole = rrect(cx - s * 0.72, cy + s * 0.55, cx + s * 0.98, cy + s * 0.85, s * 0.1)
    return union(upper, sole)


def bolt_shape(cx, cy, s):
    return offset(polygon([(cx + s * 0.25, cy - s * 0.95), (cx - s * 0.5, cy + s * 0.12),
                           (cx - s * 0.02, cy + s * 0.12), (cx - s * 0.3, cy + s * 0.95),
                           (cx + s * 0.52, cy - s * 0.2), (cx + s * 0.05, cy - s * 0.2)]),
                  s * 0.04)


def draw_skill(kind, size=32):
    c = icon_disc(size, FOREST_M, False)
    cx = cy = size / 2.0
    s = size * 0.3
    if kind == "accuracy":
        reticle(c, cx, cy, s * 0.62, CREAM, 1.6)
        c.paint(circle(cx, cy, 1.6), DUSK_L)
        return c
    if kind == "reflexes":
        glyph = bolt_shape(cx, cy, s)
    elif kind == "endurance":
        glyph = boot_shape(cx - s * 0.1, cy - s * 0.05, s)
        c.paint(offset(glyph, 1.0), alpha(INK, 0.7))
        c.paint(glyph, CREAM)
        for k in range(3):
            y = cy - s * (0.65 - 0.22 * k)
            c.paint(stroke([(cx - s * 0.45, y), (cx - s * 0.05, y - s * 0.08)], 1.0), FOREST_D)
        c.paint(rrect(cx - s * 0.82, cy + s * 0.52, cx + s * 0.88, cy + s * 0.6), alpha(FOREST_D, 0.8))
        return c
    else:
        glyph = union(hoof_shape(cx - s * 0.45, cy + s * 0.35, s * 0.8),
                      hoof_shape(cx + s * 0.45, cy - s * 0.4, s * 0.8))
    c.paint(offset(glyph, 1.0), alpha(INK, 0.7))
    c.paint(glyph, CREAM)
    return c


SKILLS = [(0x5140, "accuracy", "accuracy: a reticle"), (0x5141, "reflexes", "reflexes: a lightning bolt"),
          (0x5142, "endurance", "endurance: a walking boot"), (0x5143, "tracking", "tracking: hoof prints")]


# Small marks set before the weapon list's figures, one line of font 1 high.

def draw_figure(kind, size=16):
    c = Canvas(size, size)
    m = size / 2.0
    if kind == "range":
        glyph = union(arrow_shape(2.5, m, size - 1.5, m, 1.8, 5), stroke([(1.6, m - 3.5), (1.6, m + 3.5)], 1.6))
    elif kind == "rounds":
        glyph = union(polygon([(m, 1.5), (m + 2.4, 6), (m - 2.4, 6)]), rrect(m - 2.4, 5.5, m + 2.4, 7),
                      rrect(m - 3.2, 7.5, m + 3.2, size - 1.5, 0.8))
    elif kind == "rate":
        glyph = union(ring(m, m + 0.5, 5.6, 1.7), stroke([(m, m + 0.5), (m, m - 3)], 1.4),
                      stroke([(m, m + 0.5), (m + 2.6, m + 1.8)], 1.4), rrect(m - 1.6, 0.6, m + 1.6, 2.2))
    elif kind == "reload":
        # Round the clock towards its start, the head at the top.
        pts = arc_points(m, m + 0.5, 5.2, 5.2, -80, 170, 18)
        end = pts[-1]
        glyph = union(stroke(pts, 1.8), polygon([(end[0] - 3.2, end[1] - 0.6), (end[0] + 3.2, end[1] - 0.6),
                                                 (end[0], end[1] + 3.6)]))
    elif kind == "bonus":
        glyph = offset(polygon(star_points(m, m + 0.5, 7.2, 3.0)), 0.3)
    elif kind == "silent":
        cone = polygon([(1.5, m - 2.2), (4.5, m - 2.2), (8, m - 5.5), (8, m + 5.5), (4.5, m + 2.2), (1.5, m + 2.2)])
        cross = union(stroke([(10, m - 2.6), (14.6, m + 2.6)], 1.6), stroke([(14.6, m - 2.6), (10, m + 2.6)], 1.6))
        glyph = union(cone, cross)
    else:
        c.paint(offset(ring(m, m, 4.8, 1.6), 0.9), alpha(INK, 0.8))
        c.paint(ring(m, m, 4.8, 1.6), CREAM)
        cross = union(stroke([(m, 1), (m, 5)], 1.3), stroke([(m, size - 5), (m, size - 1)], 1.3),
                      stroke([(1, m), (5, m)], 1.3), stroke([(size - 5, m), (size - 1, m)], 1.3))
        c.paint(offset(cross, 0.8), alpha(INK, 0.8))
        c.paint(cross, DUSK_L)
        return c
    c.paint(offset(glyph, 0.9), alpha(INK, 0.8))
    c.paint(glyph, BRASS_L if kind in ("rounds", "bonus") else CREAM)
    return c


FIGURES = [(0x5150, "range", "the effective range"), (0x5151, "rounds", "rounds in the magazine"),
           (0x5152, "rate", "the pause between shots"), (0x5153, "reload", "the reload time"),
           (0x5154, "bonus", "the score bonus of a kill"), (0x5155, "silent", "a silent weapon"),
           (0x5156, "scope", "takes the rifle scope")]


# --- The hunt's aim: the cursors' crosshairs and the scope's view ---------------------------------
# The aim cursor draws its two images centred on its points (each at the point less
# 50 px, so both are AIM x AIM): the cross where the shot goes and, larger and
# fainter, the mark where the finger (or the tilt) puts the aim. The scope covers the
# 480 x 320 screen: a black surround, the bezel of a ring SCOPE_RING px across, and
# inside it the lens with the weapon's reticle. Its zoom ring's pieces are drawn
# apart, each pointing up (out of the ring): the cursor turns them into place at
# SCOPE_PIN_RADIUS (the grips and the index) and SCOPE_ARROW_RADIUS (the arrows).

AIM = 100
SCOPE_W, SCOPE_H = 480, 320
SCOPE_RING = 300
SCOPE_LENS = (SCOPE_RING - 42) // 2
SCOPE_PIN_RADIUS = 140
SCOPE_ARROW_RADIUS = 158
RETICLE_INK = rgb("#0b0a08")
AIM_KINDS = ("blow_gun", "x_rifle", "pistol", "other")
# The section's PNGs stand at 4600 and up.
AIM_PNG_BASE = 4600


def outlined_paint(c, shape, colour, outline=0.9, shadow=0.7):
    c.paint(offset(shape, outline), alpha(INK, shadow))
    c.paint(shape, colour)


def spokes(cx, cy, r0, r1, width, angles=(0, 90, 180, 270)):
    """Strokes from r0 to r1 out of the centre at the given angles (0 up, clockwise)."""
    out = []
    for a in angles:
        s, k = math.sin(math.radians(a)), -math.cos(math.radians(a))
        out.append(stroke([(cx + s * r0, cy + k * r0), (cx + s * r1, cy + k * r1)], width))
    return union(*out)


def draw_aim_cross(kind):
    """Where the shot goes: bright, with a dark edge that shows over sky and snow."""
    c = Canvas(AIM, AIM)
    m = AIM / 2.0
    if kind == "blow_gun":
        # A dart's small ring and a fine cross.
        outlined_paint(c, union(ring(m, m, 5.0, 1.6), spokes(m, m, 9, 15, 1.6)), CREAM)
        c.paint(circle(m, m, 1.4), DUSK_L)
    elif kind == "x_rifle":
        # A slanted cross round a fine ring: the silent rifle's mark.
        outlined_paint(c, union(spokes(m, m, 6, 20, 1.8, (45, 135, 225, 315)), ring(m, m, 3.0, 1.2)), CREAM)
        c.paint(circle(m, m, 1.3), DUSK_L)
    elif kind == "pistol":
        # Heavy posts and a ring: an open sight for the big handgun.
        outlined_paint(c, union(spokes(m, m, 10, 19, 3.2), ring(m, m, 8.0, 1.8)), CREAM)
        c.paint(circle(m, m, 2.0), DUSK_L)
    else:
        outlined_paint(c, spokes(m, m, 6, 22, 2.0), CREAM)
        c.paint(offset(circle(m, m, 1.6), 0.9), alpha(INK, 0.7))
        c.paint(circle(m, m, 1.6), DUSK_L)
    return c


def draw_aim_mark(kind):
    """Where the finger puts the aim, which the cross follows: larger and fainter."""
    c = Canvas(AIM, AIM)
    m = AIM / 2.0
    faint = alpha(BRASS_L, 0.75)
    if kind == "blow_gun":
        dashes = union(*[stroke(arc_points(m, m, 28, 28, k * 30 + 4, k * 30 + 22, 3), 1.8) for k in range(12)])
        outlined_paint(c, dashes, faint, 0.8, 0.45)
    elif kind == "x_rifle":
        corners = []
        for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            x, y = m + sx * 30, m + sy * 30
            corners.append(stroke([(x, y - sy * 11), (x, y), (x - sx * 11, y)], 2.0))
        outlined_paint(c, union(*corners), faint, 0.8, 0.45)
    elif kind == "pistol":
        arcs = union(*[stroke(arc_points(m, m, 30, 30, k * 90 + 12, k * 90 + 78, 8), 2.6) for k in range(4)])
        outlined_paint(c, arcs, faint, 0.8, 0.45)
    else:
        outlined_paint(c, union(ring(m, m, 32, 1.6), spokes(m, m, 32, 41, 1.8)), faint, 0.8, 0.45)
    return c


def scope_reticle(c, kind, cx, cy, lens):
    """The weapon's reticle, black as a real one, across the lens."""
    if kind == "blow_gun":
        # A fine cross broken at the centre, a small ring, and marks below for the
        # dart's drop with range.
        c.paint(spokes(cx, cy, 7, lens, 1.2), RETICLE_INK)
        c.paint(ring(cx, cy, 4.0, 1.0), RETICLE_INK)
        for k, y in enumerate((18, 32, 46)):
            half = 9 - 2 * k
            c.paint(stroke([(cx - half, cy + y), (cx + half, cy + y)], 1.2), RETICLE_INK)
    elif kind == "x_rifle":
        # Mil dots along a fine cross, heavy posts at the rim, a lit centre.
        c.paint(spokes(cx, cy, 0, lens, 1.1), RETICLE_INK)
        c.paint(spokes(cx, cy, 92, lens, 4.5), RETICLE_INK)
        for k in range(1, 6):
            r = 15.0 * k
            for a in (0, 90, 180, 270):
                s, q = math.sin(math.radians(a)), -math.cos(math.radians(a))
                c.paint(circle(cx + s * r, cy + q * r, 2.0), RETICLE_INK)
        c.paint(circle(cx, cy, 1.8), DUSK)
    elif kind == "pistol":
        # A ring round a lit dot, posts from the rim that stop well short of it.
        c.paint(ring(cx, cy, 18.0, 1.5), RETICLE_INK)
        c.paint(spokes(cx, cy, 56, lens, 3.2), RETICLE_INK)
        c.paint(offset(circle(cx, cy, 2.2), 0.8), RETICLE_INK)
        c.paint(circle(cx, cy, 2.2), DUSK)
    else:
        # The duplex: heavy posts from the rim, a fine cross in the middle.
        c.paint(spokes(cx, cy, 0, lens, 1.2), RETICLE_INK)
        c.paint(spokes(cx, cy, 40, lens, 4.5), RETICLE_INK)


def draw_scope(kind):
    c = Canvas(SCOPE_W, SCOPE_H)
    cx, cy = SCOPE_W / 2.0, SCOPE_H / 2.0
    outer = SCOPE_RING / 2.0
    lens = float(SCOPE_LENS)
    # The tube's dark round the ring.
    c.paint(subtract(rrect(0, 0, SCOPE_W, SCOPE_H), circle(cx, cy, outer - 1)), rgb("#08090a"))
    # The lens darkens towards its edge.
    c.paint(circle(cx, cy, lens + 1),
            rgrad(cx, cy, lens, [(0.0, CLEAR), (0.72, CLEAR), (0.9, alpha(INK, 0.3)), (1.0, alpha(INK, 0.72))]))
    scope_reticle(c, kind, cx, cy, lens)
    # The bezel: blued steel lit from the top left, a bright lip at the glass.
    bezel = subtract(circle(cx, cy, outer), circle(cx, cy, lens))
    c.paint(bezel, lgrad(cx - outer, cy - outer, cx + outer, cy + outer,
                         [(0.0, shade(STEEL, 0.1)), (0.5, STEEL_D), (1.0, rgb("#0e1013"))]))
    c.paint(ring(cx, cy, lens + 0.6, 1.4), alpha(STEEL_L, 0.8))
    c.paint(ring(cx, cy, outer - 0.6, 1.2), alpha(INK, 0.9))
    # The zoom ring's scale: fine ticks where the grips do not sit.
    for k in range(48):
        if k % 6 == 3:
            continue
        a = math.radians(k * 7.5)
        r0, r1 = outer - 4.5, outer - (8.0 if k % 2 == 0 else 6.0)
        c.paint(stroke([(cx + math.sin(a) * r0, cy - math.cos(a) * r0), (cx + math.sin(a) * r1, cy - math.cos(a) * r1)],
                       1.0), alpha(STEEL_L, 0.45))
    return c


def draw_scope_grip():
    """One of the zoom ring's eight grips: a ridge across the ring, up is outwards."""
    w, h = 10, 18
    c = Canvas(w, h)
    grip = rrect(1.5, 1.5, w - 1.5, h - 1.5, 2.5)
    c.paint(offset(grip, 0.8), alpha(INK, 0.85))
    c.paint(grip, hgrad(1.5, w - 1.5, [(0.0, STEEL_L), (0.45, STEEL), (1.0, STEEL_D)]))
    c.paint(stroke([(w / 2.0, 4), (w / 2.0, h - 4)], 1.0), alpha(INK, 0.5))
    return c


def draw_scope_index():
    """The zoom ring's index: a lit wedge pointing into the lens."""
    w, h = 16, 16
    c = Canvas(w, h)
    wedge = polygon([(3, 3), (w - 3, 3), (w / 2.0, h - 2.5)])
    c.paint(offset(wedge, 1.0), INK)
    c.paint(wedge, vgrad(3, h - 2, [(0.0, DUSK_L), (1.0, DUSK)]))
    return c


def draw_scope_arrow():
    """Turn the ring this way: an arrow along the ring (clockwise when drawn at its top)."""
    w, h = 36, 16
    c = Canvas(w, h)
    r = float(SCOPE_ARROW_RADIUS)
    cx, cy = w / 2.0, r + h / 2.0
    # The arc the arrow follows, sagging as the ring does; its head on the right.
    span = math.degrees(13.0 / r)
    body = stroke(arc_points(cx, cy, r, r, 90 + span, 90 - span * 0.5, 6), 2.6)
    tip = arc_points(cx, cy, r, r, 90 - span * 1.3, 90 - span * 1.3, 1)[0]
    base = arc_points(cx, cy, r, r, 90 - span * 0.4, 90 - span * 0.4, 1)[0]
    head = polygon([tip, (base[0], base[1] - 6.0), (base[0], base[1] + 6.0)])
    outlined_paint(c, union(body, head), alpha(CREAM, 0.85), 0.9, 0.6)
    return c


# --- The registry: pack id, file, what it shows, how it is drawn ------------------------------

IMAGES = []
# The PNG ids of the images of sections that keep ids of their own, apart from
# the running count from PNG_BASE (which leaves them out), by the image's id.
FIXED_PNG = {}


def image(ident, name, group, what, draw, *args):
    IMAGES.append((ident, name, group, what, lambda: draw(*args)))


def register_ui():
    g = "frame"
    for ident, part, what in ((712, "top", "top edge"), (365, "bottom", "bottom edge"), (461, "left", "left edge"),
                              (779, "right", "right edge"), (1317, "top_left", "top-left corner"),
                              (531, "top_right", "top-right corner"), (792, "bottom_left", "bottom-left corner"),
                              (1029, "bottom_right", "bottom-right corner"), (1204, "inside", "inside, tiled")):
        image(ident, "frame_" + part, g, "menu frame: " + what, frame_piece, part)
    for ident, part, what in ((1359, "top", "top edge"), (1063, "bottom", "bottom edge"), (785, "left", "left edge"),
                              (412, "right", "right edge"), (769, "top_left", "top-left corner"),
                              (1344, "top_right", "top-right corner"), (1150, "bottom_left", "bottom-left corner"),
                              (1340, "bottom_right", "bottom-right corner")):
        image(ident, "border_" + part, g, "thin border: " + what, border_piece, part)
    g = "widgets"
    image(440, "button_left", g, "button plate: left cap",
          lambda: sliced(draw_button_whole(), BUTTON_CAP, BUTTON_MID, "left"))
    image(436, "button_right", g, "button plate: right cap",
          lambda: sliced(draw_button_whole(), BUTTON_CAP, BUTTON_MID, "right"))
    image(580, "button_middle", g, "button plate: middle, tiled",
          lambda: sliced(draw_button_whole(), BUTTON_CAP, BUTTON_MID, "middle"))
    image(909, "ribbon_left", g, "highlight line: left end",
          lambda: sliced(draw_ribbon_whole(), RIBBON_CAP, RIBBON_MID, "left"))
    image(1111, "ribbon_right", g, "highlight line: right end",
          lambda: sliced(draw_ribbon_whole(), RIBBON_CAP, RIBBON_MID, "right"))
    image(1180, "ribbon_middle", g, "highlight line: middle, tiled",
          lambda: sliced(draw_ribbon_whole(), RIBBON_CAP, RIBBON_MID, "middle"))
    image(1023, "line_full", g, "separator line under a caption", draw_line, 200, 50)
    image(838, "line_short", g, "separator line between items", draw_line, 140, 40)
    image(1197, "ornament_top", g, "ornament above a frame: a pine in a roundel", draw_ornament, 180, 18, True)
    image(925, "ornament_bottom", g, "ornament below a frame: antlers in a roundel", draw_ornament, 180, 18, False)
    image(992, "close", g, "caption close button: a cross on a rust disc", draw_close)
    image(1224, "arrow_previous", g, "carousel: previous", draw_arrow, -1)
    image(521, "arrow_next", g, "carousel: next", draw_arrow, 1)
    image(369, "lock", g, "carousel: locked element", draw_lock)
    image(1056, "circle_empty", g, "selector circle: off", draw_circle_mark, False)
    image(684, "circle_full", g, "selector circle: on", draw_circle_mark, True)
    image(1201, "star_empty", g, "selector pip: off", draw_star_mark, False)
    image(1331, "star_full", g, "selector pip: on", draw_star_mark, True)
    image(691, "softkey_ok", g, "softkey: confirm", draw_softkey, "ok")
    image(1158, "softkey_back", g, "softkey: back", draw_softkey, "back")


def register_screens():
    g = "intro"
    image(530, "logo", g, "the maker's logo: a peak above the tree line, the name beside it", draw_logo)
    image(469, "splash", g, "the title over a dawn landscape with a hunter and a stag", draw_splash)
    image(884, "loading", g, "the loading screen: a forest at night, dark along the bottom", draw_loading)
    g = "mainmenu"
    image(699, "menu_icons", g, "the icon strip: options and help", draw_icon_strip)
    image(1076, "menu_options", g, "options icon", draw_menu_icon, "gear", False)
    image(1095, "menu_help", g, "help icon", draw_menu_icon, "help", False)
    image(905, "menu_options_lit", g, "options icon, pressed", draw_menu_icon, "gear", True)
    image(614, "menu_help_lit", g, "help icon, pressed", draw_menu_icon, "help", True)
    image(269, "emblem", g, "the game's emblem: antlers over a pine", draw_emblem)
    g = "setup"
    for i, (ident, name, what) in enumerate(((1358, "midwest", "fields and a lone oak"),
                                             (1088, "north", "a lake between pine forests"),
                                             (1210, "russia", "birches in the snow"),
                                             (569, "mexico", "mesas and saguaros"))):
        image(ident, "region_" + name, g, "region %d: %s" % (i, what), draw_region, i)
    for i, ident in enumerate((1075, 1074, 1073, 1072)):
        image(ident, "difficulty_%d" % i, g, "difficulty %d: %d of 4 stars" % (i, i + 1), draw_difficulty, i)
    image(1085, "kind_quick", g, "quick hunt: a stag in the crosshairs", draw_kind, 0)
    image(756, "kind_learn", g, "learn to play: a field guide", draw_kind, 1)
    names = ["bolt_rifle", "shotgun", "single_shot", "bow", "black_powder", "automatic", "crossbow", "silent",
             "pistol", "blow_gun"]
    for kind, ident in enumerate((1219, 337, 790, 1213, 1218, 1266, 640, 595, 1205, 791)):
        image(ident, "pick_" + names[kind], g, "weapon %d in the carousel" % kind, draw_weapon_pick, kind)
    image(1345, "badge", g, "the region and difficulty badge, windows at (41, 35) and (41, 107)", draw_badge)
    g = "progress"
    for i, (ident, name, emblem, disc, laurel) in enumerate(ACHIEVEMENTS):
        image(ident, "medal_" + name, g, "achievement %d" % i, draw_achievement, i)
    image(936, "mark_awarded", g, "achievement list: awarded", draw_list_mark, True)
    image(1305, "mark_open", g, "achievement list: not yet awarded", draw_list_mark, False)
    for i, (ident, name, paint_item) in enumerate(EQUIPMENT):
        image(ident, "equipment_" + name, g, "equipment %d" % i, card, 96, paint_item)
    for kind, ident in ((0, 372), (1, 724), (2, 1342), (3, 377), (4, 373), (6, 524)):
        image(ident, "new_" + names[kind], g, "new weapon %d" % kind, draw_weapon_card, kind)
    image(357, "new_weapon", g, "new weapon (the others): a crossed pair", draw_weapon_card, None)
    g = "hud"
    hud = ((0x555, 0, False), (0x159, 0, True), (0x222, 1, False), (0x46D, 2, False), (0x226, 2, True),
           (0x36D, 3, False), (0x3F6, 4, False), (0x43B, 5, False), (0x2C6, 5, True), (0x2DE, 6, False),
           (0x113, 7, False), (0x296, 7, True), (0x4DF, 8, False), (0x2C2, 8, True), (0x3B3, 9, False))
    for ident, kind, scope in hud:
        image(ident, "weapon_" + names[kind] + ("_scope" if scope else ""), g,
              "weapon %d%s" % (kind, " with the scope" if scope else ""), draw_weapon, kind, 120, 44, scope)
    for on_id, off_id, kind in ((0x38B, 0x263, "rifle"), (0x29C, 0x249, "shell"), (0x51F, 0x11E, "arrow"),
                                (0x14B, 0x340, "ball"), (0x356, 0x48D, "bolt"), (0x4F5, 0x1B5, "silent"),
                                (0x415, 0x240, "pistol"), (0x470, 0x52F, "dart")):
        image(on_id, "round_%s_on" % kind, g, "bullet slot (%s): loaded" % kind, draw_bullet, kind, True)
        image(off_id, "round_%s_off" % kind, g, "bullet slot (%s): spent" % kind, draw_bullet, kind, False)
    image(762, "steady_full", g, "steady bar: time left", draw_steady, True)
    image(1019, "steady_used", g, "steady bar: time used", draw_steady, False)
    image(657, "scope_off", g, "scope toggle: look through the scope", draw_scope_toggle, False)
    image(986, "scope_on", g, "scope toggle: in scope mode", draw_scope_toggle, True)
    image(617, "fire_ready", g, "fire button: ready", draw_fire, True)
    image(1282, "fire_wait", g, "fire button: reloading", draw_fire, False)
    image(1015, "hint_tap", g, "hint: tap anywhere to shoot", draw_hint, "tap_anywhere")
    image(487, "hint_drag", g, "hint: drag to aim", draw_hint, "drag")
    image(932, "hint_ammo", g, "hint: the rounds left, at the top", draw_hint, "ammo")
    image(347, "hint_fire", g, "hint: the fire button", draw_hint, "fire")
    image(833, "hint_steady", g, "hint: the steady button calms the aim", draw_hint, "steady")
    image(796, "hint_scope", g, "hint: the scope toggle", draw_hint, "scope_on")
    image(651, "hint_scope_leave", g, "hint: leave the scope", draw_hint, "scope_off")
    image(1172, "hint_zoom_in", g, "hint: zoom in at the right edge", draw_hint, "zoom_in")
    image(620, "hint_zoom_out", g, "hint: zoom out at the left edge", draw_hint, "zoom_out")


def register_progression():
    # Ids of the game's own choice, in the range its code keeps for them; the
    # equipment pairs are the ones its table names (unlocked, then locked).
    g = "equipment"
    for i, (ident, name, paint_item) in enumerate(EQUIPMENT):
        image(0x5120 + 2 * i, "list_" + name, g, "equipment list: equipment %d" % i, draw_equipment_entry, i, False)
        image(0x5121 + 2 * i, "list_" + name + "_locked", g, "equipment list: equipment %d, not yet won" % i,
              draw_equipment_entry, i, True)
    g = "trophies"
    for i, (name, what, paint_head) in enumerate(TROPHIES):
        image(0x5130 + i, "trophy_" + name, g, "trophy wall: animal %d, %s" % (i, what), draw_trophy, i)
    image(0x5137, "trophy_empty", g, "trophy wall: a plaque without a mount", draw_trophy, None)
    g = "profile"
    for i, (ident, kind, what) in enumerate(SKILLS):
        image(ident, "skill_" + kind, g, "hunter profile: skill %d, %s" % (i, what), draw_skill, kind)
    g = "weapons"
    for ident, kind, what in FIGURES:
        image(ident, "figure_" + kind, g, "weapon list: " + what, draw_figure, kind)


def register_aim():
    g = "aim"
    aims = (("blow_gun", "the blow gun", (1372, 352, 723)), ("x_rifle", "the silent rifle", (735, 606, 381)),
            ("pistol", "the .50 pistol", (694, 444, 443)), ("other", "the other weapons", (388, 497, 732)))
    for kind, who, (scope, cross, mark) in aims:
        image(scope, "scope_" + kind, g, "the scope's view for %s: surround, bezel and reticle" % who,
              draw_scope, kind)
        image(cross, "aim_cross_" + kind, g, "aim cursor for %s: where the shot goes" % who, draw_aim_cross, kind)
        image(mark, "aim_mark_" + kind, g, "aim cursor for %s: where the finger aims" % who, draw_aim_mark, kind)
    image(679, "scope_grip", g, "the scope's zoom ring: one of its eight grips", draw_scope_grip)
    image(799, "scope_index", g, "the scope's zoom ring: the index that shows the zoom", draw_scope_index)
    image(470, "scope_arrow", g, "the scope's zoom ring: turn it this way (drawn mirrored too)", draw_scope_arrow)
    for k, (ident, name, group, what, draw) in enumerate(IMAGES):
        if group == g:
            FIXED_PNG[ident] = AIM_PNG_BASE + len(FIXED_PNG)


register_ui()
register_screens()
register_progression()
# The trip map's markers: a module of their own, packed in a block of their own.
map_art.register(image)
register_aim()


# --- Entry point ------------------------------------------------------------------------------------

def render(entry):
    canvas = entry[4]()
    opaque = canvas.is_opaque()
    return canvas, encode_png(canvas.w, canvas.h, canvas.rgba_bytes(), not opaque)


# The PNG data of image i lies at pack id PNG_BASE + i, named by its render-surface
# record (the image's own id) through the record's parameter 14.
PNG_BASE = 4000

GROUP_NOTES = [
    ("frame", "The menu frame every screen draws round its panel (edges and corners outside the\n"
              "# rectangle, the inside tiled) and the thin border of text pages, drawn 1:1 and tiled."),
    ("widgets", "The game widgets: button plates, the highlight line, separator lines and the\n"
                "# ornaments above and below a frame, the caption's close button, the carousel's\n"
                "# arrows and lock, selector circles and pips, the two softkeys."),
    ("intro", "The intro: the maker's logo, the title splash and the loading screen's picture."),
    ("mainmenu", "The main menu: its icon strip (options, help), the icons alone and pressed, the\n"
                 "# game's emblem."),
    ("setup", "The set-up screens' carousels: regions, difficulties, the two kinds of quick game,\n"
              "# the ten weapons; the badge that holds a region and a difficulty."),
    ("progress", "Progression: the achievements' medals and the list's marks, the equipment, the\n"
                 "# pictures that announce a new weapon."),
    ("hud", "The hunt's controls: each weapon (with and without the scope), its loaded and spent\n"
            "# rounds, the steady bar, the scope toggle, the fire button and the learn-to-play hints."),
    ("aim", "The hunt's aim: per kind of weapon (the blow gun, the silent rifle, the .50 pistol,\n"
            "# the others) the scope's view and the aim cursor's cross and mark; the scope's zoom\n"
            "# ring pieces. Their PNGs stand at 4600 and up."),
]

# The progression screens' pictures, written as a block of their own (they came
# after the first block stood in the manifest).
LATER_GROUP_NOTES = [
    ("equipment", "The equipment list: each equipment on its card, and dimmed under a lock while it\n"
                  "# is not won (the pairs of the game's equipment table)."),
    ("trophies", "The trophy wall: a mounted head (the turkey's fan) on a wooden plaque per animal\n"
                 "# type 0-6, and an empty plaque."),
    ("profile", "The hunter profile: the four skills' icons."),
    ("weapons", "The weapon list: the marks before a weapon's figures (range, rounds, rate of fire,\n"
                "# reload, bonus, silent, scope)."),
]

# The application-wide bank the intro loads (and the game scene again): what
# every screen draws, the main menu's icons and the set-up screens' pictures, so
# that the shell's screens build without reading the pack. The rarer pop-up
# pictures and the hunt's controls are loaded where they are shown.
BANK_ID = 0x05000100
BANK_GROUPS = ("frame", "widgets", "mainmenu", "setup")


# The trip map's images lie at pack ids of their own, so that images added to the
# groups above do not move them.
MAP_GROUP = "map"
MAP_PNG_BASE = 4720


def group_records(notes):
    lines = []
    counted = [ident for ident, _, g, _, _ in IMAGES if g != MAP_GROUP and ident not in FIXED_PNG]
    index = {ident: i for i, ident in enumerate(counted)}
    for group, note in notes:
        lines.append("# " + note)
        for ident, name, g, what, draw in IMAGES:
            if g != group:
                continue
            png = FIXED_PNG[ident] if ident in FIXED_PNG else PNG_BASE + index[ident]
            param = "0E000000" + "".join("%02X" % ((png >> s) & 0xFF) for s in (0, 8, 16, 24))
            shown = ("0x%04X" if ident >= 0x5000 else "%d") % ident
            lines.append("resource %s 0xE179F4BE stored hex=%s  # %s" % (shown, param, what))
            lines.append("resource %d 0xB7178678 stored file=art/%s.png" % (png, name))
    return lines


def manifest(block="first"):
    """The manifest statements of the first block (its groups and the bank) or of
    the later one."""
    if block == "later":
        lines = ["# The progression screens' pictures (made by content/art/make_art.py like the art",
                 "# above): render-surface records under ids of the game's own range, their PNGs",
                 "# after the first block's."]
        return "\n".join(lines + group_records(LATER_GROUP_NOTES)) + "\n"
    lines = ["# The game's 2D art (made by content/art/make_art.py; see content/CMakeLists.txt to",
             "# make it again): per image a render-surface record under the image's id, naming",
             "# the PNG at %d and up that holds its pixels. Stored, as PNG is compressed." % PNG_BASE]
    lines += group_records(GROUP_NOTES)
    keys = [ident for ident, _, g, _, _ in IMAGES if g in BANK_GROUPS]
    lines.append("# The application-wide bank, 0x%08X: what every screen draws, the main menu's" % BANK_ID)
    lines.append("# icons and the set-up screens' pictures (%d images)." % len(keys))
    row = "keyset 0x%08X stored" % BANK_ID
    for k in keys:
        row += " %d" % k
    lines.append(row)
    return "\n".join(lines) + "\n"


def map_manifest():
    lines = ["# The trip map's markers, clock, shields and kill mark (content/art/map_art.py, drawn",
             "# by make_art.py): render-surface records naming their PNGs at %d and up." % MAP_PNG_BASE]
    entries = [e for e in IMAGES if e[2] == MAP_GROUP]
    for i, (ident, name, g, what, draw) in enumerate(entries):
        png = MAP_PNG_BASE + i
        param = "0E000000" + "".join("%02X" % ((png >> s) & 0xFF) for s in (0, 8, 16, 24))
        lines.append("resource %d 0xE179F4BE stored hex=%s  # %s" % (ident, param, what))
        lines.append("resource %d 0xB7178678 stored file=art/%s.png" % (png, name))
    return "\n".join(lines) + "\n"


def main(argv):
    if argv[:1] == ["--manifest"] and len(argv) <= 2 and argv[1:] in ([], ["first"], ["later"]):
        sys.stdout.write(manifest(*argv[1:]))
        return 0
    if argv == ["--map-manifest"]:
        sys.stdout.write(map_manifest())
        return 0
    if argv == ["--list"]:
        for ident, name, group, what, draw in IMAGES:
            canvas = draw()
            print("%-22s %4d x %-4d id %-5d %-8s %s" % (name + ".png", canvas.w, canvas.h, ident, group, what))
        return 0
    check = len(argv) == 2 and argv[0] == "--check"
    if not check and len(argv) != 1:
        sys.stderr.write(__doc__)
        return 2
    folder = argv[-1]
    stale = []
    names = set()
    for entry in IMAGES:
        name = entry[1] + ".png"
        names.add(name)
        data = render(entry)[1]
        path = os.path.join(folder, name)
        if check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                stale.append(name)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if check:
        extra = sorted(n for n in os.listdir(folder) if n.endswith(".png") and n not in names)
        for name in stale:
            print("make_art.py: %s is not what the script draws now" % name)
        for name in extra:
            print("make_art.py: %s is not drawn by the script" % name)
        return 1 if stale or extra else 0
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
