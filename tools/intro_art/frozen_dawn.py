#!/usr/bin/env python3
"""Draws the five pictures of the frozen-dawn cartoon (the story before the second world) as vector
sprites and writes them to assets/sprites/intro_world2.json.

    python3 tools/intro_art/frozen_dawn.py [OUT.json]

Each picture fills 12.8 x 7.2 units, centred on the origin (the cartoon stretches it over the screen).
The random parts (stars, snow, glitter) come from a fixed seed, so the file is the same every run.
"""
import json
import math
import random
import sys
from pathlib import Path

W, H = 12.8, 7.2
L, R, B, T = -W / 2, W / 2, -H / 2, H / 2

# The frozen dawn: a pale sky from ice blue down to rose, a low sun, frosted ridges.
SKY_TOP, SKY_BOTTOM = "#8fb4d8", "#f2c4c4"
SUN, SUN_RIM = "#fff0c8", "#f0d8a8"
RIDGE_FAR, RIDGE_MID, RIDGE_NEAR = "#b9c6e0", "#93a4c8", "#6c7ca4"
FROST = "#eef6ff"
ICE, ICE_RIM = "#bfe9ff", "#8cc4e0"
GLUE, GLUE_RIM = "#e0a030", "#a87018"
STONE, STONE_TOP = "#7a6a5a", "#a08a70"
HOOD, HOOD_DARK, CAPE, FACE, BOOTS = "#d8433b", "#9a2a24", "#b8352e", "#f3d2b5", "#3a2a2a"
TORNADO = "#e8ecf4"

rng = random.Random(2)


def gradient(top, bottom):
    return {"kind": "gradient", "size": [W, H], "top": top, "bottom": bottom}


def circle(x, y, r, fill, outline="none", width=None):
    s = {"kind": "circle", "offset": [x, y], "radius": r, "fill": fill, "outline": outline}
    if width is not None:
        s["outlineWidth"] = width
    return s


def ellipse(x, y, rx, ry, fill, outline="none"):
    return {"kind": "ellipse", "offset": [x, y], "radii": [rx, ry], "fill": fill, "outline": outline}


def rounded(x, y, w, h, r, fill, outline=None, rotation=0):
    s = {"kind": "roundedRect", "offset": [x, y], "size": [w, h], "radius": r, "fill": fill}
    if outline is not None:
        s["outline"] = outline
    if rotation:
        s["rotation"] = rotation
    return s


def rect(x, y, w, h, fill, outline="none"):
    return {"kind": "rect", "offset": [x, y], "size": [w, h], "fill": fill, "outline": outline}


def polygon(points, fill, outline="none"):
    return {"kind": "polygon", "points": [[round(x, 4), round(y, 4)] for x, y in points], "fill": fill,
            "outline": outline}


def line(points, width, color, closed=False):
    s = {"kind": "line", "points": [[round(x, 4), round(y, 4)] for x, y in points], "width": width, "color": color}
    if closed:
        s["closed"] = True
    return s


def ridge(base, amplitude, waves, phase, fill):
    """A band of hills from the bottom edge up to a wavy crest around `base`."""
    n = 24
    crest = []
    for i in range(n + 1):
        x = L + W * i / n
        y = base + amplitude * (0.6 * math.sin(waves * x * 0.5 + phase) + 0.4 * math.sin(waves * x * 1.3 + 2 * phase))
        crest.append((x, y))
    return polygon([(L, B)] + crest + [(R, B)], fill), crest


def frost_caps(crest, depth, color):
    """A light rim along a ridge's crest: the frost on its top."""
    under = [(x, y - depth * (0.6 + 0.4 * math.sin(3 * x))) for x, y in reversed(crest)]
    return polygon(crest + under, color)


def stars(count, top, alpha="70"):
    return [circle(rng.uniform(L + 0.2, R - 0.2), rng.uniform(top, T - 0.2), rng.uniform(0.015, 0.035),
                   "#ffffff" + alpha) for _ in range(count)]


