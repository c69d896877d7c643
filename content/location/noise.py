"""Fixed noise for the generators: integer hashes and smooth value noise, so that
the worlds depend on nothing but their seeds."""
import math


def hash32(x, y, seed):
    h = (int(x) * 374761393 + int(y) * 668265263 + int(seed) * 2246822519) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return (h ^ (h >> 16)) & 0xFFFFFFFF


def hash01(x, y, seed):
    return hash32(x, y, seed) / 4294967296.0


def value_noise(x, y, seed):
    """Smooth noise in [0, 1] with one lattice cell per unit."""
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a = hash01(ix, iy, seed)
    b = hash01(ix + 1, iy, seed)
    c = hash01(ix, iy + 1, seed)
    d = hash01(ix + 1, iy + 1, seed)
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy


def fbm(x, y, seed, octaves=4, scale=1.0):
    """Noise of several octaves in about [0, 1]; `scale` is the size of the largest lumps."""
    total, amplitude, norm = 0.0, 1.0, 0.0
    fx, fy = x / scale, y / scale
    for o in range(octaves):
        total += amplitude * value_noise(fx, fy, seed + 31 * o)
        norm += amplitude
        amplitude *= 0.5
        fx, fy = fx * 2.03, fy * 2.03
    return total / norm


def smoothstep(e0, e1, x):
    if e1 == e0:
        return 0.0 if x < e0 else 1.0
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)
