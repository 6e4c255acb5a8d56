#!/usr/bin/env python3
"""The image a generation run must write, built step by step the plain way, as a test oracle.

usage (in the working folder): reference_build.py SOURCE OUTPUT SEED [--keep-movies]

--keep-movies is build-code mode: the two movies keep their source bytes. The run's command
steps are not modelled: the result is what an empty command string gives. Songs are drawn with
python's own random module, literally as the steps read (a redraw lists the folder again).
"""
import os
import random
import struct
import sys

STRING_TABLE = 14544  # this game's table: 1,212 entries of 12 bytes
TITLE = b"Pebblestorm v1.0 by Quenwick"
BANNER_SUFFIX = " - Pebblestorm v1.0"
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
            for other in files:
                if other.offset > old_offset:
                    other.offset += delta
            return
    print("No file found with name: " + name.decode())


def songs(folder):
    names = [n for n in os.listdir(folder) if n.lower().endswith(".hps") and os.path.isfile(os.path.join(folder, n))]
    return sorted(names, key=os.fsencode)


def random_music(files, used, folder, game_file, attempts=0):
    if not os.path.isdir(folder):
        print("Path not found! " + folder)
        return ""
    entries = songs(folder)
    if not entries:
        return ""
    name = entries[random.randint(0, len(entries) - 1)]
    if name in used and attempts < 10:
        return random_music(files, used, folder, game_file, attempts + 1)
    print(name)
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
    random.seed(seed)  # the colour step seeds again; the music's draws follow its own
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