def snow(count, bottom, top, big=0.05):
    return [circle(rng.uniform(L, R), rng.uniform(bottom, top), rng.uniform(0.02, big), "#ffffffc0")
            for _ in range(count)]


def snowflake(x, y, size, glow=True):
    shapes = [circle(x, y, size * 1.1, "#bfe9ff40")] if glow else []
    for k in range(3):
        a = math.pi / 3 * k
        dx, dy = math.cos(a) * size / 2, math.sin(a) * size / 2
        shapes.append(line([(x - dx, y - dy), (x + dx, y + dy)], max(0.03, size * 0.11), "#ffffff"))
    return shapes


def low_sun(x, y, r):
    return [circle(x, y, r * 2.4, "#fff4d818"), circle(x, y, r * 1.6, "#fff0d030"),
            circle(x, y, r, SUN, SUN_RIM, 0.04)]


def ice_platform(x, y, w):
    h = 0.5
    return [rounded(x, y, w, h, 0.14, ICE, ICE_RIM),
            line([(x - w / 2 + 0.2, y + 0.1), (x - w / 2 + 0.7, y + 0.1)], 0.05, "#ffffffd0"),
            line([(x + 0.1, y - 0.05), (x + 0.35, y - 0.05)], 0.04, "#ffffffa0")]


def glue_platform(x, y, w):
    h = 0.5
    shapes = [rounded(x, y, w, h, 0.14, STONE, "#4a3e34"),
              rounded(x, y + h / 2 - 0.06, w - 0.05, 0.16, 0.08, GLUE, GLUE_RIM)]
    for dx, length in ((-w / 3, 0.32), (0.05, 0.22), (w / 4, 0.42)):
        shapes.append(rounded(x + dx, y + h / 2 - 0.1 - length / 2, 0.12, length, 0.06, GLUE, "none"))
        shapes.append(circle(x + dx, y + h / 2 - 0.12 - length, 0.075, GLUE, "none"))
    return shapes


def nilo(x, y, s, pose="stand"):
    """Nilo in her red hood, about 2.6 * s units tall; y is her feet."""
    shapes = []
    hip = y + 0.9 * s
    if pose == "run":
        # leaning forward, cape streaming back, legs apart
        shapes.append(polygon([(x - 0.2 * s, hip + 1.1 * s), (x + 0.25 * s, hip + 1.1 * s),
                               (x - 0.9 * s, hip - 0.1 * s), (x - 1.5 * s, hip + 0.35 * s)], CAPE))
        shapes.append(line([(x - 0.1 * s, hip), (x - 0.6 * s, y + 0.05 * s)], 0.23 * s, BOOTS))
        shapes.append(line([(x + 0.1 * s, hip), (x + 0.6 * s, y + 0.15 * s)], 0.23 * s, BOOTS))
        shapes.append(rounded(x, hip + 0.55 * s, 0.9 * s, 1.35 * s, 0.26 * s, HOOD, HOOD_DARK, rotation=-12))
        shapes.append(line([(x + 0.2 * s, hip + 0.9 * s), (x + 0.75 * s, hip + 0.55 * s)], 0.17 * s, HOOD))
        head = (x + 0.22 * s, hip + 1.55 * s)
        shapes.append(circle(*head, 0.62 * s, HOOD, HOOD_DARK, 0.03))
        shapes.append(circle(head[0] + 0.14 * s, head[1] - 0.05 * s, 0.39 * s, FACE))
    elif pose == "look":
        # standing, seen from behind at an angle, looking out over the valley
        shapes.append(polygon([(x - 0.45 * s, hip + 1.1 * s), (x + 0.45 * s, hip + 1.1 * s),
                               (x + 0.6 * s, hip - 0.6 * s), (x - 0.7 * s, hip - 0.6 * s)], CAPE))
        shapes.append(line([(x - 0.18 * s, hip - 0.4 * s), (x - 0.22 * s, y)], 0.23 * s, BOOTS))
        shapes.append(line([(x + 0.18 * s, hip - 0.4 * s), (x + 0.22 * s, y)], 0.23 * s, BOOTS))
        shapes.append(rounded(x, hip + 0.5 * s, 0.9 * s, 1.3 * s, 0.26 * s, HOOD, HOOD_DARK))
        head = (x + 0.05 * s, hip + 1.5 * s)
        shapes.append(circle(*head, 0.62 * s, HOOD, HOOD_DARK, 0.03))
        shapes.append(circle(head[0] + 0.33 * s, head[1] - 0.08 * s, 0.22 * s, FACE))
    else:
        shapes.append(polygon([(x - 0.45 * s, hip + 1.1 * s), (x + 0.45 * s, hip + 1.1 * s),
                               (x + 0.55 * s, hip - 0.55 * s), (x - 0.55 * s, hip - 0.55 * s)], CAPE))
        shapes.append(line([(x - 0.16 * s, hip - 0.4 * s), (x - 0.2 * s, y)], 0.23 * s, BOOTS))
        shapes.append(line([(x + 0.16 * s, hip - 0.4 * s), (x + 0.2 * s, y)], 0.23 * s, BOOTS))
        shapes.append(rounded(x, hip + 0.5 * s, 0.9 * s, 1.3 * s, 0.26 * s, HOOD, HOOD_DARK))
        head = (x, hip + 1.5 * s)
        shapes.append(circle(*head, 0.62 * s, HOOD, HOOD_DARK, 0.03))
        shapes.append(circle(head[0] + 0.08 * s, head[1] - 0.05 * s, 0.39 * s, FACE))
    return shapes


