"""The trip map's markers and gauges, in the look of the rest of the game's art:
the hunter, the path dots, the visual range and the walk's target, the groups'
hoof prints (plain and bloody), the day clock's bar and slider, the kill shields
of each species with the empty one and their frame along the right edge, and the
mark where a kill fell. make_art.py registers them; their sizes are those the map
screen lays out by on a 480 x 320 screen."""
import math

from artlib import (Canvas, alpha, circle, ellipse, lgrad, offset, polygon, rgb, ring, rrect, shade, stroke,
                    subtract, union, vgrad)

INK = rgb("#140d08")
BARK_D = rgb("#3a2416")
BARK = rgb("#5c3a22")
BRASS_D = rgb("#8a5a22")
BRASS = rgb("#d09848")
BRASS_L = rgb("#f4d08c")
DUSK = rgb("#e6822f")
DUSK_L = rgb("#f6ae5a")
RUST = rgb("#a8461a")
RUST_D = rgb("#6a2810")
FOREST_D = rgb("#0e2419")
FOREST = rgb("#173a29")
CREAM = rgb("#f4ecd8")
PARCH = rgb("#e0cfaa")
BLOOD = rgb("#9a1410")

# The shield frame and its five shields: the map screen spaces the shields by the
# frame's height less 45, over five.
FRAME_W, FRAME_H = 40, 230
SHIELD_W, SHIELD_H = 28, 34


def outlined(c, shape, fill, width=1.0, ink=INK):
    c.paint(offset(shape, width), ink)
    c.paint(shape, fill)


def draw_hunter():
    """The hunter seen from above on a dusk-orange disc."""
    c = Canvas(22, 22)
    disc = circle(11, 11, 9.0)
    c.paint(offset(disc, 1.2), alpha(INK, 0.9))
    c.paint(disc, lgrad(0, 2, 0, 20, [(0.0, DUSK_L), (1.0, RUST)]))
    figure = union(circle(11, 7.2, 2.4), rrect(7.2, 10.2, 14.8, 16.5, 2.8))
    c.paint(offset(figure, 0.8), alpha(INK, 0.7))
    c.paint(figure, CREAM)
    # The rifle across the shoulder.
    c.paint(stroke([(13.5, 9.0), (17.5, 4.5)], 1.1), BARK_D)
    return c


def draw_path_dot():
    c = Canvas(5, 5)
    c.paint(circle(2.5, 2.5, 2.2), alpha(INK, 0.8))
    c.paint(circle(2.5, 2.5, 1.4), CREAM)
    return c


def draw_visual_range():
    """A 100-pixel circle, drawn scaled to the hunter's range."""
    c = Canvas(100, 100)
    c.paint(circle(50, 50, 49.0), alpha(CREAM, 0.13))
    c.paint(ring(50, 50, 48.0, 2.0), alpha(CREAM, 0.65))
    c.paint(ring(50, 50, 45.5, 1.0), alpha(INK, 0.25))
    return c


def draw_target():
    c = Canvas(16, 16)
    c.paint(offset(ring(8, 8, 5.2, 1.8), 0.8), alpha(INK, 0.8))
    c.paint(ring(8, 8, 5.2, 1.8), DUSK_L)
    for a, b in (((8, 0.8), (8, 4.0)), ((8, 12.0), (8, 15.2)), ((0.8, 8), (4.0, 8)), ((12.0, 8), (15.2, 8))):
        c.paint(offset(stroke([a, b], 1.4), 0.6), alpha(INK, 0.7))
        c.paint(stroke([a, b], 1.4), DUSK_L)
    c.paint(circle(8, 8, 1.1), CREAM)
    return c


def draw_footprint(bloody):
    """One half of a cloven hoof's print; the map draws two side by side."""
    c = Canvas(6, 9)
    half = union(ellipse(3.0, 5.6, 2.3, 3.1), circle(3.0, 2.4, 1.5))
    c.paint(half, BLOOD if bloody else rgb("#2a1a0e", 0.95))
    if bloody:
        c.paint(circle(2.2, 6.2, 0.9), rgb("#d0301c"))
    return c


def draw_clock_bar():
    """The day's track from 5:00 to 17:00: its slider runs 10 pixels inside each end."""
    w, h = 260, 20
    c = Canvas(w, h)
    plate = rrect(1, 2, w - 1, h - 2, 7)
    c.paint(offset(plate, 1.0), alpha(INK, 0.85))
    c.paint(plate, rgb("#0f2619", 0.8))
    c.paint(subtract(plate, offset(plate, -1.3)), alpha(BRASS, 0.9))
    track = rrect(10, 8.5, w - 10, 11.5, 1.5)
    # Dawn to dusk along the track.
    c.paint(track, lgrad(10, 0, w - 10, 0, [(0.0, rgb("#7a90b0")), (0.3, BRASS_L), (0.7, BRASS_L),
                                            (1.0, DUSK)]))
    for hour in range(13):
        x = 10 + (w - 20) * hour / 12.0
        tall = hour % 3 == 0
        c.paint(stroke([(x, 5.0 if tall else 6.5), (x, 15.0 if tall else 13.5)], 1.0), alpha(CREAM, 0.85))
    return c


