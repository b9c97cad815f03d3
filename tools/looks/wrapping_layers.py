"""Shapes shared by the world looks: ridge lines that repeat every layer width, so the parallax can
wrap each layer, and thin lines along the parts of a ridge that stand high."""
import math

W = 32.0

# Keeps a layer's box the same as the dusk one's (its wrap threshold depends on it).
FRAME = {"kind": "rect", "size": [W, 0.02], "offset": [0, -6], "fill": "#00000000", "outline": "none"}


def periodic(x, waves):
    """A ridge line that repeats every W units: a sum of sines with whole numbers of periods."""
    return sum(a * math.sin(2 * math.pi * (k * x / W) + p) for k, a, p in waves)


def ridge(base, waves, fill, step=0.5, bottom=-7.5):
    pts = [[-16.0, bottom]]
    x = -16.0
    while x <= 16.0 + 1e-9:
        pts.append([round(x, 3), round(base + periodic(x, waves), 3)])
        x += step
    pts.append([16.0, bottom])
    return {"kind": "polygon", "fill": fill, "outline": "none", "points": pts}, pts[1:-1]


def line_above(line, threshold, color, width):
    """Thin lines along the parts of a ridge that stand above the threshold (frost, lit rims)."""
    shapes, run = [], []
    for p in line:
        if p[1] > threshold:
            run.append(p)
        else:
            if len(run) >= 2:
                shapes.append({"kind": "line", "points": run, "width": width, "color": color})
            run = []
    if len(run) >= 2:
        shapes.append({"kind": "line", "points": run, "width": width, "color": color})
    return shapes
