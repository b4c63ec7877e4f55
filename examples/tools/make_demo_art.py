#!/usr/bin/env python3
"""Draws the demo's images and writes them as PNG files into the project.

Only the standard library is used (zlib and struct write the PNGs), so the
art can be made again anywhere: python3 examples/tools/make_demo_art.py
Every image comes from a small character map or a seeded formula, so the
output is the same on every run.
"""
import os
import random
import struct
import zlib

PROJECT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "demo")

CLEAR = (0, 0, 0, 0)


def write_png(path, pixels):
    """Writes rows of (r, g, b, a) tuples as an 8-bit RGBA PNG."""
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def from_map(rows, palette):
    assert all(len(row) == len(rows[0]) for row in rows), rows
    return [[palette[c] for c in row] for row in rows]


# The player: a small explorer seen from the front; four walking frames
# that differ in the legs and arms.
PLAYER_PALETTE = {
    ".": CLEAR,
    "k": (28, 24, 40, 255),     # outline
    "h": (122, 70, 38, 255),    # hair
    "s": (250, 204, 160, 255),  # skin
    "e": (20, 20, 30, 255),     # eyes
    "b": (58, 110, 220, 255),   # shirt
    "B": (36, 70, 160, 255),    # shirt shade
    "p": (60, 52, 70, 255),     # trousers
    "f": (110, 60, 30, 255),    # shoes
}
PLAYER_TOP = [
    ".....kkkkkk.....",
    "....khhhhhhk....",
    "...khhhhhhhhk...",
    "...khssssssshk..",
    "...kssessessk...",
    "...kssssssssk...",
    "....kssssssk....",
    "...kkbbbbbbkk...",
]
PLAYER_LEGS = [
    [  # standing
        "..ksbbbbbbbbsk..",
        "..ksbbbbbbbbsk..",
        "..kkBBBBBBBBkk..",
        "...kppppppppk...",
        "...kppk..kppk...",
        "...kppk..kppk...",
        "...kffk..kffk...",
        "...kkkk..kkkk...",
    ],
    [  # left foot forward
        "..ksbbbbbbbbk...",
        "..ksbbbbbbbbsk..",
        "...kBBBBBBBBsk..",
        "...kppppppppk...",
        "..kppk...kppk...",
        "..kppk....kpk...",
        "..kffk....kfk...",
        "..kkkk....kkk...",
    ],
    [  # standing, arms the other way
        "..ksbbbbbbbbsk..",
        "..ksbbbbbbbbsk..",
        "..kkBBBBBBBBkk..",
        "...kppppppppk...",
        "...kppk..kppk...",
        "...kppk..kppk...",
        "...kffk..kffk...",
        "...kkkk..kkkk...",
    ],
    [  # right foot forward
        "...kbbbbbbbbsk..",
        "..ksbbbbbbbbsk..",
        "..ksBBBBBBBBk...",
        "...kppppppppk...",
        "...kppk...kppk..",
        "...kpk....kppk..",
        "...kfk....kffk..",
        "...kkk....kkkk..",
    ],
]


def player_frames():
    return [from_map(PLAYER_TOP + legs, PLAYER_PALETTE) for legs in PLAYER_LEGS]


def gem_frames():
    """A gem that turns: a diamond whose width shrinks and grows again."""
    size = 16
    frames = []
    for half_width in (6, 4, 2, 4):
        rows = []
        for y in range(size):
            row = []
            dy = abs(y - 7.5)
            for x in range(size):
                dx = abs(x - 7.5)
                reach = half_width * (1 - dy / 7.5) + 0.5
                if dy > 7 or dx > reach:
                    row.append(CLEAR)
                elif dx > reach - 1.2:
                    row.append((120, 20, 90, 255))       # edge
                elif x < 8 and y < 8:
                    row.append((255, 170, 230, 255))     # lit facet
                elif x >= 8 and y >= 8:
                    row.append((190, 40, 150, 255))      # dark facet
                else:
                    row.append((235, 90, 200, 255))
            rows.append(row)
        if half_width == 6:
            for x, y in ((5, 4), (6, 4), (5, 5)):
                rows[y][x] = (255, 255, 255, 255)         # sparkle
        frames.append(rows)
    return frames


