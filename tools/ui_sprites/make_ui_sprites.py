#!/usr/bin/env python3
"""Draws the window and panel sprites of content/ui: rounded cards with a soft frame, the rounded
primary and small buttons, the badge disc and the table cells' glow (white, tinted by their image
colour), the header's buttons, the name tag, the lesson's caption card, the green check mark of the
quest panel and the hint's glow ring.

A window or panel card is drawn small and shown sliced: its image in the template has "sliceBorder" set
to the card's corner radius plus its frame width, so the corners and the frame keep their size and only
the flat middle stretches to the card's rectangle. Any other sprite is drawn at the exact size of the
rectangle that shows it, so its corners stay round; change the size here together with the template.
Run from the repository root, then commit the PNGs:
    python3 tools/ui_sprites/make_ui_sprites.py content/ui
"""

import math
import struct
import sys
import zlib

CARD = (0xFF, 0xF8, 0xEE)
FRAME = (0xD9, 0xBF, 0x9C)
WHITE = (0xFF, 0xFF, 0xFF)
GREEN = (0x6B, 0xAF, 0x5B)
BUTTON = (0xF6, 0xE7, 0xD2)

# The sliced cards, name: (corner radius, frame width); the templates' "sliceBorder" is their sum. Every
# window (start, level completed, new recipe, dish, settings, dialog, credits) shows the window card, the
# header and the lesson's captions the panel card.
CARDS = {
    "window_card": (48, 8),
    "panel_card": (40, 6),
}
# Pixels of flat middle between a card's borders: what stretches.
CARD_MIDDLE = 4

# name: (width, height, corner radius, frame width, fill, frame); a frame width of 0 draws no frame.
ROUNDED = {
    "header_button": (130, 130, 34, 4, BUTTON, FRAME),
    "header_pill": (280, 130, 34, 4, BUTTON, FRAME),
    "badge_disc": (56, 56, 28, 0, WHITE, WHITE),
    "primary_button": (620, 150, 56, 0, WHITE, WHITE),
    "small_button": (220, 130, 44, 0, WHITE, WHITE),
    "cell_glow": (204, 204, 44, 0, WHITE, WHITE),
    "name_tag": (480, 100, 40, 4, CARD, FRAME),
    "cookbook_cell": (236, 300, 30, 4, CARD, FRAME),
    "toggle_button": (480, 130, 34, 4, BUTTON, FRAME),
    "slider_track": (400, 30, 15, 0, WHITE, WHITE),
    "switch_track": (150, 80, 40, 0, WHITE, WHITE),
    "knob_disc": (72, 72, 36, 0, WHITE, WHITE),
}
CHECK_SIZE = 96
# The hint's glow: a white ring with a soft outer halo, tinted by its image colour, over a cell.
GLOW_SIZE = 200


def rounded_distance(px, py, width, height, radius):
    # Signed distance from the pixel centre to the rounded rectangle's edge (negative inside).
    x = abs(px + 0.5 - width / 2.0) - (width / 2.0 - radius)
    y = abs(py + 0.5 - height / 2.0) - (height / 2.0 - radius)
    outside = math.hypot(max(x, 0.0), max(y, 0.0))
    inside = min(max(x, y), 0.0)
    return outside + inside - radius


def coverage(distance):
    # Anti-aliasing: one pixel of soft edge.
    return max(0.0, min(1.0, 0.5 - distance))


def rounded_pixel(px, py, shape):
    width, height, radius, frame, fill, frame_colour = shape
    distance = rounded_distance(px, py, width, height, radius)
    alpha = coverage(distance)
    if frame > 0:
        # Blend from the frame colour to the fill across the frame's inner edge.
        inner = coverage(distance + frame)
        colour = tuple(round(f * (1.0 - inner) + c * inner) for f, c in zip(frame_colour, fill))
    else:
        colour = fill
    return colour + (round(alpha * 255),)


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def check_pixel(px, py, _shape):
    # A green disc with a white tick (image rows run top to bottom).
    size = CHECK_SIZE
    x, y = px + 0.5, py + 0.5
    disc = coverage(math.hypot(x - size / 2.0, y - size / 2.0) - size / 2.0 + 1.0)
    stroke = size * 0.055
    tick = min(segment_distance(x, y, size * 0.27, size * 0.52, size * 0.43, size * 0.68),
               segment_distance(x, y, size * 0.43, size * 0.68, size * 0.74, size * 0.35))
    white = coverage(tick - stroke)
    colour = tuple(round(g * (1.0 - white) + w * white) for g, w in zip(GREEN, WHITE))
    return colour + (round(disc * 255),)


def glow_pixel(px, py, _shape):
    size = GLOW_SIZE
    distance = math.hypot(px + 0.5 - size / 2.0, py + 0.5 - size / 2.0)
    ring = coverage(abs(distance - size * 0.43) - size * 0.035)
    halo = max(0.0, 1.0 - abs(distance - size * 0.43) / (size * 0.07)) * 0.45
    return WHITE + (round(max(ring, halo) * 255),)


def write_png(path, width, height, pixel, shape):
    rows = bytearray()
    for py in range(height):
        rows.append(0)  # no filter
        for px in range(width):
            rows += bytes(pixel(px, py, shape))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        out.write(chunk(b"IEND", b""))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "content/ui"
    for name, (radius, frame) in CARDS.items():
        side = 2 * (radius + frame) + CARD_MIDDLE
        write_png(f"{folder}/{name}.png", side, side, rounded_pixel, (side, side, radius, frame, CARD, FRAME))
    for name, shape in ROUNDED.items():
        write_png(f"{folder}/{name}.png", shape[0], shape[1], rounded_pixel, shape)
    write_png(f"{folder}/check.png", CHECK_SIZE, CHECK_SIZE, check_pixel, None)
    write_png(f"{folder}/hint_glow.png", GLOW_SIZE, GLOW_SIZE, glow_pixel, None)


if __name__ == "__main__":
    main()
