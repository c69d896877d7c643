"""Small geometry of the location generator: rounding, distances to segments and
polylines, crossings, quaternions and the turn of a stand."""
import math


def r4(v):
    """Coordinates are rounded so that the text of the file does not hang on the last bit of a sine."""
    return round(v + 0.0, 4) + 0.0


# ---- geometry helpers ----

def seg_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    qx, qy = ax + t * dx, ay + t * dy
    return math.hypot(px - qx, py - qy)


def polyline_distance(px, py, points):
    return min(seg_distance(px, py, a[0], a[1], b[0], b[1]) for a, b in zip(points, points[1:]))


def segments_cross(a, b, c, d):
    """The fraction along ab where it crosses cd, or None."""
    rx, ry = b[0] - a[0], b[1] - a[1]
    sx, sy = d[0] - c[0], d[1] - c[1]
    den = rx * sy - ry * sx
    if abs(den) < 1e-9:
        return None
    t = ((c[0] - a[0]) * sy - (c[1] - a[1]) * sx) / den
    u = ((c[0] - a[0]) * ry - (c[1] - a[1]) * rx) / den
    return t if 0 <= t <= 1 and 0 <= u <= 1 else None


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def quat_axis(axis, degrees):
    s = math.sin(math.radians(degrees) / 2)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(math.radians(degrees) / 2))


def quat_r4(q):
    return [r4(c) for c in q]


def facing(angle):
    """A stand's turn: its local +y is up and its local +z looks along `angle`
    (degrees from east towards north), the frame of a glTF model (y up,
    facing +z) set on z-up ground."""
    return quat_mul(quat_axis((0, 0, 1), angle + 90.0), quat_axis((1, 0, 0), 90.0))
