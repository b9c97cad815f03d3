#!/usr/bin/env python3
"""Shows a screenshot as a person with deuteranopia (no working green cones) sees it.

    tools/deuteranopia.py shot.png shot-deuteranopia.png

Uses the simulation matrix of Machado, Oliveira and Fernandes (2009) at full severity, applied in
linear light. Reads 8-bit RGB, RGBA or palette PNGs without interlacing (what the game's
--screenshot writes, and what ImageMagick makes of a crop) and writes an RGB PNG. Standard library only, so it runs on any machine that runs the game.
Look at the result to check that no state of the interface is told by red against green alone.
"""
import struct
import sys
import zlib

# Rows give the simulated linear red, green and blue from the original linear red, green, blue.
DEUTERANOPIA = (
    (0.367322, 0.860646, -0.227968),
    (0.280085, 0.672501, 0.047413),
    (-0.011820, 0.042940, 0.968881),
)


def to_linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb(c):
    c = min(max(c, 0.0), 1.0)
    c = c * 12.92 if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055
    return int(round(c * 255))


LINEAR = [to_linear(v) for v in range(256)]
STEPS = 4096
SRGB = [to_srgb(i / (STEPS - 1)) for i in range(STEPS)]


def fail(message):
    sys.exit(f"deuteranopia.py: {message}")


def read_png(path):
    try:
        data = open(path, "rb").read()
    except OSError as e:
        fail(f"{path}: {e.strerror}")
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path}: not a PNG file")
    pos, idat, header, palette = 8, [], None, None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        fail(f"{path}: no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 3, 6) or interlace or (colour == 3 and palette is None):
        fail(f"{path}: only 8-bit RGB, RGBA or palette PNGs without interlacing are read "
             f"(this one: depth {depth}, colour type {colour}, interlace {interlace})")
    channels = {2: 3, 3: 1, 6: 4}[colour]
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
            elif kind != 0:
                fail(f"{path}: row {y} has an unknown filter {kind}")
        rows.append(line)
        previous = line
    if colour == 3:  # each byte indexes an RGB triple of the palette
        rows = [bytearray(b"".join(palette[3 * v:3 * v + 3] for v in line)) for line in rows]
        channels = 3
    return width, height, channels, rows


def simulate(width, channels, rows):
    (a, b, c), (d, e, f), (g, h, i) = DEUTERANOPIA
    scale = STEPS - 1
    out = []
    for line in rows:
        sim = bytearray(width * 3)
        for x in range(width):
            r, gr, bl = (LINEAR[v] for v in line[x * channels:x * channels + 3])
            sim[x * 3] = SRGB[min(max(int((a * r + b * gr + c * bl) * scale + 0.5), 0), scale)]
            sim[x * 3 + 1] = SRGB[min(max(int((d * r + e * gr + f * bl) * scale + 0.5), 0), scale)]
            sim[x * 3 + 2] = SRGB[min(max(int((g * r + h * gr + i * bl) * scale + 0.5), 0), scale)]
        out.append(sim)
    return out


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(line) for line in rows)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
    try:
        open(path, "wb").write(png)
    except OSError as e:
        fail(f"{path}: {e.strerror}")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: tools/deuteranopia.py IN.png OUT.png")
    width, height, channels, rows = read_png(sys.argv[1])
    write_png(sys.argv[2], width, height, simulate(width, channels, rows))


if __name__ == "__main__":
    main()