def tornado(x, y, height, width):
    """Grey-white swirls narrowing to the ground."""
    shapes = []
    rings = 9
    for i in range(rings):
        t = i / (rings - 1)
        cy = y + height * t
        rx = width * (0.15 + 0.85 * t * t)
        shapes.append(ellipse(x + 0.25 * math.sin(4 * t), cy, rx, 0.12 + 0.18 * t, TORNADO + "90"))
    for i in range(5):
        t0 = 0.15 + 0.15 * i
        shapes.append(line([(x - width * t0, y + height * t0), (x + width * t0 * 1.1, y + height * (t0 + 0.08))],
                           0.05, "#ffffffb0"))
    return shapes


def picture1():
    """Dawn over the frozen valley: Nilo on a ridge looks out, the low sun on the horizon."""
    shapes = [gradient(SKY_TOP, SKY_BOTTOM)]
    shapes += stars(14, 1.6, "50")
    shapes += low_sun(3.6, -0.4, 0.7)
    far, crest = ridge(-0.6, 0.35, 1.3, 0.5, RIDGE_FAR)
    shapes += [far, frost_caps(crest, 0.12, FROST + "c0")]
    mid, crest = ridge(-1.5, 0.3, 1.9, 1.7, RIDGE_MID)
    shapes += [mid, frost_caps(crest, 0.1, FROST + "a0")]
    # the ridge she stands on, rising on the left
    near = [(L, B), (L, -0.9), (-4.6, -1.0), (-3.2, -1.5), (-1.6, -2.3), (0.5, -2.9), (R, -3.0), (R, B)]
    shapes.append(polygon(near, RIDGE_NEAR))
    shapes.append(polygon([(L, -0.9), (-4.6, -1.0), (-3.2, -1.5), (-1.6, -2.3), (-1.6, -2.45), (-3.2, -1.68),
                           (-4.6, -1.18), (L, -1.1)], FROST + "e0"))
    shapes += nilo(-4.9, -1.0, 0.45, "look")
    shapes += snow(26, -3.4, 3.4)
    return shapes


