"""Segment builder: terrain, bridges, props, enemies and chaser marks on the 32-unit tile grid,
written as an orthogonal TMX map that the common tile-map editor opens and edits.

Units are design units with the origin at the segment's bottom-left; the TMX file stores y from
the top, so every object is flipped on the way out. Terrain cells and the tiles that draw them
come from the same runs, so what the player sees is what the hero stands on.
"""
import json
import os
import random
import subprocess

T = 32            # tile size, units
SEAM_GROUND = 3   # tiles of ground at every segment edge, so consecutive segments line up

# Tile ids of map/tiles.tsx (gid = id + 1).
GRASS_L, GRASS_M, GRASS_R, SOIL, BLOCK_TOP, BLOCK, PLANK, PLANK_POST = 0, 1, 2, 3, 4, 5, 6, 7
FLOWER, BUSH, ROCK, SIGN, TUFT, MUSHROOM_DECO, SOIL_L, SOIL_R = 8, 9, 10, 11, 12, 13, 14, 15


def _game_rules():
    """The game's rules and enemy kinds as `runner --print-rules` writes them: from the file
    RUNNER_RULES names, else from the game the build folder holds (RUNNER names another)."""
    path = os.environ.get("RUNNER_RULES")
    if path:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    here = os.path.dirname(os.path.abspath(__file__))
    runner = os.environ.get("RUNNER", os.path.join(here, "..", "..", "build", "runner"))
    out = subprocess.run([runner, "--print-rules"], check=True, capture_output=True, text=True).stdout
    return json.loads(out)


RULES = _game_rules()
_HERO, _CHASER, _WORLD = RULES["hero"], RULES["chaser"], RULES["world"]
STEPS = RULES["stepsPerSecond"]
HEIGHT = RULES["screen"]["height"]  # a segment is one screen high
ROWS = int(HEIGHT) // T

# Hero motion at the start speed, for coin arcs that trace a real jump.
START_STEP = _WORLD["startSpeed"] / STEPS  # units the world scrolls per frame
GRAVITY = _HERO["gravity"]
JUMP_SPEED = _HERO["jumpSpeed"]
FALL_ENTRY = _HERO["fallEntrySpeed"]
HERO_HALF = _HERO["size"] / 2

# Chaser mark: a thin strip on the ground that the chaser's box reaches first.
MARK_W, MARK_H = 16, 60

# The chaser's own motion (units per frame) and the speeds a run goes through (units per second).
CHASER_HALF = _CHASER["size"] / 2
CHASER_GRAVITY = _CHASER["gravity"]
CHASER_RUN, CHASER_JUMP, CHASER_FLY, CHASER_FALL = (
    _CHASER["runSpeed"], _CHASER["jumpSpeed"], _CHASER["flySpeed"], _CHASER["fallSpeed"])
CHASER_LAND_TOLERANCE = _CHASER["landingWindow"]
CHASER_FALL_DELAY = _CHASER["fallDelaySteps"]  # frames from a high jump to its fall
CHASER_STEP_X = _CHASER["stepX"]
CHASER_BOTTOM = _CHASER["bottomLimit"]
MAX_SINK = _HERO["maxSink"]
SPEEDS = (_WORLD["startSpeed"], _WORLD["rampedSpeed"])  # start of a run, after ten minutes of ramp


def enemy_size(name):
    """An enemy kind's size as the game draws it, units."""
    return tuple(RULES["enemies"][name]["size"])