def draw_clock_slider():
    """A marker pointing down at the track; the time stands under it."""
    w, h = 18, 22
    c = Canvas(w, h)
    tip = polygon([(2.0, 1.5), (16.0, 1.5), (9.0, 11.0)])
    c.paint(offset(tip, 1.1), alpha(INK, 0.9))
    c.paint(tip, lgrad(0, 1.5, 0, 11, [(0.0, DUSK_L), (1.0, RUST)]))
    c.paint(circle(9.0, 5.0, 1.8), CREAM)
    return c


def shield_shape(x0, y0, w, h):
    """A heater shield: square shoulders, a pointed foot."""
    x1, y1 = x0 + w, y0 + h
    mid = x0 + w / 2.0
    pts = [(x0, y0), (x1, y0), (x1, y0 + h * 0.45)]
    for k in range(1, 8):
        t = k / 8.0
        pts.append((x1 - (x1 - mid) * t, y0 + h * 0.45 + (h * 0.55) * math.sin(t * math.pi / 2)))
    pts.append((mid, y1))
    for k in range(7, 0, -1):
        t = k / 8.0
        pts.append((x0 + (mid - x0) * t, y0 + h * 0.45 + (h * 0.55) * math.sin(t * math.pi / 2)))
    pts.append((x0, y0 + h * 0.45))
    return polygon(pts)


def head(kind, cx, cy):
    """The species' head, antlers or horns as one shape, about 16 pixels across."""
    skull = ellipse(cx, cy + 2.5, 3.2, 4.6)
    if kind == "doe":
        return union(skull, ellipse(cx - 4.2, cy - 2.0, 2.6, 1.3), ellipse(cx + 4.2, cy - 2.0, 2.6, 1.3))
    if kind == "buck":
        def antler(s):
            return union(stroke([(cx + s * 1.5, cy - 1.5), (cx + s * 5.5, cy - 6.5), (cx + s * 5.0, cy - 10.5)], 1.2),
                         stroke([(cx + s * 4.0, cy - 4.6), (cx + s * 2.2, cy - 8.5)], 1.1),
                         stroke([(cx + s * 5.4, cy - 7.5), (cx + s * 7.2, cy - 9.5)], 1.0))
        return union(skull, antler(-1), antler(1))
    if kind == "moose":
        def palm(s):
            return union(ellipse(cx + s * 6.0, cy - 5.0, 3.6, 2.4),
                         stroke([(cx + s * 1.5, cy - 1.5), (cx + s * 4.5, cy - 4.0)], 1.6),
                         stroke([(cx + s * 7.0, cy - 7.0), (cx + s * 8.0, cy - 9.0)], 1.0),
                         stroke([(cx + s * 5.0, cy - 7.2), (cx + s * 5.2, cy - 9.6)], 1.0))
        return union(ellipse(cx, cy + 3.0, 3.6, 5.2), palm(-1), palm(1))
    if kind == "antelope":
        def horn(s):
            return union(stroke([(cx + s * 1.4, cy - 1.5), (cx + s * 2.4, cy - 8.0), (cx + s * 1.2, cy - 10.0)], 1.3),
                         stroke([(cx + s * 2.0, cy - 5.0), (cx + s * 3.6, cy - 6.0)], 1.0))
        return union(skull, horn(-1), horn(1))
    if kind == "big_horn":
        def curl(s):
            pts = [(cx + s * (1.5 + 4.2 * math.sin(t * 0.9)), cy - 1.0 - 4.2 * math.cos(t * 0.9) + t * 0.9)
                   for t in [k * 0.5 for k in range(9)]]
            return stroke(pts, 1.8)
        return union(skull, curl(-1), curl(1))
    if kind == "turkey":
        fan = union(*[stroke([(cx, cy + 2.0), (cx + 8.0 * math.cos(math.radians(a)), cy + 2.0 - 8.0 *
                                                 math.sin(math.radians(a)))], 2.0) for a in range(20, 170, 25)])
        return union(fan, ellipse(cx, cy + 3.5, 3.0, 3.6), circle(cx, cy - 1.0, 1.6))
    # Bears: a round head with round ears.
    return union(circle(cx, cy + 1.5, 5.0), circle(cx - 4.3, cy - 3.0, 2.0), circle(cx + 4.3, cy - 3.0, 2.0),
                 ellipse(cx, cy + 4.5, 2.2, 1.6))