def picture2():
    """Her snowflakes scattered over the frozen lake, glittering in the low sun."""
    shapes = [gradient("#9dbee0", "#f4cccc")]
    shapes += low_sun(-3.8, 0.2, 0.55)
    far, crest = ridge(0.1, 0.3, 1.6, 2.1, RIDGE_FAR)
    shapes += [far, frost_caps(crest, 0.1, FROST + "c0")]
    # the lake, with the sun's path on it
    shapes.append(ellipse(0, -1.8, 6.3, 1.7, "#cfeaf8", "#9cc8e0"))
    shapes.append(ellipse(-3.8, -1.2, 0.5, 0.12, "#fff4d8a0"))
    shapes.append(ellipse(-3.6, -1.6, 0.8, 0.1, "#fff4d870"))
    shapes.append(ellipse(-3.3, -2.1, 1.1, 0.09, "#fff4d850"))
    for (x, y), (dx, dy) in (((-1.5, -1.3), (1.4, -0.3)), ((1.0, -2.4), (1.8, 0.2)), ((3.2, -1.5), (0.9, -0.4))):
        shapes.append(line([(x, y), (x + dx, y + dy)], 0.03, "#ffffffa0"))
    for x, y, size in ((-1.8, -1.3, 0.42), (-0.4, -2.1, 0.5), (0.9, -1.0, 0.36), (2.2, -1.8, 0.55),
                       (3.5, -0.8, 0.34), (4.6, -2.0, 0.46), (-2.9, -2.2, 0.4), (0.2, -0.6, 0.28)):
        shapes += snowflake(x, y, size)
    # glints
    for _ in range(18):
        x, y = rng.uniform(-6, 6), rng.uniform(-3.4, -0.5)
        if (x / 6.3) ** 2 + ((y + 1.8) / 1.7) ** 2 < 0.9:
            shapes.append(circle(x, y, rng.uniform(0.02, 0.04), "#ffffff"))
    shapes.append(polygon([(L, B), (L, -2.9), (-4.5, -3.25), (-2, -3.45), (1, -3.4), (4, -3.2), (R, -2.8), (R, B)],
                          RIDGE_NEAR))
    return shapes


def picture3():
    """The tornado moving off across the ice, every stone behind it glazed."""
    shapes = [gradient("#8aa8cc", "#e8bcc4")]
    shapes += low_sun(-4.6, -0.3, 0.5)
    far, crest = ridge(-0.4, 0.4, 1.1, 0.2, RIDGE_FAR)
    shapes += [far, frost_caps(crest, 0.12, FROST + "c0")]
    shapes += tornado(3.6, -1.2, 4.0, 1.3)
    # gusts of whirled ice dust streaming after it
    for x, y, length in ((-0.8, 0.4, 1.4), (0.6, -0.2, 1.8), (-2.4, -0.6, 1.2), (1.4, 0.9, 1.1)):
        shapes.append(line([(x, y), (x + length * 0.5, y + 0.08), (x + length, y + 0.02)], 0.045, "#ffffff70"))
    shapes.append(polygon([(L, B), (L, -1.8), (-3, -2.0), (0, -1.9), (3, -1.7), (R, -1.8), (R, B)], RIDGE_MID))
    # the path of glazed stones, with icicles under them
    for x, y, w in ((-5.0, -1.9, 1.8), (-2.6, -1.5, 1.6), (-0.3, -1.85, 2.0), (2.0, -1.55, 1.5)):
        shapes += ice_platform(x, y, w)
        for k in range(3):
            ix = x - w / 3 + k * w / 3
            shapes.append(polygon([(ix - 0.07, y - 0.24), (ix + 0.07, y - 0.24), (ix, y - 0.55 - 0.1 * k)], ICE))
    shapes += snow(30, -3.4, 3.4, 0.04)
    return shapes


