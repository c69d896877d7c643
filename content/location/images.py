"""The images of a world: its sky (the background, repeating sideways), the grey
ground the terrain's colours tint, and the props' colour atlas."""
import base64
import math

import plans
import shapes
from gltf_writer import png_rgb
from noise import hash01, smoothstep

SKY_W, SKY_H = 512, 256
GROUND_TEXTURE = 128


def sky_image(weather, seed):
    w = plans.WEATHERS[weather]
    zenith, horizon, haze = w["zenith"], w["horizon"], w["haze"]
    horizon_row = SKY_H // 2
    period = 8  # noise cells across the width, so that the image repeats seamlessly

    def periodic_noise(u, v, s, p):
        ix, iy = math.floor(u), math.floor(v)
        fx, fy = u - ix, v - iy
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a, b = hash01(ix % p, iy, s), hash01((ix + 1) % p, iy, s)
        c, d = hash01(ix % p, iy + 1, s), hash01((ix + 1) % p, iy + 1, s)
        return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy

    # the clouds on a grid of a quarter of the pixels, smoothed up to the image
    grid = 4
    cover = w["clouds"]
    threshold = 0.62 - 0.28 * cover
    columns, rows = SKY_W // grid, horizon_row // grid + 1
    field = []
    for gy in range(rows + 1):
        y = gy * grid
        depth = (horizon_row - y) / horizon_row
        line = []
        for gx in range(columns):
            if depth <= 0.02:
                line.append(0.0)
                continue
            u = gx * grid / SKY_W * period
            v = (y / SKY_H) * 6.0 / (0.35 + depth)
            total, amp = 0.0, 1.0
            for o in range(4):
                total += amp * periodic_noise(u * (1 << o), v * (1 << o), seed + 100 * o, period << o)
                amp *= 0.5
            # none at the very top, which meets the background's own colour above the image
            line.append(smoothstep(threshold, threshold + 0.16, total / 1.875) * smoothstep(0.02, 0.18, depth) *
                        smoothstep(0, 28, y))
        field.append(line)

    def clouds(x, y):
        gx, gy = x / grid, y / grid
        ix, iy = int(gx), int(gy)
        fx, fy = gx - ix, gy - iy
        a, b = field[iy][ix % columns], field[iy][(ix + 1) % columns]
        c, d = field[iy + 1][ix % columns], field[iy + 1][(ix + 1) % columns]
        return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy

    ridge = []
    for x in range(SKY_W):
        u = x / SKY_W * 6
        ridge.append(horizon_row - 4 - 14 * (periodic_noise(u, 0.5, seed + 400, 6) * 0.7 +
                                             periodic_noise(u * 4, 1.5, seed + 500, 24) * 0.3))

    def mix(a, b, t):
        return (int(round(a[0] + (b[0] - a[0]) * t)), int(round(a[1] + (b[1] - a[1]) * t)),
                int(round(a[2] + (b[2] - a[2]) * t)))

    gradient = [mix(zenith, horizon, (y / horizon_row) ** 1.7) if y <= horizon_row else
                mix(horizon, haze, min(1.0, (y - horizon_row) / 10.0)) for y in range(SKY_H)]
    strength = 0.85 if cover < 1 else 0.7

    def pixel(x, y):
        colour = gradient[y]
        if y < horizon_row:
            c = clouds(x, y)
            if c > 0.004:
                shade = mix(w["cloud_colour"], w["cloud_shade"], min(1.0, 0.3 + 0.7 * c) * 0.6)
                colour = mix(colour, shade, c * strength)
        if y >= ridge[x]:
            colour = mix(colour, haze, 0.75)
        return colour

    return png_rgb(SKY_W, SKY_H, pixel)


def ground_image(seed):
    """A grey ground the materials tint: soft blotches and a fine grain, brighter on average."""
    period = 8

    def blotch(x, y):
        u, v = x / GROUND_TEXTURE * period, y / GROUND_TEXTURE * period
        ix, iy = math.floor(u), math.floor(v)
        fx, fy = u - ix, v - iy
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

        def h(i, j):
            return hash01(i % period, j % period, seed)

        a, b, c, d = h(ix, iy), h(ix + 1, iy), h(ix, iy + 1), h(ix + 1, iy + 1)
        return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy

    def pixel(x, y):
        g = 206 + int(36 * blotch(x, y)) + int(hash01(x, y, seed + 1) * 16) - 8
        if hash01(x, y, seed + 2) > 0.94:
            g -= 34
        g = max(0, min(255, g))
        return (g, g, g)

    return png_rgb(GROUND_TEXTURE, GROUND_TEXTURE, pixel)


def atlas_image(weather):
    """The swatches; the grass dulled under snow, everything warmer at dusk."""
    colours = dict(plans.BASE_SWATCHES)
    if weather == "snow":
        for name in ("grass_tuft", "grass_dry"):
            colours[name] = (168, 164, 136)
    if weather == "dusk":
        for name, c in list(colours.items()):
            colours[name] = (min(255, int(c[0] * 1.02)), int(c[1] * 0.92), int(c[2] * 0.86))
    rows = shapes.atlas_pixels(colours)
    return png_rgb(shapes.ATLAS, shapes.ATLAS, lambda x, y: rows[y][x])


def data_uri(png):
    return "data:image/png;base64," + base64.b64encode(png).decode()
