"""What stands on an area's ground: the camera spots, the landmarks, the 48
stands with their escape paths, the woods and lone trees, rocks and grass tufts,
and each spot's spawn parameters, all placed by fixed rules and a fixed random
generator, so that every run places the same."""
import math

import plans
from geometry import polyline_distance, r4, seg_distance, segments_cross
from gltf_writer import Lcg
from ground import EXTENT, Ground
from noise import hash01, value_noise

TREE_REACH = 400.0   # no trees beyond this distance from the centre
STAND_KINDS = [k["kind"] for k in plans.KINDS]
SPAWN_KINDS = ["deer", "bear", "antelope", "turkey"]  # the spots' parameters, by the game's names
# The hunt camera's view at 480 x 320 reaches 31.85 degrees either side of a spot's
# view (45 degrees high); a stand this far off has the whole animal in it.
IN_VIEW = 30.0
# Stands are placed this far either side of their home spot's view.
STAND_SPREAD = 28.0
STAND_ATTEMPTS = 400  # per home spot, relaxing the ground's limits every quarter


def spawn_name(kind, n):
    """The spot parameter of a stand: the brown and the black bears' stands k share
    "bear_0k", as the hunt draws both kinds' scripts by it."""
    return "%s_%02d" % ("bear" if kind == "blackbear" else kind, n)


def mirrored_plan(plan, mirror):
    """The plan, mirrored east to west where the location asks for it."""
    if not mirror:
        return plan
    mx = lambda p: (-p[0], p[1])  # noqa: E731
    out = dict(plan)
    out["rivers"] = [dict(r, points=[mx(p) for p in reversed(r["points"])]) for r in plan["rivers"]]
    out["lakes"] = [(-x, y, rx, ry) for x, y, rx, ry in plan["lakes"]]
    out["ridges"] = [(-x0, y0, -x1, y1, h, w) for x0, y0, x1, y1, h, w in plan["ridges"]]
    out["forests"] = [(-x, y, rx, ry) for x, y, rx, ry in plan["forests"]]
    out["meadows"] = [(-x, y, rx, ry) for x, y, rx, ry in plan["meadows"]]
    out["tracks"] = [[mx(p) for p in t] for t in plan.get("tracks", [])]
    out["spots"] = [dict(s, pos=mx(s["pos"]), view=180.0 - s["view"]) for s in plan["spots"]]
    landmarks = []
    for lm in plan["landmarks"]:
        lm = dict(lm)
        if "pos" in lm:
            lm["pos"] = mx(lm["pos"])
        if "points" in lm:
            lm["points"] = [mx(p) for p in lm["points"]]
        if "angle" in lm:
            lm["angle"] = -lm["angle"]
        landmarks.append(lm)
    out["landmarks"] = landmarks
    return out