def picture4():
    """Stones held fast in old amber sap: a lost mitten stuck on one of them."""
    shapes = [gradient("#94b6da", "#f0c8c0")]
    shapes += low_sun(0.5, 0.9, 0.5)
    far, crest = ridge(0.3, 0.3, 1.4, 1.1, RIDGE_FAR)
    shapes += [far, frost_caps(crest, 0.1, FROST + "b0")]
    mid, crest = ridge(-1.2, 0.25, 2.2, 0.4, RIDGE_MID)
    shapes += [mid, frost_caps(crest, 0.08, FROST + "90")]
    # an old frozen tree whose sap dripped onto the stones
    shapes.append(polygon([(-5.2, B), (-4.7, B), (-4.75, 1.2), (-5.1, 1.2)], "#4a3a30"))
    shapes.append(line([(-4.9, 0.4), (-3.6, 1.5), (-3.0, 1.6)], 0.14, "#4a3a30"))
    shapes.append(line([(-4.95, 0.9), (-6.0, 1.9)], 0.12, "#4a3a30"))
    shapes.append(line([(-4.0, 1.2), (-3.8, 2.0)], 0.08, "#4a3a30"))
    shapes.append(rounded(-4.72, -0.2, 0.14, 0.7, 0.07, GLUE, "none"))
    shapes.append(circle(-4.72, -0.6, 0.1, GLUE, "none"))
    for x, y, w in ((-2.6, -1.7, 2.2), (0.6, -2.0, 2.4), (3.8, -1.6, 2.0)):
        shapes += glue_platform(x, y, w)
    # a red mitten stuck to the middle stone
    shapes.append(rounded(0.75, -1.62, 0.34, 0.3, 0.12, HOOD, HOOD_DARK, rotation=15))
    shapes.append(rounded(0.55, -1.55, 0.12, 0.18, 0.06, HOOD, HOOD_DARK, rotation=-20))
    shapes += snowflake(3.9, -1.05, 0.34)
    shapes.append(polygon([(L, B), (L, -3.0), (-2, -3.2), (2, -3.3), (R, -3.0), (R, B)], RIDGE_NEAR))
    shapes += snow(20, -3.4, 3.4, 0.04)
    return shapes


def picture5():
    """Nilo sets off along the path of ice and amber, the sun up behind her."""
    shapes = [gradient("#9ec4e6", "#f6d0c8")]
    shapes += low_sun(-3.0, 1.2, 0.6)
    far, crest = ridge(0.0, 0.35, 1.2, 2.6, RIDGE_FAR)
    shapes += [far, frost_caps(crest, 0.12, FROST + "c0")]
    mid, crest = ridge(-1.3, 0.3, 1.8, 0.9, RIDGE_MID)
    shapes += [mid, frost_caps(crest, 0.1, FROST + "a0")]
    shapes += ice_platform(-3.3, -2.0, 3.0)
    shapes += glue_platform(0.6, -1.5, 2.0)
    shapes += ice_platform(3.4, -1.1, 2.2)
    shapes += nilo(-3.0, -1.75, 0.55, "run")
    # her track and the snow she kicks up
    shapes.append(line([(-4.6, -1.72), (-3.6, -1.72)], 0.04, "#ffffffb0"))
    for dx, dy in ((-0.9, 0.15), (-1.2, 0.35), (-1.5, 0.1)):
        shapes.append(circle(-3.0 + dx, -1.6 + dy, 0.06, "#ffffffd0"))
    shapes += snowflake(1.2, -0.5, 0.36)
    shapes += snowflake(3.6, -0.1, 0.4)
    shapes += snowflake(5.4, 0.6, 0.3)
    shapes.append(polygon([(L, B), (L, -3.1), (-1, -3.3), (3, -3.2), (R, -3.0), (R, B)], RIDGE_NEAR))
    shapes += snow(24, -3.4, 3.4, 0.04)
    return shapes


def rounded_numbers(value):
    """Four decimals are far below a pixel and keep the file short."""
    if isinstance(value, float):
        return round(value, 4)
    if isinstance(value, list):
        return [rounded_numbers(v) for v in value]
    if isinstance(value, dict):
        return {k: rounded_numbers(v) for k, v in value.items()}
    return value


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "assets/sprites/intro_world2.json"
    pictures = [picture1, picture2, picture3, picture4, picture5]
    sprites = [{"name": f"intro2_picture{i + 1}", "shapes": draw()} for i, draw in enumerate(pictures)]
    out.write_text(json.dumps(rounded_numbers({"sprites": sprites}), indent=0) + "\n")


if __name__ == "__main__":
    main()