def enemy_frames():
    """A spiky red ball with eyes; its spikes point straight, then diagonally."""
    size = 16
    frames = []
    for spikes in ((0, 1), (1, 1)):
        rows = [[CLEAR] * size for _ in range(size)]
        for y in range(size):
            for x in range(size):
                d2 = (x - 7.5) ** 2 + (y - 7.5) ** 2
                if d2 <= 25:
                    shade = 255 - int(d2 * 3)
                    rows[y][x] = (shade, 40, 40, 255)
                elif d2 <= 30:
                    rows[y][x] = (90, 10, 10, 255)
        diagonal = spikes == (1, 1)
        points = ([(0, 7), (0, 8), (15, 7), (15, 8), (7, 0), (8, 0), (7, 15), (8, 15),
                   (1, 7), (1, 8), (14, 7), (14, 8), (7, 1), (8, 1), (7, 14), (8, 14)]
                  if not diagonal else
                  [(1, 1), (2, 2), (14, 1), (13, 2), (1, 14), (2, 13), (14, 14), (13, 13),
                   (3, 3), (12, 3), (3, 12), (12, 12)])
        for x, y in points:
            rows[y][x] = (240, 240, 200, 255)
        for x, y in ((5, 6), (10, 6)):
            rows[y][x] = (255, 255, 255, 255)
            rows[y + 1][x] = (0, 0, 0, 255)
        frames.append(rows)
    return frames


def grass_tile():
    """A 32 x 32 grass tile that repeats without seams."""
    rng = random.Random(7)
    size = 32
    rows = [[(72, 150, 64, 255)] * size for _ in range(size)]
    for _ in range(70):
        x, y = rng.randrange(size), rng.randrange(size)
        light = rng.random() < 0.5
        colour = (96, 178, 80, 255) if light else (54, 120, 50, 255)
        rows[y][x] = colour
        rows[(y + 1) % size][x] = colour
    return rows


def decor_tiles():
    """A 32 x 16 tile sheet: a flower and a stone, 16 x 16 each."""
    palette = {".": CLEAR, "w": (250, 250, 250, 255), "y": (250, 210, 40, 255),
               "g": (40, 110, 40, 255), "r": (140, 140, 150, 255), "R": (100, 100, 112, 255),
               "l": (190, 190, 200, 255), "k": (50, 50, 60, 255)}
    flower = [
        "................",
        "................",
        "......ww........",
        ".....wwww.......",
        "....wwyyww......",
        ".....wyyw.......",
        "......ww........",
        ".......g........",
        ".......g..ww....",
        "....g..g.wyyw...",
        ".....g.g..ww....",
        "......gg...g....",
        ".......g..g.....",
        ".......gg.......",
        "................",
        "................",
    ]
    stone = [
        "................",
        "................",
        "................",
        "................",
        ".....kkkkk......",
        "....kllrrrkk....",
        "...klllrrrrRk...",
        "..klllrrrrrRRk..",
        "..krrrrrrrrRRk..",
        "..krrrrrrrRRRk..",
        "...kRRRRRRRRk...",
        "....kkkkkkkk....",
        "................",
        "................",
        "................",
        "................",
    ]
    return [f + s for f, s in zip(from_map(flower, palette), from_map(stone, palette))]


def main():
    def sprite(name, frames):
        for i, frame in enumerate(frames):
            write_png(os.path.join(PROJECT, "sprites", name, f"{i}.png"), frame)

    sprite("0_spr_player", player_frames())
    sprite("1_spr_gem", gem_frames())
    sprite("2_spr_enemy", enemy_frames())
    write_png(os.path.join(PROJECT, "backgrounds", "0_bg_grass.png"), grass_tile())
    write_png(os.path.join(PROJECT, "backgrounds", "1_bg_decor.png"), decor_tiles())


if __name__ == "__main__":
    main()