class World:
    """Everything placed on one area's ground, before it is written."""

    def __init__(self, location, area):
        self.location, self.area = location, area
        self.style = plans.STYLES[location]
        self.plan = mirrored_plan(plans.PLANS[area], self.style["mirror"])
        self.ground = Ground(self.plan, self.style)
        self.lcg = Lcg(1000 * self.style["seed"] + 17 * area + 5)
        self.spots = []
        self.stands = []      # dicts: kind, n, x, y, z, rest, home
        self.paths = {}       # clip name: list of (t ms, x, y, z, angle) and events
        self.props = []       # (mesh name, x, y, z, angle degrees, scale)
        self.landmarks = []   # (name, mesh, x, y, z, angle degrees)
        self.fences = []      # fence polylines
        self.windmill = None  # (x, y, z, angle)
        self.layout_landmarks = []
        self.build()

    # -- placement --

    def build(self):
        g = self.ground
        for index, s in enumerate(self.plan["spots"]):
            x, y = s["pos"]
            z = g.height(x, y)
            raised = {"tower": 4.0, "blind": 0.0}.get(s.get("on"), 0.0)
            self.spots.append({"name": "Camera%02d" % (index + 1), "x": x, "y": y, "ground": z,
                               "eye": z + raised + s["eye"], "view": s["view"], "on": s.get("on")})
        self.place_landmarks()
        self.place_stands()
        self.place_paths()
        self.place_trees()
        self.place_rocks_and_tufts()
        self.spawn_parameters()

    def blocked(self, x, y, margin):
        """Whether a point lies on water or too near a landmark, a spot or a stand."""
        if self.ground.water_distance(x, y) < margin:
            return True
        for name, mesh, lx, ly, lz, angle in self.landmarks:
            radius = {"barn": 20, "cabin": 9, "windmill": 5, "tower": 4, "blind": 3}.get(mesh, 3)
            if math.hypot(x - lx, y - ly) < radius + margin:
                return True
        for s in self.spots:
            if math.hypot(x - s["x"], y - s["y"]) < 5 + margin:
                return True
        for fence in self.fences:
            if polyline_distance(x, y, fence) < 1.5 + margin * 0.3:
                return True
        return False

    def place_landmarks(self):
        g = self.ground
        for s in self.spots:
            if s["on"]:
                mesh = "tower" if s["on"] == "tower" else "blind"
                self.landmarks.append((s["name"] + "_" + mesh, mesh, s["x"], s["y"], s["ground"] - 0.1,
                                       s["view"] - 90.0))
                self.layout_landmarks.append({"kind": "hunting_stand" if mesh == "tower" else "hide",
                                              "x": r4(s["x"]), "y": r4(s["y"])})
        counts = {}
        for lm in self.plan["landmarks"]:
            kind = lm["kind"]
            counts[kind] = counts.get(kind, 0) + 1
            name = "%s_%02d" % (kind, counts[kind])
            if kind == "fence":
                points = lm["points"]
                self.fences.append(points)
                self.layout_landmarks.append({"kind": "fence", "points": [[r4(p[0]), r4(p[1])] for p in points]})
                continue
            x, y = lm["pos"]
            if kind in ("rocks", "trees"):
                for k in range(lm["count"]):
                    a = self.lcg.uniform(0, 2 * math.pi)
                    d = self.lcg.uniform(2, 9 if kind == "rocks" else 22)
                    px, py = x + d * math.cos(a), y + d * math.sin(a)
                    if kind == "rocks":
                        self.props.append(("rock%d" % (k % 3), px, py, g.height(px, py) - 0.2,
                                           self.lcg.uniform(0, 360), self.lcg.uniform(0.8, 2.2)))
                    else:
                        tree = self.pick(self.style["open"])
                        self.props.append((tree, px, py, g.height(px, py) - 0.1, self.lcg.uniform(0, 360),
                                           self.lcg.uniform(0.9, 1.25)))
                self.layout_landmarks.append({"kind": kind, "x": r4(x), "y": r4(y)})
                continue
            z = g.height(x, y)
            mesh = {"dead_tree": "dead_big"}.get(kind, kind)
            if self.style.get("adobe"):
                mesh = {"cabin": "adobe", "barn": "adobe_large"}.get(kind, mesh)
            if kind == "windmill":
                # the tower and its turning wheel are written on their own
                self.windmill = (x, y, z - 0.1, lm["angle"])
            else:
                self.landmarks.append((name, mesh, x, y, z - 0.3, lm["angle"]))
            self.layout_landmarks.append({"kind": kind, "x": r4(x), "y": r4(y), "angle": r4(lm["angle"])})

    def sight_clear(self, x0, y0, z0, x1, y1, z1):
        for k in range(1, 24):
            t = k / 24
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            if self.ground.height(x, y) > z0 + (z1 - z0) * t - 0.4:
                return False
        return True

    def place_stands(self):
        g = self.ground
        spots = self.spots
        for ki, kind in enumerate(plans.KINDS):
            # the black bears' stand k has the brown bears' home, so that the one
            # parameter both share can be set where both are seen
            home_kind = STAND_KINDS.index("bear") if kind["kind"] == "blackbear" else ki
            for n in range(1, 7):
                first = (n - 1 + home_kind) % len(spots)
                best = None
                # in the home spot's view; where its ground has no room, the next spot's
                for attempt in range(STAND_ATTEMPTS * len(spots)):
                    home = spots[(first + attempt // STAND_ATTEMPTS) % len(spots)]
                    relax = attempt % STAND_ATTEMPTS // 100
                    bearing = home["view"] + self.lcg.uniform(-STAND_SPREAD, STAND_SPREAD)
                    d = self.lcg.uniform(kind["near"], kind["far"] + 15 * relax)
                    x = home["x"] + d * math.cos(math.radians(bearing))
                    y = home["y"] + d * math.sin(math.radians(bearing))
                    if max(abs(x), abs(y)) > EXTENT * 0.6 or self.blocked(x, y, 4.0):
                        continue
                    if g.slope(x, y) > 0.32 + 0.05 * relax or g.forest(x, y) > kind["cover"] + 0.1 * relax:
                        continue
                    if any(math.hypot(x - s["x"], y - s["y"]) < 11 for s in self.stands):
                        continue
                    z = g.height(x, y)
                    if not self.sight_clear(home["x"], home["y"], home["eye"], x, y, z + 0.9):
                        continue
                    best = (x, y, z)
                    break
                if best is None:
                    raise SystemExit("no room for stand %s %d in %s area %d" % (kind["kind"], n, self.location,
                                                                                 self.area))
                x, y, z = best
                # broadside to the spot that sees it best
                to_stand = math.degrees(math.atan2(y - home["y"], x - home["x"]))
                rest = to_stand + (90.0 if self.lcg.next() < 0.5 else -90.0)
                self.stands.append({"kind": kind["kind"], "n": n, "x": x, "y": y, "z": z, "rest": rest,
                                    "home": home, "habit": kind})

    def cover_target(self, stand, away, length, avoid=None):
        """Where a flight heads: the nearest thick woods within reach on the far
        side from the hunter, or, with none, a point far out that way."""
        g = self.ground
        best, best_score = None, -1e9
        for k in range(48):
            bearing = away + (k % 12 - 5.5) * 17.0
            d = length * (0.35 + 0.65 * (k // 12) / 3.0)
            x = stand["x"] + d * math.cos(math.radians(bearing))
            y = stand["y"] + d * math.sin(math.radians(bearing))
            if max(abs(x), abs(y)) > EXTENT * 0.6 or g.water_distance(x, y) < 3:
                continue
            score = 2.0 * g.forest(x, y) - d / length * 0.6 - abs((bearing - away + 180) % 360 - 180) / 180.0
            if avoid and math.hypot(x - avoid[0], y - avoid[1]) < 30:
                score -= 1.0
            if score > best_score:
                best, best_score = (x, y), score
        if best is None:
            best = (stand["x"] + length * math.cos(math.radians(away)), stand["y"] + length * math.sin(math.radians(away)))
        return best

    def walk(self, stand, target, length, wobble, seed):
        """A flight of 6 m steps towards the target, weaving a little, keeping off
        the water and away from the camera spots; it ends a few steps into the
        woods or at its length."""
        g = self.ground
        x, y = stand["x"], stand["y"]
        angle = math.degrees(math.atan2(target[1] - y, target[0] - x))
        points = [(x, y)]
        travelled = 0.0
        step = 6.0
        k = 0
        inside = 0
        while travelled < length:
            k += 1
            if math.hypot(target[0] - x, target[1] - y) < 12:
                # there: on, further from where it set off
                out = math.atan2(y - stand["y"], x - stand["x"])
                target = (x + 40 * math.cos(out), y + 40 * math.sin(out))
            want = math.degrees(math.atan2(target[1] - y, target[0] - x))
            turn = (want - angle + 180) % 360 - 180
            turn = max(-20.0, min(20.0, turn)) + (value_noise(k * 0.45, seed * 0.37, seed) - 0.5) * 2 * wobble
            chosen = None
            for detour in (0, 25, -25, 50, -50, 80, -80, 120, -120):
                a = angle + turn + detour
                nx, ny = x + step * math.cos(math.radians(a)), y + step * math.sin(math.radians(a))
                if g.water_distance(nx, ny) < 1.0 or max(abs(nx), abs(ny)) > EXTENT * 0.65:
                    continue
                if any(math.hypot(nx - s["x"], ny - s["y"]) < 12 for s in self.spots):
                    continue
                if self.blocked(nx, ny, -1.0) and not self.blocked(x, y, -1.0):
                    continue
                # never back towards the stand: a flight gets away
                if math.hypot(nx - stand["x"], ny - stand["y"]) < 0.5 * (travelled + step):
                    continue
                chosen = (a, nx, ny)
                break
            if chosen is None:
                break
            angle, x, y = chosen
            points.append((x, y))
            travelled += step
            if g.forest(x, y) > 0.75:
                inside += 1
                # a flight long enough for a running shot, then out of sight
                if inside >= 3 and travelled >= 0.45 * length:
                    break
        return points

    def place_paths(self):
        for stand in self.stands:
            habit = stand["habit"]
            home = stand["home"]
            away = math.degrees(math.atan2(stand["y"] - home["y"], stand["x"] - home["x"]))
            seed = 7 * stand["n"] + 131 * STAND_KINDS.index(stand["kind"]) + self.style["seed"]
            # the flight makes for cover away from the hunter; the wounded one for
            # other cover, weaving more
            target = self.cover_target(stand, away, habit["flight"])
            normal = self.walk(stand, target, habit["flight"] * 1.3, 9.0, seed)
            hit_target = self.cover_target(stand, away, habit["flight"] * 0.8, avoid=target)
            hit = self.walk(stand, hit_target, habit["flight"], 16.0, seed + 3)
            for suffix, points, speed in (("", normal, habit["speed"]), ("_hit", hit, habit["speed"] * 0.75)):
                name = "path_%s_%02d%s" % (stand["kind"], stand["n"], suffix)
                self.paths[name] = self.keys(stand, points, speed, habit["jumps"])

    def keys(self, stand, points, speed, jumps):
        """Keys (ms, x, y, z, angle) and events along a flight: the animal turns
        from its rest towards its way in the first 400 ms, then runs at speed."""
        g = self.ground
        keys = [(0, stand["x"], stand["y"], stand["z"], stand["rest"])]
        t = 400.0
        events = []
        for i in range(1, len(points)):
            (ax, ay), (bx, by) = points[i - 1], points[i]
            angle = math.degrees(math.atan2(by - ay, bx - ax))
            # a turn is taken the short way round from the angle before
            previous = keys[-1][4]
            while angle - previous > 180:
                angle -= 360
            while angle - previous < -180:
                angle += 360
            if i == 1:
                keys.append((int(t), ax, ay, stand["z"], angle))
            d = math.hypot(bx - ax, by - ay)
            if jumps:
                for fence in self.fences:
                    for c, e in zip(fence, fence[1:]):
                        f = segments_cross((ax, ay), (bx, by), c, e)
                        if f is not None:
                            events.append((max(0, int(t + f * d / speed * 1000 - 250)), "jump"))
            t += d / speed * 1000.0
            z = max(g.height(bx, by), g.water - 0.3)
            keys.append((int(t), bx, by, z, angle))
        return {"keys": keys, "events": sorted(set(events))}

    def pick(self, weights):
        total = sum(w for _, w in weights)
        r = self.lcg.uniform(0, total)
        for name, w in weights:
            r -= w
            if r <= 0:
                return name
        return weights[-1][0]

    def near_sight_lines(self, x, y, width):
        for s in self.stands:
            h = s["home"]
            if seg_distance(x, y, h["x"], h["y"], s["x"], s["y"]) < width:
                return True
        return False

    def near_paths(self, x, y, width):
        for path in self.paths.values():
            for k in path["keys"][::2]:
                if abs(k[1] - x) < width and abs(k[2] - y) < width:
                    return True
        return False

    def place_trees(self):
        g = self.ground
        pitch = 7.5
        steps = int(TREE_REACH / pitch)
        for j in range(-steps, steps + 1):
            for i in range(-steps, steps + 1):
                far = math.hypot(i * pitch, j * pitch)
                # the woods thin out with distance (the far trees are fewer and
                # larger) and inside, where only their edge is ever seen
                coarse = i % 2 == 0 and j % 2 == 0
                coarser = i % 4 == 0 and j % 4 == 0
                if far > 250 and not coarse:
                    continue
                x = i * pitch + (hash01(i, j, self.style["seed"] + 40) - 0.5) * pitch * 0.9
                y = j * pitch + (hash01(i, j, self.style["seed"] + 41) - 0.5) * pitch * 0.9
                if math.hypot(x, y) > TREE_REACH:
                    continue
                f = g.forest(x, y)
                if f > 0.9 and not (coarser if far > 250 else coarse):
                    continue
                w = g.water_distance(x, y)
                chance = min(1.0, f * 1.3)
                kinds = self.style["trees"]
                if f < 0.3 and 2.0 < w < self.plan["riparian"]:
                    chance = 0.45 * (1 - w / self.plan["riparian"])
                    kinds = self.style["riparian"]
                elif f < 0.3:
                    chance = 0.006
                    kinds = self.style["open"]
                if hash01(i, j, self.style["seed"] + 42) >= chance:
                    continue
                if self.blocked(x, y, 2.5) or g.slope(x, y) > 0.9:
                    continue
                if self.near_sight_lines(x, y, 5.0) or self.near_paths(x, y, 2.5):
                    continue
                if any(math.hypot(x - s["x"], y - s["y"]) < 7 for s in self.stands):
                    continue
                tree = self.pick(kinds)
                scale = self.lcg.uniform(1.1, 1.7) * (1.2 if far > 250 else 1.0)
                self.props.append((tree, x, y, g.height(x, y) - 0.15, self.lcg.uniform(0, 360), scale))
                # undergrowth along the edge of the woods
                if 0.15 < f < 0.7 and far < 250 and hash01(i, j, self.style["seed"] + 43) < 0.6:
                    bx, by = x + self.lcg.uniform(-3, 3), y + self.lcg.uniform(-3, 3)
                    if not self.near_sight_lines(bx, by, 4.0):
                        self.props.append((self.style.get("undergrowth", "bush"), bx, by, g.height(bx, by) - 0.2,
                                           self.lcg.uniform(0, 360), self.lcg.uniform(0.9, 1.8)))

    def place_rocks_and_tufts(self):
        g = self.ground
        lcg = self.lcg
        # a few boulders about the open ground, and on the bluffs' steep faces
        for k in range(70):
            x, y = lcg.uniform(-320, 320), lcg.uniform(-320, 320)
            steep = g.slope(x, y) > 0.5
            if not steep and lcg.next() > 0.35:
                continue
            if self.blocked(x, y, 2.0) or self.near_sight_lines(x, y, 3.0):
                continue
            self.props.append(("rock%d" % (k % 3), x, y, g.height(x, y) - 0.3, lcg.uniform(0, 360),
                               lcg.uniform(0.7, 2.6) * (1.6 if steep else 1.0)))
        # grass tufts before each spot, thick near it and sparse further out
        for s in self.spots:
            placed = 0
            for k in range(900):
                if placed >= 75:
                    break
                d = 8 + 110 * lcg.next() ** 1.8
                a = s["view"] + lcg.uniform(-60, 60)
                x, y = s["x"] + d * math.cos(math.radians(a)), s["y"] + d * math.sin(math.radians(a))
                if g.surface(x, y) not in ("grass", "meadow") or self.blocked(x, y, 1.0):
                    continue
                self.props.append(("tuft%d" % (k % 3), x, y, g.height(x, y) - 0.05, lcg.uniform(0, 360),
                                   lcg.uniform(0.8, 1.5)))
                placed += 1

    def spawn_parameters(self):
        """Per spot, the stands it sees: in its view, in range, and not behind a hill or a tree
        (its home stands in its view); a bear's parameter only where both its stands are seen."""
        trees = [(x, y, s) for name, x, y, z, a, s in self.props if not name.startswith(("tuft", "rock"))]
        for s in self.spots:
            params = {}
            for stand in self.stands:
                dx, dy = stand["x"] - s["x"], stand["y"] - s["y"]
                d = math.hypot(dx, dy)
                off = (math.degrees(math.atan2(dy, dx)) - s["view"] + 180) % 360 - 180
                in_view = abs(off) < IN_VIEW
                seen = stand["home"] is s and in_view
                if not seen and 15 < d < 150 and in_view:
                    seen = self.sight_clear(s["x"], s["y"], s["eye"], stand["x"], stand["y"], stand["z"] + 0.9)
                    for tx, ty, ts in trees:
                        if seg_distance(tx, ty, s["x"], s["y"], stand["x"], stand["y"]) < 1.2 * ts:
                            seen = False
                            break
                name = spawn_name(stand["kind"], stand["n"])
                params[name] = min(params.get(name, 1), 1 if seen else 0)
                if stand["kind"] == "deer":
                    params["turkey_%02d" % stand["n"]] = 1 if seen and d < 85 else 0
            for kind in SPAWN_KINDS:
                for n in range(1, 7):
                    params.setdefault("%s_%02d" % (kind, n), 0)
            s["params"] = {k: params[k] for k in sorted(params)}
