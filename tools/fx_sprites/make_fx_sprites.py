#!/usr/bin/env python3
"""Draws the particle sprites of content/fx: white shapes with soft alpha, tinted by the particles.

Run from the repository root after changing a shape, then commit the PNGs:
    python3 tools/fx_sprites/make_fx_sprites.py content/fx
"""

import math
import struct
import sys
import zlib

SIZE = 64


def soft_dot(x, y):
    # A disc that fades smoothly from the centre to its rim.
    r = math.hypot(x, y)
    return max(0.0, 1.0 - r) ** 2


def sparkle(x, y):
    # A four-pointed star: two thin crossed rays over a small round core.
    ax, ay = abs(x), abs(y)
    rays = max(math.exp(-(ax * 3.0 + ay * 18.0)), math.exp(-(ay * 3.0 + ax * 18.0)))
    core = math.exp(-(x * x + y * y) * 28.0)
    fade = max(0.0, 1.0 - math.hypot(x, y))
    return min(1.0, (rays + core) * fade)


def write_png(path, shape):
    rows = bytearray()
    for py in range(SIZE):
        rows.append(0)  # no filter
        for px in range(SIZE):
            x = (px + 0.5) / SIZE * 2.0 - 1.0
            y = (py + 0.5) / SIZE * 2.0 - 1.0
            alpha = round(max(0.0, min(1.0, shape(x, y))) * 255)
            rows += bytes((255, 255, 255, alpha))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        out.write(chunk(b"IEND", b""))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "content/fx"
    write_png(f"{folder}/soft_dot.png", soft_dot)
    write_png(f"{folder}/sparkle.png", sparkle)


if __name__ == "__main__":
    main()
