#!/usr/bin/env python3
"""Writes assets/sprites/look_frozen_dawn.json: the backdrop and scenery of world 2, the frozen dawn.

Pale sky from ice blue above to rose at the horizon, a low sun, frosted ridges far off, snowy pines
in the middle distance, snow drifts low in the mist, and slow snowfall. Every layer is 32 units wide
from x -16 to 16 and its outline repeats at both ends, so the parallax can wrap it.
    python3 tools/looks/frozen_dawn.py        (from the repository root)
"""
import json
import math
import random

from wrapping_layers import FRAME, W, line_above, periodic, ridge

rng = random.Random(2)

sprites = []

sprites.append({"name": "dawn_sky", "shapes": [
    {"kind": "gradient", "offset": [0, 3.25], "size": [80, 10.5], "top": "#5d7aa6", "bottom": "#d8a7b4"},
    {"kind": "gradient", "offset": [0, -5.0], "size": [80, 6.0], "top": "#d8a7b4", "bottom": "#9c8aa8"}]})

sprites.append({"name": "dawn_sun", "shapes": [
    {"kind": "circle", "radius": 2.2, "fill": "#ffd9c012", "outline": "none"},
    {"kind": "circle", "radius": 1.5, "fill": "#ffdcc426", "outline": "none"},
    {"kind": "circle", "radius": 0.95, "fill": "#ffe6d040", "outline": "none"},
    {"kind": "circle", "radius": 0.7, "fill": "#fff0de", "outline": "#f0d0b8", "outlineWidth": 0.04}]})

# High thin clouds lit from below instead of the dusk's stars.
clouds = []
for cx, cy, length in [(-11, 4.6, 3.2), (-3.5, 5.6, 2.4), (4.5, 3.9, 3.6), (10.5, 5.2, 2.0), (-7, 2.6, 1.8)]:
    clouds.append({"kind": "ellipse", "offset": [cx, cy], "radii": [length / 2, 0.12], "fill": "#f6dfe455", "outline": "none"})
    clouds.append({"kind": "ellipse", "offset": [cx + 0.4, cy - 0.1], "radii": [length / 3, 0.07], "fill": "#ffeef080", "outline": "none"})
sprites.append({"name": "dawn_clouds", "shapes": clouds})

back, back_line = ridge(-0.9, [(1, 0.9, 0.3), (2, 0.6, 1.9), (5, 0.25, 0.7)], "#8d9cc0")
front, front_line = ridge(-2.3, [(1, 0.6, 2.2), (3, 0.55, 0.4), (7, 0.2, 1.1)], "#72819f")
sprites.append({"name": "frost_ridges", "shapes": [FRAME, back]
                + line_above(back_line, -0.5, "#f2f7ffa0", 0.07) + [front]
                + line_above(front_line, -2.0, "#eef5ffb0", 0.07)})

# Snowy pines on a pale bank: each pine three stacked triangles with a snow cap on each.
bank, _ = ridge(-3.75, [(1, 0.25, 0.9), (4, 0.12, 2.0)], "#54627f", step=2.0 / 3)
pines = [FRAME, bank]
for x in [-14.2, -12.9, -9.6, -6.8, -5.9, -1.4, 2.6, 3.5, 7.9, 11.3, 12.2, 15.1]:
    h = rng.uniform(2.2, 3.0)
    ground = -3.75 + periodic(x, [(1, 0.25, 0.9), (4, 0.12, 2.0)])
    pines.append({"kind": "rect", "offset": [x, ground + 0.25], "size": [0.16, 0.6], "fill": "#3a3248", "outline": "none"})
    for tier in range(3):
        base = ground + 0.45 + tier * h * 0.27
        half = (0.85 - tier * 0.2) * h / 2.6
        top = base + h * 0.42
        pines.append({"kind": "polygon", "fill": "#3d4a66", "outline": "none",
                      "points": [[round(x - half, 3), round(base, 3)], [round(x + half, 3), round(base, 3)], [x, round(top, 3)]]})
        pines.append({"kind": "polygon", "fill": "#e6eef8", "outline": "none",
                      "points": [[round(x - half * 0.42, 3), round(top - h * 0.42 * 0.42, 3)],
                                 [round(x + half * 0.42, 3), round(top - h * 0.42 * 0.42, 3)], [x, round(top, 3)]]})
