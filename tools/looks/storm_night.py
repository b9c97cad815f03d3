#!/usr/bin/env python3
"""Writes assets/sprites/look_storm_night.json: the backdrop and scenery of world 3, the storm night.

A sky from deep teal above to near black at the horizon, an aurora band in green, ridges far off that a
distant flash of lightning lights for a moment, dead trees bent by the gale in the middle distance, rain
streaks slanting in the wind, and wet rocks low in the mist. Every layer is 32 units wide from x -16 to
16 and its outline repeats at both ends, so the parallax can wrap it.
    python3 tools/looks/storm_night.py        (from the repository root)
"""
import json
import math
import random

from wrapping_layers import FRAME, W, line_above, periodic, ridge

rng = random.Random(3)

sprites = []

sprites.append({"name": "storm_sky", "shapes": [
    {"kind": "gradient", "offset": [0, 3.25], "size": [80, 10.5], "top": "#0f3b44", "bottom": "#0a1a20"},
    {"kind": "gradient", "offset": [0, -5.0], "size": [80, 6.0], "top": "#0a1a20", "bottom": "#05090c"}]})

# The aurora: a wavy green band high in the sky, a soft glow with thin rays hanging from it, fading at
# both ends.
aurora = []
for i in range(25):
    x = -12 + i * 1.0
    fade = math.sin(math.pi * i / 24)
    y = 3.9 + 0.4 * math.sin(x * 0.4) + 0.2 * math.sin(x * 1.3 + 1)
    aurora.append({"kind": "ellipse", "offset": [round(x, 3), round(y, 3)], "radii": [0.7, 0.1],
                   "rotation": round(12 * math.cos(x * 0.4), 2), "fill": "#5fe0a0%02x" % int(6 + 18 * fade), "outline": "none"})
for i in range(70):
    x = rng.uniform(-11.5, 12.5)
    fade = math.sin(math.pi * (x + 12) / 25)
    y = 3.9 + 0.4 * math.sin(x * 0.4) + 0.2 * math.sin(x * 1.3 + 1)
    length = rng.uniform(0.5, 1.2)
    aurora.append({"kind": "line", "points": [[round(x, 3), round(y - 0.05, 3)], [round(x + 0.05, 3), round(y + length, 3)]],
                   "width": round(rng.uniform(0.04, 0.09), 3), "color": "#8af5c0%02x" % int(6 + 22 * fade * rng.uniform(0.5, 1))})
sprites.append({"name": "storm_aurora", "shapes": aurora})

# Far lightning: a short forked bolt with a small glow, high in the sky above anything she can reach,
# and the light it throws along the ridge tops for the same moment. Both stay a few units wide, so a
# flash never lights much of the screen.
sprites.append({"name": "storm_flash", "shapes": [
    {"kind": "ellipse", "offset": [0, 0.5], "radii": [0.8, 0.45], "fill": "#b8e0ff30", "outline": "none"},
    {"kind": "line", "points": [[0.05, 1.3], [-0.1, 0.95], [0.08, 0.7], [-0.12, 0.3], [0.03, 0.0]], "width": 0.05, "color": "#eef8ffe0"},
    {"kind": "line", "points": [[0.08, 0.7], [0.28, 0.5], [0.22, 0.28]], "width": 0.035, "color": "#eef8ffb0"}]})
sprites.append({"name": "storm_ridge_glow", "shapes": [
    {"kind": "ellipse", "offset": [0, 0], "radii": [2.4, 0.7], "fill": "#a8d4f020", "outline": "none"},
    {"kind": "ellipse", "offset": [0, 0.05], "radii": [1.3, 0.35], "fill": "#c8e8ff28", "outline": "none"}]})