class Segment:
    def __init__(self, name, cols):
        self.name = name
        self.cols = cols
        self.width = cols * T
        self.ground_runs = []   # (x0, x1, h) in tiles
        self.blocks = []        # (x0, x1, h0, h1) in tiles
        self.bridges = []       # (x0, x1, h) in tiles: plank row whose top is at h tiles
        self.props = []         # (name, x, y)
        self.enemies = []       # (name, x, y) centres
        self.marks = []         # (name, cx, cy, w, h) chaser marks, centred rectangles
        self.extra_cells = []   # (name, x, y, w, h) other cells (victory flag)
        self.markers = []       # (name, x, y, w, h) "xs" hints
        self.deco = {}          # (col, row from top) -> tile id

    # ---------------------------------------------------------------- terrain
    def ground(self, x0, x1, h=SEAM_GROUND):
        """Ground of `h` tiles over columns [x0, x1)."""
        self.ground_runs.append((x0, x1, h))
        return self

    def block(self, x0, x1, h0, h1):
        """Raised block over columns [x0, x1), rows h0..h1 tiles above the bottom."""
        self.blocks.append((x0, x1, h0, h1))
        return self

    def bridge(self, x0, x1, h=SEAM_GROUND):
        """Floating bridge planks over columns [x0, x1), top at h tiles; shown only by the bridge effect."""
        self.bridges.append((x0, x1, h))
        return self

    def top_at(self, x):
        """Top of the highest walkable terrain at unit x (0 when none)."""
        top = 0
        for x0, x1, h in self.ground_runs:
            if x0 * T <= x < x1 * T:
                top = max(top, h * T)
        for x0, x1, h0, h1 in self.blocks:
            if x0 * T <= x < x1 * T:
                top = max(top, h1 * T)
        return top

    # ---------------------------------------------------------------- things
    def prop(self, name, x, y=None):
        """A prop centred at (x, y); y defaults to running height over the terrain at x."""
        if y is None:
            y = self.top_at(x) + HERO_HALF
        self.props.append((name, float(x), float(y)))
        return self

    def coins(self, x0, x1, y=None, step=48, name="xingxing"):
        """A line of coins from x0 to x1; at running height when y is None."""
        x = x0
        while x <= x1:
            self.prop(name, x, y)
            x += step
        return self

    def arc(self, x, double=False, every=3, lift=0.0):
        """Coins along the hero's centre path of a jump that takes off at x (a double jump
        when `double`), at the start speed, ending where the path comes back to its start height."""
        base = self.top_at(x) + HERO_HALF + lift
        y, vy, frame, state, jumped_twice = base, JUMP_SPEED, 0, "up", False
        points = []
        while True:
            frame += 1
            x += START_STEP
            if state == "up":
                vy -= GRAVITY
                y += vy
                if vy < 0:
                    if double and not jumped_twice:
                        jumped_twice, vy, state = True, JUMP_SPEED, "entry2"
                    else:
                        state, vy = "entry_fall", FALL_ENTRY
            elif state == "entry2":
                state = "up"
            elif state == "entry_fall":
                state = "fall"
            else:
                vy -= GRAVITY
                y += vy
                if y <= base:
                    break
            if frame % every == 0:
                points.append((x, y))
        for px, py in points:
            self.props.append(("xingxing", round(px, 1), round(py, 1)))
        return self

    def enemy(self, name, x, y=None, lift=0.0):
        """An enemy centred at x, standing on the terrain at x unless y is given."""
        if y is None:
            y = self.top_at(x) + enemy_size(name)[1] / 2 + lift
        self.enemies.append((name, float(x), round(float(y), 2)))
        return self

    def mark(self, x, name="tiao", top=None):
        """Chaser mark whose left edge is at x, standing on the terrain there."""
        ground = self.top_at(x) if top is None else top
        self.marks.append((name, x + MARK_W / 2, ground + MARK_H / 2, MARK_W, MARK_H))
        return self

    def victory(self, x):
        self.extra_cells.append(("shengli", x, self.top_at(x), T, 2 * T))
        return self

    def hint(self, name, x, y, w=T, h=T):
        self.markers.append((name, x, y, w, h))
        return self

    # ---------------------------------------------------------------- chaser
    def _chaser_run(self, speed):
        """Follows the chaser over the segment as the run does; returns None when it gets
        through, else the x where it falls or runs into something."""
        walk, _ = self._cells()
        ground = [(x, x + w, y + h) for n, x, y, w, h in walk if n == "dimian"]
        triggers = []  # centred rectangles that start a jump: blocks and marks
        for n, x, y, w, h in walk:
            if n == "jump1":
                triggers.append((x - w / 2, y - h / 2, w, h, "jump"))
        for n, cx, cy, w, h in self.marks:
            triggers.append((cx - w / 2, cy - h / 2, w, h, "fly" if n == "fei" else "jump"))
        solids = [(x, y, w, h) for n, x, y, w, h in walk if n == "jump1"]
        for n, x, y in self.enemies:
            if RULES["enemies"][n]["bodyCell"]:
                w, h = enemy_size(n)
                solids.append((x - w / 2, y - h / 2, w, h))
        step = speed / 60
        cx, y = 1.0, self.top_at(0) + CHASER_HALF
        state, pre, vy, fall_at = "run", "run", CHASER_RUN, None
        for frame in range(int(self.width / step) + 600):
            cx += step
            bottom = y - CHASER_HALF
            jumping = state in ("jump1", "jump2", "fly")
            for x0, x1, top in ground:
                if not (x1 > cx - CHASER_HALF and x0 < cx):
                    if jumping:
                        break
                    state = "fall"
                    continue
                if bottom - CHASER_LAND_TOLERANCE > top:
                    if not jumping:
                        state = "fall"
                    break
                if bottom >= 0:
                    if not jumping:
                        if top - bottom > MAX_SINK:
                            return x0
                        state = "run"
                    break
            box = (cx - CHASER_HALF, y - CHASER_HALF, 2 * CHASER_HALF, 2 * CHASER_HALF)
            for x, yy, w, h, kind in triggers:
                if _touch(box, (x, yy, w, h)):
                    if kind == "jump":
                        state = "jump1"
                    else:
                        state = "fly"
                        if fall_at is None:
                            fall_at = frame + CHASER_FALL_DELAY
            if frame == fall_at:
                state, fall_at = "fall", None
            entry = state != pre
            pre = state
            if state == "run":
                if entry:
                    vy = CHASER_RUN
            elif state in ("jump1", "jump2"):
                if entry:
                    vy = CHASER_JUMP
                else:
                    vy -= CHASER_GRAVITY
                    y += vy
                    if vy < 0:
                        state = "jump2" if state == "jump1" else "fall"
            elif state == "fly":
                if entry:
                    vy = CHASER_FLY
                else:
                    vy -= CHASER_GRAVITY
                    if vy > 0:
                        y += vy
            elif state == "fall":
                if entry:
                    vy = CHASER_FALL
                else:
                    vy -= CHASER_GRAVITY
                    y += vy
            before = cx
            cx += CHASER_STEP_X
            if y < CHASER_BOTTOM:
                return before
            box = (cx - CHASER_HALF, y - CHASER_HALF, 2 * CHASER_HALF, 2 * CHASER_HALF)
            for solid in solids:
                if _inside(box, solid):
                    return solid[0]
            if cx >= self.width + CHASER_HALF:
                return None
        return cx

    def plan_chaser(self):
        """Adds jump marks until the chaser gets through at every speed: for the first place it
        fails, the mark closest before it that carries the chaser further at all speeds."""
        for _ in range(12):
            fails = [self._chaser_run(v) for v in SPEEDS]
            if all(f is None for f in fails):
                return
            worst = min(f for f in fails if f is not None)
            best = None
            for back in range(40, 720, 8):
                x = worst - back
                if x < 0:
                    break
                self.mark(x)
                after = [self._chaser_run(v) for v in SPEEDS]
                self.marks.pop()
                reach = min(self.width * 2 if f is None else f for f in after)
                if reach > worst and (best is None or reach > best[0]):
                    best = (reach, x)
                    if reach >= self.width * 2:
                        break
            if best is None:
                print(f"{self.name}: no chaser mark carries the chaser past x {worst:.0f}"); return
            self.mark(best[1])
        print(f"{self.name}: the chaser still does not get through")

    # ---------------------------------------------------------------- output
    def _decorate(self, seed):
        rnd = random.Random(seed)
        for c in range(self.cols):
            top = self.top_at(c * T + T / 2)
            if top == 0 or rnd.random() > 0.3:
                continue
            row = ROWS - top // T - 1
            if row >= 0 and self._terrain_tile(c, row) is None:
                self.deco[(c, row)] = rnd.choice([FLOWER, BUSH, ROCK, FLOWER])
        self.deco[(1, ROWS - SEAM_GROUND - 1)] = SIGN

    def _terrain_tile(self, c, row):
        """Tile id of the terrain layer at column c, row (0 = top), or None."""
        h = ROWS - row  # tile's top, in tiles from the bottom
        for x0, x1, h0, h1 in self.blocks:
            if x0 <= c < x1 and h0 < h <= h1:
                return BLOCK_TOP if h == h1 else BLOCK
        for x0, x1, g in self.ground_runs:
            if x0 <= c < x1 and h <= g:
                left = c == x0 and not self._ground_at(c - 1, h)
                right = c == x1 - 1 and not self._ground_at(c + 1, h)
                if h == g and not self._ground_at(c, h + 1):
                    return GRASS_L if left and not right else GRASS_R if right and not left else GRASS_M
                return SOIL_L if left and not right else SOIL_R if right and not left else SOIL
        return None

    def _ground_at(self, c, h):
        if c < 0 or c >= self.cols:
            return h <= SEAM_GROUND  # the neighbouring segment's ground goes on at the seam
        return any(x0 <= c < x1 and h <= g for x0, x1, g in self.ground_runs)

    def _bridge_tile(self, c, row):
        h = ROWS - row
        for x0, x1, top in self.bridges:
            if x0 <= c < x1 and h == top:
                return PLANK
        return None

    def _cells(self):
        """Walkable cells ordered by top, highest first: a lower cell listed earlier would set a
        hero standing on a higher one falling. Then marks and the victory flag."""
        walk = []
        for x0, x1, h in self.ground_runs:
            walk.append(("dimian", x0 * T, 0, (x1 - x0) * T, h * T))
        for x0, x1, h0, h1 in self.blocks:
            walk.append(("jump1", x0 * T, h0 * T, (x1 - x0) * T, (h1 - h0) * T))
        for x0, x1, h in self.bridges:
            walk.append(("qiao", x0 * T, (h - 1) * T, (x1 - x0) * T, T))
        walk.sort(key=lambda c: (-(c[2] + c[4]), c[1]))
        marks = [(n, cx, cy, w, h) for n, cx, cy, w, h in self.marks]
        return walk, marks + self.extra_cells

    def write(self, path, seed, plan=True):
        if plan:
            self.plan_chaser()
        self._decorate(seed)
        oid = [0]

        def next_id():
            oid[0] += 1
            return oid[0]

        def layer(lid, name, tile_of):
            rows = []
            for r in range(ROWS):
                row = []
                for c in range(self.cols):
                    t = tile_of(c, r)
                    row.append(str(0 if t is None else t + 1))
                rows.append(",".join(row))
            data = ",\n".join(rows)
            return (f' <layer id="{lid}" name="{name}" width="{self.cols}" height="{ROWS}">\n'
                    f'  <data encoding="csv">\n{data}\n</data>\n </layer>\n')

        def rect(name, x, y, w, h):
            # (x, y) is the rectangle's bottom-left in game units; the file counts y from the top.
            return (f'  <object id="{next_id()}" name="{name}" x="{fmt(x)}" y="{fmt(HEIGHT - y - h)}" '
                    f'width="{fmt(w)}" height="{fmt(h)}"/>\n')

        def point(name, x, y):
            return f'  <object id="{next_id()}" name="{name}" x="{fmt(x)}" y="{fmt(HEIGHT - y)}">\n   <point/>\n  </object>\n'

        walk, others = self._cells()
        out = ['<?xml version="1.0" encoding="UTF-8"?>\n',
               f'<map version="1.10" tiledversion="1.10.1" orientation="orthogonal" renderorder="right-down" '
               f'width="{self.cols}" height="{ROWS}" tilewidth="{T}" tileheight="{T}" infinite="0" '
               f'nextlayerid="8" nextobjectid="@NEXT@">\n',
               ' <tileset firstgid="1" source="tiles.tsx"/>\n',
               layer(1, "dimian", self._terrain_tile)]
        if self.bridges:
            out.append(layer(2, "qiao", self._bridge_tile))
        out.append(layer(3, "cs", lambda c, r: self.deco.get((c, r))))
        out.append(' <objectgroup id="4" name="cell">\n')
        for name, x, y, w, h in walk:
            out.append(rect(name, x, y, w, h))
        for name, x, y, w, h in others:
            # The game centres mark rectangles on their point, so the point is written as the corner.
            out.append(rect(name, x, y, w, h))
        out.append(' </objectgroup>\n <objectgroup id="5" name="dj">\n')
        for name, x, y in self.props:
            out.append(point(name, x, y))
        out.append(' </objectgroup>\n <objectgroup id="6" name="prop">\n')
        for name, x, y in self.enemies:
            out.append(point(name, x, y))
        out.append(' </objectgroup>\n')
        if self.markers:
            out.append(' <objectgroup id="7" name="xs">\n')
            for name, x, y, w, h in self.markers:
                out.append(rect(name, x, y, w, h))
            out.append(' </objectgroup>\n')
        out.append('</map>\n')
        text = "".join(out).replace("@NEXT@", str(oid[0] + 1))
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def _touch(a, b):
    return not (a[0] + a[2] < b[0] or b[0] + b[2] < a[0] or a[1] + a[3] < b[1] or b[1] + b[3] < a[1])


def _inside(a, b):
    return (a[0] + a[2] > b[0] + 1 and b[0] + b[2] > a[0] + 1 and a[1] + a[3] > b[1] + 1
            and b[1] + b[3] > a[1] + 1)


def fmt(v):
    v = round(float(v), 2)
    return str(int(v)) if v == int(v) else str(v)
