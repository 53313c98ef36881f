#!/usr/bin/env python3
"""Draws the page's icons (web/telva-icon-192.png and web/telva-icon-512.png): two of the board's cards
on black, the front one with a T. Standard library only; run it again after changing the picture.
"""

import os
import struct
import sys
import zlib

BLACK = (0, 0, 0)
BLUE = (0, 0, 170)
RED = (170, 0, 0)
WHITE = (255, 255, 255)
YELLOW = (255, 255, 85)


def inside_rounded(x, y, left, top, right, bottom, radius):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def colour_at(u, v):
    """The picture at (u, v) in 0..1: kept inside the middle 80 %, so a round mask cuts nothing."""
    def card(dx, dy, fill):
        left, top, right, bottom = 0.30 + dx, 0.18 + dy, 0.62 + dx, 0.66 + dy
        if inside_rounded(u, v, left, top, right, bottom, 0.05):
            inner = inside_rounded(u, v, left + 0.025, top + 0.025, right - 0.025, bottom - 0.025,
                                   0.03)
            return fill if inner else WHITE
        return None

    front = card(0.08, 0.16, RED)
    if front is not None:
        # The T on the front card.
        if front == RED and (0.44 <= u <= 0.64 and 0.44 <= v <= 0.49 or
                             0.515 <= u <= 0.565 and 0.44 <= v <= 0.70):
            return YELLOW
        return front
    back = card(0.0, 0.0, BLUE)
    return back if back is not None else BLACK


def png(size):
    samples = 3  # 3 x 3 samples a pixel smooth the edges
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            total = [0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((x + (sx + 0.5) / samples) / size,
                                  (y + (sy + 0.5) / samples) / size)
                    for i in range(3):
                        total[i] += c[i]
            row += bytes(t // (samples * samples) for t in total)
        rows.append(bytes(row))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web")
    for size in (192, 512):
        path = os.path.join(folder, "telva-icon-%d.png" % size)
        with open(path, "wb") as f:
            f.write(png(size))
        print(path)


if __name__ == "__main__":
    sys.exit(main())
