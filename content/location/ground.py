"""The lie of an area's land: heights (rolling ground, ridges, a rising rim, river
beds and lake bottoms), water, woods, tracks and meadows, the ground's colour, and
the grid the terrain mesh is made on."""
import math

from geometry import polyline_distance, seg_distance
from noise import fbm, hash01, smoothstep, value_noise

EXTENT = 620.0  # the terrain's half side


class Ground:
    def __init__(self, plan, style):
        self.plan = plan
        self.seed = style["seed"]
        self.water = plan["water_level"]
        self.rivers = plan["rivers"]
        self.lakes = plan["lakes"]
        self.forests = plan["forests"]
        self.density = style.get("forest_density", 1.0)

    def river_distance(self, x, y):
        best = 1e9
        for river in self.rivers:
            best = min(best, polyline_distance(x, y, river["points"]) - river["width"] / 2)
        return best

    def lake_distance(self, x, y):
        """Negative inside a lake: roughly metres from its shore."""
        best = 1e9
        for cx, cy, rx, ry in self.lakes:
            d = math.hypot((x - cx) / rx, (y - cy) / ry)
            best = min(best, (d - 1.0) * min(rx, ry))
        return best

    def water_distance(self, x, y):
        return min(self.river_distance(x, y), self.lake_distance(x, y))

    def raw_height(self, x, y):
        p = self.plan
        h = p["ground"] + p["relief"] * (fbm(x, y, self.seed, 4, 190.0) - 0.5) * 2
        h += 1.2 * (value_noise(x / 23.0, y / 23.0, self.seed + 5) - 0.5)
        for x0, y0, x1, y1, height, half in p["ridges"]:
            d = seg_distance(x, y, x0, y0, x1, y1)
            wobble = 0.7 + 0.6 * fbm(x, y, self.seed + 9, 3, 80.0)
            h += height * wobble * (1 - smoothstep(0, half, d))
        # the rim rises, so that the ground's edge never shows against the sky
        r = max(abs(x), abs(y))
        h += 34.0 * smoothstep(EXTENT * 0.62, EXTENT * 0.97, r) * (0.6 + 0.8 * fbm(x, y, self.seed + 13, 3, 120.0))
        return h

    def height(self, x, y):
        h = self.raw_height(x, y)
        w = self.water_distance(x, y)
        if w < 12.0:
            # the bank falls to the water and the bed lies below it
            bed = self.water - 1.6
            if w <= 0:
                return bed - 0.6 * smoothstep(0, -8.0, w)
            return bed + (max(h, self.water + 0.5) - bed) * smoothstep(0.0, 12.0, w) ** 0.8
        return max(h, self.water + 0.5)

    def slope(self, x, y):
        e = 2.0
        dx = (self.height(x + e, y) - self.height(x - e, y)) / (2 * e)
        dy = (self.height(x, y + e) - self.height(x, y - e)) / (2 * e)
        return math.hypot(dx, dy)

    def forest(self, x, y):
        nearest = min(math.hypot((x - cx) / rx, (y - cy) / ry) for cx, cy, rx, ry in self.forests)
        if nearest > 1.3:
            return 0.0
        ragged = nearest + 0.35 * (fbm(x, y, self.seed + 17, 3, 40.0) - 0.5)
        return (1.0 - smoothstep(0.75, 1.05, ragged)) * self.density

    def track_distance(self, x, y):
        return min([polyline_distance(x, y, t) for t in self.plan.get("tracks", [])] or [1e9])

    def in_meadow(self, x, y):
        for cx, cy, rx, ry in self.plan["meadows"]:
            if math.hypot((x - cx) / rx, (y - cy) / ry) < 1.0:
                return True
        return False

    def colour(self, x, y, palette, snow):
        """The ground's colour (0-1 RGB) at a point, blended across the kinds of ground."""

        def mix(a, b, t):
            return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))

        p = {k: tuple(c / 255.0 for c in v) for k, v in palette.items()}
        c = p["grass"]
        meadow = max(1.0 if self.in_meadow(x, y) else 0.0, smoothstep(0.5, 0.62, fbm(x, y, self.seed + 21, 3, 60.0)))
        c = mix(c, p["meadow"], meadow * 0.85)
        # lush and dry patches
        patch = fbm(x, y, self.seed + 25, 3, 30.0)
        c = mix(c, (p["grass"][0] * 0.72, p["grass"][1] * 0.86, p["grass"][2] * 0.62), smoothstep(0.55, 0.7, patch))
        c = mix(c, (p["meadow"][0] * 1.12, p["meadow"][1] * 1.05, p["meadow"][2] * 0.9), smoothstep(0.55, 0.7, 1 - patch))
        c = mix(c, p["forest"], smoothstep(0.3, 0.8, self.forest(x, y)))
        track = self.track_distance(x, y)
        if track < 4.0:
            c = mix(c, p["track"], 0.85 * (1 - smoothstep(1.2, 3.5, track)))
        steep = smoothstep(0.45, 0.75, self.slope(x, y)) if self.plan.get("bluff_rocks") else 0.0
        c = mix(c, p["rock"], steep)
        c = mix(c, p["far"], smoothstep(EXTENT * 0.55, EXTENT * 0.8, max(abs(x), abs(y))))
        if snow:
            c = mix(c, (0.93, 0.95, 0.98), 0.8 * (1 - steep * 0.6))
        c = mix(c, p["bank"], 1 - smoothstep(1.0, 8.0, self.water_distance(x, y)))
        grain = 1.0 + 0.08 * (value_noise(x / 9.0, y / 9.0, self.seed + 23) - 0.5)
        return tuple(min(1.0, v * grain) for v in c)

    def surface(self, x, y):
        w = self.water_distance(x, y)
        if w < 5.0 + 2.0 * hash01(int(x), int(y), 3):
            return "bank"
        if self.plan.get("bluff_rocks") and self.slope(x, y) > 0.55:
            return "rock"
        if max(abs(x), abs(y)) > EXTENT * 0.7:
            return "far"
        f = self.forest(x, y)
        if f > 0.55:
            return "forest"
        if self.in_meadow(x, y) or fbm(x, y, self.seed + 21, 3, 60.0) > 0.56:
            return "meadow"
        return "grass"


def graded_axis():
    """Grid lines: 8 m apart in the middle, wider towards the rim."""
    xs = [0.0]
    x = 0.0
    while x < EXTENT:
        step = 8.0 if x < 150 else 8.0 + (x - 150) * 0.16
        x = min(EXTENT, x + step)
        xs.append(x)
    return [-v for v in reversed(xs[1:])] + xs
