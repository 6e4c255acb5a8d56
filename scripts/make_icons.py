#!/usr/bin/env python3
"""Draws the window's icons (our own simple shapes) into Data/: logo.ico and the four link icons;
and the logo at the sizes a desktop's menu takes into packaging/icons/ (installed as the
program's icon).

Run it from the repository root when a drawing changes. Needs nothing beyond python3.
"""
import math
import struct
import zlib

SUPERSAMPLE = 4


def png(width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def render(size, shade):
    """shade(x, y) gives an (r, g, b, a) colour for a point of the unit square, or None."""
    rows = []
    n = SUPERSAMPLE
    for py in range(size):
        row = []
        for px in range(size):
            total = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    colour = shade((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    if colour:
                        r, g, b, a = colour
                        total[0] += r * a
                        total[1] += g * a
                        total[2] += b * a
                        total[3] += a
            alpha = total[3] / (n * n)
            if total[3]:
                row.append(tuple(round(c / total[3]) for c in total[:3]) + (round(alpha),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return png(size, size, rows)


def rounded_square(x, y, radius=0.2, margin=0.03):
    lo, hi = margin + radius, 1 - margin - radius
    dx = max(lo - x, 0, x - hi)
    dy = max(lo - y, 0, y - hi)
    return dx * dx + dy * dy <= radius * radius


def in_circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)


def logo(x, y):
    # A storm cloud over three pebbles, with a lightning bolt between them.
    white, slate = (245, 247, 250, 255), (70, 82, 110, 255)
    if in_triangle(x, y, (0.52, 0.42), (0.38, 0.68), (0.5, 0.66)) or \
            in_triangle(x, y, (0.5, 0.6), (0.62, 0.6), (0.44, 0.92)):
        return (255, 204, 40, 255)
    cloud = (in_circle(x, y, 0.32, 0.38, 0.17) or in_circle(x, y, 0.52, 0.3, 0.21) or
             in_circle(x, y, 0.72, 0.4, 0.15) or (0.2 < x < 0.82 and 0.38 < y < 0.54))
    if cloud:
        return slate if y > 0.5 - 0.02 * math.sin(x * 20) else white
    for cx, cy, rx, ry, tone in ((0.2, 0.84, 0.13, 0.08, 150), (0.8, 0.86, 0.12, 0.07, 170)):
        if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1:
            return (tone, tone - 10, tone - 30, 255)
    if in_circle(x, y, 0.5, 0.5, 0.48):
        return (90, 140, 210, 255)
    return None


def twitch(x, y):
    # A purple speech bubble with two bars.
    if not rounded_square(x, y, 0.12):
        return None
    if (0.34 < x < 0.42 or 0.58 < x < 0.66) and 0.28 < y < 0.52:
        return (255, 255, 255, 255)
    return (120, 70, 200, 255)


def twitter(x, y):
    # A sky-blue disc with a white bird made of two circles and a wedge.
    if not in_circle(x, y, 0.5, 0.5, 0.47):
        return None
    body = in_circle(x, y, 0.5, 0.56, 0.18) and y > 0.45
    head = in_circle(x, y, 0.66, 0.4, 0.09)
    wing = in_triangle(x, y, (0.3, 0.34), (0.52, 0.5), (0.34, 0.56))
    beak = in_triangle(x, y, (0.73, 0.36), (0.82, 0.39), (0.73, 0.43))
    if body or head or wing or beak:
        return (255, 255, 255, 255)
    return (40, 160, 235, 255)


def youtube(x, y):
    # A red rounded screen with a white play arrow.
    if not (rounded_square(x, y, 0.16) and 0.16 < y < 0.84):
        return None
    if in_triangle(x, y, (0.4, 0.33), (0.4, 0.67), (0.68, 0.5)):
        return (255, 255, 255, 255)
    return (225, 30, 35, 255)


def bluesky(x, y):
    # A blue square with a white butterfly of four ellipses.
    if not rounded_square(x, y, 0.18):
        return None
    for cx, cy, rx, ry in ((0.34, 0.4, 0.16, 0.13), (0.66, 0.4, 0.16, 0.13),
                           (0.38, 0.62, 0.1, 0.09), (0.62, 0.62, 0.1, 0.09)):
        if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1:
            return (255, 255, 255, 255)
    return (20, 120, 240, 255)


def ico(images):
    """images: list of (size, png bytes); an icon file whose entries are PNG data."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, data = b"", b""
    for size, image in images:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset + len(data))
        data += image
    return header + entries + data


LOGO_SIZES = (16, 32, 48, 256)


def main():
    logos = [(size, render(size, logo)) for size in LOGO_SIZES]
    with open("Data/logo.ico", "wb") as out:
        out.write(ico(logos))
    for size, image in logos:
        with open(f"packaging/icons/pebblestorm-{size}.png", "wb") as out:
            out.write(image)
    for name, shade in (("twitch", twitch), ("twitter", twitter), ("youtube", youtube), ("bluesky", bluesky)):
        with open(f"Data/{name}.png", "wb") as out:
            out.write(render(32, shade))


if __name__ == "__main__":
    main()
