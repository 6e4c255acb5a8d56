#!/usr/bin/env python3
"""Writes the program's own Data/opening_ref.bnr and Data/blank.mth (original work, no game data).

Run it from the repository root when the banner picture or texts change.
"""
import struct

BANNER_SIZE = 0x1960
PICTURE_OFFSET = 0x20
WIDTH, HEIGHT = 96, 32


def rgb5a3_opaque(r, g, b):
    return 0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)


def banner_picture():
    # A storm-blue gradient with a band of pebbles; stored in 4x4 tiles as the format wants.
    def colour(x, y):
        r, g, b = 40 + y * 3, 60 + y * 4, 120 + x
        if (x // 6 + y // 6) % 3 == 0 and 10 <= y < 22:
            r, g, b = 200, 190, 170
        return rgb5a3_opaque(min(r, 255), min(g, 255), min(b, 255))

    texels = bytearray()
    for tile_y in range(0, HEIGHT, 4):
        for tile_x in range(0, WIDTH, 4):
            for y in range(tile_y, tile_y + 4):
                for x in range(tile_x, tile_x + 4):
                    texels += struct.pack(">H", colour(x, y))
    return bytes(texels)


def text_field(text, size):
    data = text.encode("ascii")
    return data + bytes(size - len(data))


def banner():
    data = bytearray(BANNER_SIZE)
    data[0:4] = b"BNR1"
    picture = banner_picture()
    data[PICTURE_OFFSET:PICTURE_OFFSET + len(picture)] = picture
    fields = [
        (0x1820, 32, "Pebblestorm"),
        (0x1840, 32, "Pebblestorm"),
        (0x1860, 64, "Pebblestorm v1.0"),
        (0x18A0, 64, "Pebblestorm developers"),
        (0x18E0, 128, "A randomized game made by Pebblestorm."),
    ]
    for offset, size, text in fields:
        data[offset:offset + size] = text_field(text, size)
    return bytes(data)


def blank_movie():
    # A movie header that announces no frames at all, so nothing plays.
    header = b"MTHP" + struct.pack(">IIIIIIII", 0x00080000, 0, 0, 0, 0, 0, 0, 0)
    return header + bytes(64 - len(header))


if __name__ == "__main__":
    with open("Data/opening_ref.bnr", "wb") as f:
        f.write(banner())
    with open("Data/blank.mth", "wb") as f:
        f.write(blank_movie())