back, back_line = ridge(-0.8, [(1, 0.9, 1.1), (3, 0.5, 0.2), (6, 0.22, 2.4)], "#16262f")
front, front_line = ridge(-2.2, [(1, 0.6, 0.1), (2, 0.5, 2.7), (7, 0.2, 0.5)], "#101b22")
sprites.append({"name": "storm_ridges", "shapes": [FRAME, back]
                + line_above(back_line, -0.4, "#6fa8c040", 0.05) + [front]
                + line_above(front_line, -1.9, "#5d90a848", 0.05)})

# Dead trees bent by the gale on a dark bank, then rain streaks slanting in the wind over them.
bank, _ = ridge(-3.75, [(1, 0.25, 2.1), (4, 0.12, 0.3)], "#0c151b", step=2.0 / 3)
trees = [FRAME, bank]
for x in [-13.6, -9.9, -6.2, -1.8, 2.9, 7.4, 11.8, 14.9]:
    h = rng.uniform(1.8, 2.6)
    lean = rng.uniform(0.35, 0.6)
    ground = -3.75 + periodic(x, [(1, 0.25, 2.1), (4, 0.12, 0.3)])
    top = [round(x - lean, 3), round(ground + h, 3)]
    trees.append({"kind": "polygon", "fill": "#08100f", "outline": "none",
                  "points": [[round(x - 0.12, 3), round(ground, 3)], [round(x + 0.12, 3), round(ground, 3)], [top[0] + 0.03, top[1]], [top[0] - 0.03, top[1]]]})
    for side, length in ((-1, 0.9), (1, 0.6)):
        at = [round(x - lean * 0.6, 3), round(ground + h * 0.6, 3)]
        tip = [round(at[0] - 0.7 * length, 3), round(at[1] + side * 0.25 + 0.3, 3)]
        trees.append({"kind": "line", "points": [at, tip], "width": 0.05, "color": "#08100f"})
rain = []
for _ in range(90):
    x, y = rng.uniform(-15.5, 15.5), rng.uniform(-4.5, 6.5)
    length = rng.uniform(0.35, 0.7)
    rain.append({"kind": "line", "points": [[round(x, 3), round(y, 3)], [round(x - length * 0.45, 3), round(y - length, 3)]],
                 "width": 0.02, "color": rng.choice(["#a8c8d860", "#c0dae840", "#90b4c850"])})
sprites.append({"name": "storm_trees", "shapes": trees + rain})

# Wet rocks low in the mist, in front of the path's foot, with a sheen where the rain runs off.
rocks = [FRAME]
x = -16.0
while x < 16.0:
    w = rng.uniform(0.8, 1.6)
    cx = x + w / 2
    rocks.append({"kind": "ellipse", "offset": [round(cx, 3), -4.75], "radii": [round(w / 2 + 0.12, 3), round(rng.uniform(0.2, 0.32), 3)],
                  "fill": rng.choice(["#0d1619", "#111c20"]), "outline": "none"})
    rocks.append({"kind": "ellipse", "offset": [round(cx - 0.15, 3), -4.55], "radii": [round(w / 4, 3), 0.04], "fill": "#5d8a9c40", "outline": "none"})
    x += w
sprites.append({"name": "storm_rocks", "shapes": rocks})

# A leaf torn off by the gale that sweeps past in the foreground.
sprites.append({"name": "scenery_storm_leaf", "shapes": [
    {"kind": "polygon", "points": [[-0.6, 0], [-0.3, 0.22], [0.1, 0.28], [0.5, 0.15], [0.7, 0], [0.5, -0.15], [0.1, -0.26], [-0.3, -0.2]],
     "fill": "#2c4a3cd0", "outline": "#1a3028"},
    {"kind": "line", "points": [[-0.75, 0.02], [-0.3, 0.0], [0.2, 0.02], [0.6, 0.0]], "width": 0.03, "color": "#1a3028"}]})

with open("assets/sprites/look_storm_night.json", "w") as f:
    f.write('{\n "sprites": [\n')
    f.write(",\n".join("  " + json.dumps(s) for s in sprites))
    f.write("\n ]\n}\n")