sprites.append({"name": "frost_pines", "shapes": pines})

# Snow drifts low in the mist, in front of the path's foot.
drifts = [FRAME]
x = -16.0
while x < 16.0:
    w = rng.uniform(0.9, 1.8)
    cx = x + w / 2
    drifts.append({"kind": "ellipse", "offset": [round(cx, 3), -4.7], "radii": [round(w / 2 + 0.15, 3), round(rng.uniform(0.22, 0.34), 3)],
                   "fill": "#c9d6e8", "outline": "none"})
    drifts.append({"kind": "ellipse", "offset": [round(cx - 0.1, 3), -4.6], "radii": [round(w / 3, 3), 0.1], "fill": "#f2f7fd", "outline": "none"})
    x += w
sprites.append({"name": "snow_drifts", "shapes": drifts})

# Slow snowfall: one 32 x 12 tile of flakes; a 2 x 2 block of it drifts down and left and wraps (SnowDrift).
fall = []
for _ in range(70):
    fall.append({"kind": "circle", "offset": [round(rng.uniform(-16, 16), 3), round(rng.uniform(-6, 6), 3)],
                 "radius": round(rng.choice([0.035, 0.045, 0.06]), 3), "fill": rng.choice(["#ffffffb0", "#ffffff80", "#eef6ffa0"]),
                 "outline": "none"})
sprites.append({"name": "snowfall", "shapes": fall})

# Scenery of the frozen dawn.
sprites.append({"name": "scenery_pine", "pivot": [0, -1.6], "shapes": [
    {"kind": "rect", "offset": [0, -1.3], "size": [0.18, 0.6], "fill": "#3a3248", "outline": "none"},
    {"kind": "polygon", "points": [[-0.8, -1.0], [0.8, -1.0], [0, 0.2]], "fill": "#33405a", "outline": "none"},
    {"kind": "polygon", "points": [[-0.62, -0.35], [0.62, -0.35], [0, 0.75]], "fill": "#384663", "outline": "none"},
    {"kind": "polygon", "points": [[-0.44, 0.25], [0.44, 0.25], [0, 1.2]], "fill": "#3d4b69", "outline": "none"},
    {"kind": "polygon", "points": [[-0.3, -0.3], [0.3, -0.3], [0, 0.2]], "fill": "#e8f0fa", "outline": "none"},
    {"kind": "polygon", "points": [[-0.22, 0.3], [0.22, 0.3], [0, 0.75]], "fill": "#e8f0fa", "outline": "none"},
    {"kind": "polygon", "points": [[-0.16, 0.85], [0.16, 0.85], [0, 1.2]], "fill": "#f2f7fd", "outline": "none"}]})

sprites.append({"name": "scenery_ice_crystal", "shapes": [
    {"kind": "line", "points": [[0, -0.5], [0.04, -0.9], [-0.03, -1.3], [0.02, -1.6]], "width": 0.025, "color": "#e8f0f8a0"},
    {"kind": "polygon", "points": [[0, 0.5], [0.3, 0.0], [0, -0.5], [-0.3, 0.0]], "fill": "#bfe9ffb0", "outline": "#8fbfe0", "outlineWidth": 0.04},
    {"kind": "polygon", "points": [[0, 0.5], [0.3, 0.0], [0, 0.05]], "fill": "#ffffff70", "outline": "none"}]})

sprites.append({"name": "scenery_frost_leaf", "shapes": [
    {"kind": "polygon", "points": [[-0.6, 0], [-0.3, 0.22], [0.1, 0.28], [0.5, 0.15], [0.7, 0], [0.5, -0.15], [0.1, -0.26], [-0.3, -0.2]],
     "fill": "#e8f2fcd0", "outline": "#a8bcd4"},
    {"kind": "line", "points": [[-0.75, 0.02], [-0.3, 0.0], [0.2, 0.02], [0.6, 0.0]], "width": 0.03, "color": "#a8bcd4"}]})

with open("assets/sprites/look_frozen_dawn.json", "w") as f:
    f.write('{\n "sprites": [\n')
    f.write(",\n".join("  " + json.dumps(s) for s in sprites))
    f.write("\n ]\n}\n")
