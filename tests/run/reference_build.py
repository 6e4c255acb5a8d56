#!/usr/bin/env python3
"""The image a generation run must write, built step by step the plain way, as a test oracle.

usage (in the working folder): reference_build.py SOURCE OUTPUT SEED [--keep-movies]

--keep-movies is build-code mode: the two movies keep their source bytes. The run's command
steps are not modelled: the result is what an empty command string gives. The colours are
made again here from Data/colors.json with python's own random module; songs are drawn with it
too, literally as the steps read (a redraw lists the folder again).
"""
import json
import os
import random
import re
import struct
import sys

STRING_TABLE = 14544  # this game's table: 1,212 entries of 12 bytes
# The version as the build defines it.
VERSION = re.search(r"set\(PEBBLE_VERSION (\S+)\)", open(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../cmake/version.cmake")).read()).group(1)
TITLE = f"Pebblestorm v{VERSION} by Quenwick".encode()
BANNER_SUFFIX = f" - Pebblestorm v{VERSION}"
BANNER_FIELD = 0x1860
GRANULE = 32768
REPLACEMENTS = [
    (b"GmTtAll.usd", "Textures/Title Screen/GmTtAll-pebble.usd"),
    (b"MnSlChr.usd", "Textures/CSS/MnSlChr-rando.usd"),
    (b"GrPs.usd", "Data/GrPs-patched.usd"),
]
MOVIES = [b"MvHowto.mth", b"MvOmake15.mth"]
MUSIC = [
    ("battlefield", "hyaku sp_metal sp_zako"), ("bonus", "target menu02"), ("boss", "sp_giga"),
    ("chiptune", "inis1_01 inis2_01 mrider baloon flatzone"), ("depths", "kraid"),
    ("dk", "garden kongo old_dk"), ("fireemblem", "akaneia"), ("final", "hyaku2 sp_end"),
    ("fountain", "izumi"), ("fzero", "mutecity bigblue"), ("gameover", "continue"), ("ice", "icemt"),
    ("kirby", "old_kb greens"), ("mario", "docmari rcruise castle smari3"), ("menu", "menu01 menu3"),
    ("metroid", "zebes"), ("mother", "fourside onetto onetto2"), ("opening", "opening"),
    ("pokemon", "pokesta pstadium pura"), ("siren", "siren"), ("sleep", "1p_qk"),
    ("starfox", "corneria venom"), ("yoshi", "ystory yorster old_ys"), ("young", "saria"),
    ("zelda", "shrine greatbay"),
]
PARTNERS = {"inis1_01": "inis1_02", "inis2_01": "inis2_02"}


def be32(data, at):
    return struct.unpack_from(">I", data, at)[0]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def put(image, offset, data):
    """Writes data at offset, growing the image with zeros when it is too short."""
    if len(image) < offset + len(data):
        image.extend(bytes(offset + len(data) - len(image)))
    image[offset:offset + len(data)] = data


class File:
    def __init__(self, table, at, image):
        self.at = at
        name_at = STRING_TABLE + (be32(table, at) & 0xFFFFFF)
        self.name = bytes(table[name_at:table.index(0, name_at)])
        self.offset = be32(table, at + 4)
        self.data = bytes(image[self.offset:self.offset + be32(table, at + 8)])


def open_files(image):
    table = bytearray(image[be32(image, 0x424):be32(image, 0x424) + be32(image, 0x428)])
    files = [File(table, at, image) for at in range(0, STRING_TABLE, 12) if table[at] == 0]
    files.sort(key=lambda f: f.offset)  # stable: equal offsets keep table order
    return table, files


def replace(files, name, data):
    for f in files:
        if name in f.name:
            old_offset, delta = f.offset, len(data) - len(f.data)
            f.data = data
            shift = -(-delta // 4) * 4  # the disc reads whole words: later files keep 4-byte alignment
            for other in files:
                if other.offset > old_offset:
                    other.offset += shift
            return
    print("No file found with name: " + name.decode())


def songs(folder):
    names = [n for n in os.listdir(folder) if n.lower().endswith(".hps") and os.path.isfile(os.path.join(folder, n))]
    return sorted(names, key=os.fsencode)


def random_music(files, used, folder, game_file, attempts=0):
    if not os.path.isdir(folder):
        print("warning: Path not found! " + folder + "; the track " + game_file + " keeps its own music")
        return ""
    entries = songs(folder)
    if not entries:
        return ""
    name = entries[random.randint(0, len(entries) - 1)]
    if name in used and attempts < 10:
        return random_music(files, used, folder, game_file, attempts + 1)
    print(game_file + ": " + folder + "/" + name)
    replace(files, game_file.encode(), read(folder + "/" + name))
    used.append(name)
    return name


def custom_music(files):
    if not os.path.isdir("music"):
        return
    used = []
    for category, tracks in MUSIC:
        for track in tracks.split():
            name = random_music(files, used, "music/" + category, track + ".hps")
            if track in PARTNERS:
                if name:
                    replace(files, (PARTNERS[track] + ".hps").encode(), read("music/chiptuneintense/" + name))
                else:
                    print("MUSIC ERROR???")


def banner_line(seed):
    line = "".join(c if ord(c) < 128 else "?" for c in seed + BANNER_SUFFIX)
    return line[:63].encode("ascii")


class Colors:
    """The colour state and transforms, drawn from python's random exactly as the run draws."""

    def __init__(self, seed):
        random.seed(seed)
        self.fun = random.randint(0, 100)  # the run's first draw
        self.method, self.adjust, self.swap_select, self.invert = 0, [0, 0, 0], 0, False

    def swap(self, colors):
        drawn = random.randint(0, 3)
        select = self.swap_select if self.method == 0 else drawn
        order = [(1, 2, 0), (2, 1, 0), (0, 2, 1), (1, 0, 2)][select]
        for c in colors:
            c[0:3] = [c[order[0]], c[order[1]], c[order[2]]]

    def randomize(self, colors):
        if self.method == 1:
            for c in colors:
                c[0:3] = [(c[i] + self.adjust[i]) % 255 for i in range(3)]
        elif self.method == 0:
            self.swap(colors)
            for c in colors:
                if self.invert:
                    c[0:3] = [255 - v for v in c[0:3]]
                c[0:3] = [min(255, max(0, c[i] + self.adjust[i])) for i in range(3)]
        else:
            self.swap(colors)
        if self.fun == 100 and self.method != 0:
            self.adjust = [random.randint(-128, 128) for _ in range(3)]
        elif random.randint(0, 100) < self.fun / 8 and self.method != 0:
            self.adjust = [random.randint(-10, 10) for _ in range(3)]


def rgb565(v):
    return [8 * (v >> 11 & 31), 4 * (v >> 5 & 63), 8 * (v & 31), 255]


def to565(c):
    return (c[0] // 8) << 11 | (c[1] // 4) << 5 | c[2] // 8


def rgb5a3(v):
    if v & 0x8000:
        return [8 * (v >> 10 & 31), 8 * (v >> 5 & 31), 8 * (v & 31), 255]
    return [17 * (v >> 8 & 15), 17 * (v >> 4 & 15), 17 * (v & 15), 32 * (v >> 12 & 7)]


def to5a3(c):
    if c[3] == 255:
        return 0x8000 | (c[0] // 8) << 10 | (c[1] // 8) << 5 | c[2] // 8
    return (c[3] // 32) << 12 | (c[0] // 17) << 8 | (c[1] // 17) << 4 | c[2] // 17


def vertex(v):
    return [8 * (v >> 10 & 31), 8 * (v >> 5 & 31), 8 * (v & 31), 255 if v & 0x8000 else 0]


def to_vertex(c):
    return (0x8000 if c[3] > 0 else 0) | (c[0] // 8) << 10 | (c[1] // 8) << 5 | c[2] // 8


def recolor_texture(colors, data, offset, size, fmt):
    be16 = lambda at: struct.unpack_from(">H", data, at)[0]
    if fmt in ("RGB565", "RGB5A3"):
        decode, encode = (rgb565, to565) if fmt == "RGB565" else (rgb5a3, to5a3)
        texels = [decode(be16(offset + 2 * i)) for i in range(size // 2)]
        colors.randomize(texels)
        for i, c in enumerate(texels):
            struct.pack_into(">H", data, offset + 2 * i, encode(c))
    elif fmt == "RGBA8":
        pixels = []
        for t in range(size // 64):
            at = offset + 64 * t
            pixels += [[data[at + 2 * k + 1], data[at + 32 + 2 * k], data[at + 33 + 2 * k], data[at + 2 * k]] for k in range(16)]
        colors.randomize(pixels)
        for i, c in enumerate(pixels):
            at = offset + 64 * (i // 16) + 2 * (i % 16)
            data[at], data[at + 1], data[at + 32], data[at + 33] = c[3], c[0], c[1], c[2]
    else:
        blocks = [(rgb565(be16(offset + 8 * b)), rgb565(be16(offset + 8 * b + 2)),
                   be16(offset + 8 * b) <= be16(offset + 8 * b + 2)) for b in range(size // 8)]
        for c0, c1, _ in blocks:
            colors.randomize([c0, c1])
        for b, (c0, c1, three_colour) in enumerate(blocks):
            v0, v1 = to565(c0), to565(c1)
            while three_colour and v0 > v1:
                v0 -= 2048 if v0 > 2048 else 32 if v0 > 32 else 1
            while not three_colour and v0 < v1:
                v0 += 2048 if v0 < 63487 else 32 if v0 < 65503 else 1
            if not three_colour and v0 == v1:  # equal would mean three colours and transparency
                v0, v1 = (v0, v1 - 1) if v1 > 0 else (v0 + 1, v1)
            struct.pack_into(">HH", data, offset + 8 * b, v0, v1)


RECORDS = {"CF1Color": (5, [(2, 3, 4)]), "CF2Color": (12, [(2, 3, 4), (9, 10, 11)]),
           "ZeroSeven": (12, [(4, 5, 6), (8, 9, 10)]), "FourTwoFourEight": (18, [(0, 1, 2), (4, 5, 6)])}
KIND_ORDER = ["CF1Color", "CF2Color", "ZeroSeven", "FourTwoFourEight", "Matrix"]


def randomize_all(colors, data, records):
    copies = {kind: [] for kind in KIND_ORDER}
    for r in records:
        at = r["offset"]
        if r["kind"] == "Matrix":
            step = 2 + r.get("dimension", 3)
            length = 4 + struct.unpack_from(">H", data, at + 1)[0] * step
        else:
            length = RECORDS[r["kind"]][0]
        copies[r["kind"]].append((at, bytearray(data[at:at + length]), r.get("dimension", 3)))
    singles = [[rec[2], rec[3], rec[4], 255] for _, rec, _ in copies["CF1Color"]]
    colors.randomize(singles)
    for (_, rec, _), c in zip(copies["CF1Color"], singles):
        rec[2:5] = bytes(c[0:3])
    for kind in KIND_ORDER[1:4]:
        for _, rec, _ in copies[kind]:
            pair = [[rec[i] for i in spot] + [255] for spot in RECORDS[kind][1]]
            colors.randomize(pair)
            for spot, c in zip(RECORDS[kind][1], pair):
                for i, v in zip(spot, c[0:3]):
                    rec[i] = v
    for _, rec, dimension in copies["Matrix"]:
        spots = [4 + i * (2 + dimension) for i in range(struct.unpack_from(">H", rec, 1)[0])]
        vertices = [vertex(struct.unpack_from(">H", rec, at)[0]) for at in spots]
        colors.randomize(vertices)
        for at, c in zip(spots, vertices):
            struct.pack_into(">H", rec, at, to_vertex(c))
    for kind in KIND_ORDER:
        for at, rec, _ in copies[kind]:
            data[at:at + len(rec)] = rec


def recolor(files, seed):
    colors = Colors(seed)
    random.seed(seed)
    datas = {}

    def data_of(name):
        f = next(f for f in files if name.encode() in f.name)
        if id(f) not in datas:
            datas[id(f)] = f.data = bytearray(f.data)
        return f.data

    with open("Data/colors.json") as f:
        catalogue = json.load(f)
    for group in catalogue["groups"]:
        for token in group.get("start", []):
            if token == "method":
                colors.method = random.randint(0, 2)
            elif token == "method 0":
                colors.method = 0
            elif token.startswith("offsets "):
                n = int(token.split()[1])
                colors.adjust = [random.randint(-n, n) for _ in range(3)]
            elif token == "swap":
                colors.swap_select = random.randint(0, 3)
            elif token == "invert":
                colors.invert = random.randint(0, 100) < 10
        data = data_of(group["file"])
        for t in group.get("textures", []):
            recolor_texture(colors, data, t["offset"], t["size"], t["format"])
        if "select_texture" in group:
            t = group["select_texture"]
            recolor_texture(colors, data_of(t["file"]), t["offset"], t["size"], t["format"])
        if group.get("randomize_all"):
            randomize_all(colors, data, group.get("records", []))


def main():
    source, output, seed = sys.argv[1:4]
    keep_movies = sys.argv[4:] == ["--keep-movies"]
    image = bytearray(read(source))
    table, files = open_files(image)

    dol = be32(image, 0x420)
    put(image, dol, read("Data/patched.dol"))
    # The extra data section: file offset, load address and size of the ninth data slot.
    for slot, value in ((0x3C, 0x4385E0), (0x84, 0x804DEC00), (0xCC, 0x20)):
        struct.pack_into(">I", image, dol + slot, value)
    put(image, 0x20, TITLE.ljust(992, b"\0"))
    banner = bytearray(read("Data/opening_ref.bnr"))
    banner[BANNER_FIELD:BANNER_FIELD + 64] = banner_line(seed).ljust(64, b"\0")
    replace(files, b"opening.bnr", bytes(banner))
    for name, path in REPLACEMENTS:
        replace(files, name, read(path))
    recolor(files, seed)
    custom_music(files)
    if not keep_movies:
        for movie in MOVIES:
            replace(files, movie, read("Data/blank.mth"))

    for f in files:
        struct.pack_into(">II", table, f.at + 4, f.offset, len(f.data))
    put(image, be32(image, 0x424), table)
    end = be32(image, 0x424) + len(table)
    for f in files:
        put(image, f.offset, f.data)
        end = max(end, f.offset + len(f.data))
    padded = -(-end // GRANULE) * GRANULE
    put(image, end, bytes(padded - end))
    del image[padded:]
    with open(output, "wb") as f:
        f.write(image)


if __name__ == "__main__":
    main()