SPECIES_COLOURS = {
    "doe": rgb("#c08a58"), "buck": rgb("#a8703c"), "moose": rgb("#6a4a30"), "antelope": rgb("#d0a060"),
    "turkey": rgb("#7a5a3a"), "bear": rgb("#7a4a28"), "black_bear": rgb("#2a2420"), "big_horn": rgb("#b08a60"),
}


def draw_shield(kind):
    """A brass-rimmed shield; with a kind, that species' head on forest green."""
    c = Canvas(SHIELD_W, SHIELD_H)
    s = shield_shape(2.0, 1.5, SHIELD_W - 4.0, SHIELD_H - 3.0)
    if kind is None:
        c.paint(offset(s, 1.0), alpha(INK, 0.6))
        c.paint(s, rgb("#0f2619", 0.45))
        c.paint(subtract(s, offset(s, -1.5)), alpha(PARCH, 0.45))
        return c
    c.paint(offset(s, 1.0), INK)
    c.paint(s, lgrad(0, 1.5, 0, SHIELD_H - 1.5, [(0.0, BRASS_L), (1.0, BRASS_D)]))
    inner = offset(s, -2.0)
    c.paint(inner, vgrad(3.5, SHIELD_H - 3.5, [(0.0, FOREST), (1.0, FOREST_D)]))
    shape = head(kind, SHIELD_W / 2.0, SHIELD_H * 0.42)
    c.paint(offset(shape, 0.8), alpha(INK, 0.8))
    c.paint(shape, shade(SPECIES_COLOURS[kind], 0.1))
    return c


def draw_shield_frame():
    """The rail the five shields hang on, its right edge on the screen's."""
    c = Canvas(FRAME_W, FRAME_H)
    body = rrect(2, 1, FRAME_W + 10, FRAME_H - 1, 9)
    c.paint(offset(body, 1.0), alpha(INK, 0.85))
    c.paint(body, lgrad(2, 0, FRAME_W, 0, [(0.0, rgb("#5c3a22", 0.92)), (1.0, rgb("#3a2416", 0.92))]))
    c.paint(subtract(body, offset(body, -1.6)), alpha(BRASS, 0.9))
    # Nails at the shields' shoulders.
    step = (FRAME_H - 45) / 5.0
    for i in range(5):
        y = (i + 1) * step + 15 - SHIELD_H
        c.paint(circle(FRAME_W - 19, y - 1.5, 1.4), BRASS_L)
    return c


def draw_kill_mark():
    """A pin where a kill fell; its point is the image's bottom centre."""
    w, h = 14, 20
    c = Canvas(w, h)
    pin = union(circle(7, 6.5, 5.2), polygon([(3.2, 9.5), (10.8, 9.5), (7.0, 19.5)]))
    c.paint(offset(pin, 1.0), alpha(INK, 0.9))
    c.paint(pin, lgrad(0, 1, 0, 19, [(0.0, rgb("#d04a2a")), (1.0, RUST_D)]))
    c.paint(circle(7, 6.5, 2.0), CREAM)
    return c


def register(image):
    """Enters the map's images through make_art.py's `image` (id, file, group, what,
    draw, args)."""
    g = "map"
    image(593, "map_hunter", g, "trip map: the hunter", draw_hunter)
    image(405, "map_path_dot", g, "trip map: a dot of the hunter's path", draw_path_dot)
    image(889, "map_visual_range", g, "trip map: the hunter's range, a 100-pixel circle", draw_visual_range)
    image(1357, "map_target", g, "trip map: where the hunter walks to", draw_target)
    image(1043, "map_footprint", g, "trip map: a group's hoof print", draw_footprint, False)
    image(291, "map_footprint_blood", g, "trip map: a wounded group's hoof print", draw_footprint, True)
    for ident, kind in ((704, "doe"), (949, "buck"), (1364, "moose"), (510, "antelope"), (271, "turkey"),
                        (335, "bear"), (927, "black_bear"), (1173, "big_horn")):
        image(ident, "map_shield_" + kind, g, "trip map: kill shield, " + kind.replace("_", " "), draw_shield, kind)
    image(582, "map_shield_empty", g, "trip map: a shield not yet won", draw_shield, None)
    image(1314, "map_shield_frame", g, "trip map: the shields' rail on the right edge", draw_shield_frame)
    image(639, "map_clock_bar", g, "trip map: the day clock's track", draw_clock_bar)
    image(777, "map_clock_slider", g, "trip map: the day clock's marker", draw_clock_slider)
    image(1370, "map_kill_mark", g, "trip map: where a kill fell", draw_kill_mark)
