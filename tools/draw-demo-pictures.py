#!/usr/bin/env python3
"""Draws the demo game's pictures (demo/pictures/*.png) from code, so that they belong to this
project and can be drawn again or changed here. The build turns each PNG into a g00 with
tools/png_g00; a picture edited in any paint program works as well.

    python3 tools/draw-demo-pictures.py [FOLDER]      (default: demo/pictures)
"""
import math
import os
import struct
import sys
import zlib

W, H = 640, 480


def write_png(path, width, height, rows, alpha):
    """rows: one list of (r, g, b[, a]) per row."""
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw.extend(pixel[:4] if alpha else pixel[:3])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def sky(y, top, bottom, horizon):
    return mix(top, bottom, y / horizon)


def dawn():
    """The start: a dawn sky over dark hills with the sun coming up."""
    horizon = 330
    sun_x, sun_y, sun_r = 420, 330, 56
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            hill = horizon - 30 * math.sin(x / 95.0) - 18 * math.sin(x / 37.0 + 1.0)
            if y >= hill:
                pixel = mix((46, 52, 70), (18, 22, 32), (y - hill) / (H - hill))
            else:
                pixel = sky(y, (22, 26, 70), (246, 160, 96), horizon)
                d = math.hypot(x - sun_x, y - sun_y)
                if d <= sun_r:
                    pixel = (255, 228, 170)
                elif d <= sun_r * 2.5:
                    pixel = mix(pixel, (255, 210, 150), (sun_r * 2.5 - d) / (sun_r * 1.5) * 0.6)
            row.append(pixel)
        rows.append(row)
    return rows


SEA_HORIZON = 250
GULL_Y = 96  # the gull's row in the sea picture (the scene draws it there)


def sea_sky(y):
    return sky(y, (96, 160, 226), (210, 232, 248), SEA_HORIZON)


def sea():
    """The first answer: a bright sea under a clear sky."""
    horizon = SEA_HORIZON
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            if y < horizon:
                pixel = sea_sky(y)
            else:
                depth = (y - horizon) / (H - horizon)
                pixel = mix((54, 128, 184), (12, 54, 110), depth)
                wave = math.sin(x / (14 + 30 * depth) + y * 0.9) * math.sin(y / 3.0)
                if wave > 0.82:
                    pixel = mix(pixel, (236, 246, 255), 0.7)
            row.append(pixel)
        rows.append(row)
    return rows


def town():
    """The second answer: a town's roofs and lit windows at dusk."""
    seed = 12345

    def rand():
        nonlocal seed
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        return seed

    heights = []
    x = 0
    while x < W:
        width = 50 + rand() % 60
        heights.append((x, min(x + width, W), 200 + rand() % 150))
        x += width + 6
    lit = {}
    for left, right, top in heights:
        for wy in range(top + 14, H - 24, 26):
            for wx in range(left + 10, right - 14, 20):
                if rand() % 3 != 0:
                    lit[(wx, wy)] = True
    rows = [[sky(y, (52, 36, 92), (236, 128, 86), 320) for _ in range(W)] for y in range(H)]
    for left, right, top in heights:
        for y in range(top, H):
            for x in range(left, right):
                rows[y][x] = (30, 30, 46)
    for (wx, wy) in lit:
        for y in range(wy, wy + 12):
            for x in range(wx, wx + 8):
                rows[y][x] = (250, 212, 124)
    return rows


def clouds():
    """A strip of dusk clouds for the town's hik: it tiles sideways, so that the hik's auto
    scroll can move it across the sky without a seam."""
    width, height = 320, 140
    # Puffs (x, y, radius x, radius y); x wraps around the strip's width.
    puffs = [(40, 60, 46, 20), (82, 48, 34, 22), (120, 64, 40, 16), (210, 92, 54, 18),
             (250, 80, 30, 20), (290, 98, 36, 14)]
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            cover = 0.0
            for px, py, rx, ry in puffs:
                dx = abs(x - px)
                dx = min(dx, width - dx)
                d = (dx / rx) ** 2 + ((y - py) / ry) ** 2
                cover = max(cover, 1.0 - d)
            alpha = int(round(min(max(cover * 2.0, 0.0), 1.0) * 200))
            shade = mix((255, 226, 214), (196, 150, 170), (y - 40) / 80)
            row.append(shade + (alpha,))
        rows.append(row)
    return rows


def rounded_plate(width, height, radius, border, fill):
    """A see-through plate of the fill colour with a light, rounded border."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            # Distance into the rounded rectangle from its edge.
            cx = min(max(x, radius), width - 1 - radius)
            cy = min(max(y, radius), height - 1 - radius)
            inside = radius - math.hypot(x - cx, y - cy)
            if x >= radius and x < width - radius or y >= radius and y < height - radius:
                inside = min(x, y, width - 1 - x, height - 1 - y) + 1
            if inside <= 0:
                row.append((0, 0, 0, 0))
            elif inside <= border:
                row.append((210, 220, 246, 255))
            else:
                row.append(fill)
        rows.append(row)
    return rows


def window_frame():
    """The message window's frame: a light, rounded border around an empty middle."""
    return rounded_plate(620, 130, 14, 3, (0, 0, 0, 0))


def window_back():
    """The frame's background: a white plate of the frame's shape, which the window draws in the
    player's window-background colour ("#WINDOW_ATTR=", the window background dialog)."""
    return rounded_plate(620, 130, 14, 0, (255, 255, 255, 255))


def key_cursor():
    """The key-wait cursor: eight 16 x 16 cells of a small triangle bobbing down and up."""
    cells, size = 8, 16
    bob = [0, 1, 2, 3, 4, 3, 2, 1]
    rows = [[(0, 0, 0, 0)] * (cells * size) for _ in range(size)]
    for cell in range(cells):
        for y in range(6):
            for x in range(y, 12 - y):
                rows[3 + bob[cell] + y][cell * size + 2 + x] = (255, 236, 172, 255)
    return rows


def sysbtn_panel():
    """The system buttons' panel: a small plate in the window's style."""
    return rounded_plate(116, 40, 8, 2, (16, 24, 52, 160))


def sysbtn_icon(button, x, y):
    """Whether pixel x, y (0..31) of a 32 x 32 cell is on the icon of button 1, 13 or 14."""
    if button == 1:  # erase the window: a small window outline
        return 7 <= x <= 24 and 9 <= y <= 22 and (x in (7, 24) or y in (9, 10, 22))
    if button == 13:  # read skip: two triangles pointing on
        for left in (8, 16):
            dx, dy = x - left, abs(y - 16)
            if 0 <= dx <= 7 and dy <= 7 - dx:
                return True
        return False
    if button == 14:  # auto mode: one triangle
        dx, dy = x - 11, abs(y - 16)
        return 0 <= dx <= 10 and dy <= (10 - dx) * 7 // 10
    return False


def system_buttons():
    """The system buttons' common image: a row of eight 32 x 32 patterns for each of the 16
    buttons (rest, under the pointer, pressed, disabled, switched on, shown but not acting); the
    demo draws the buttons 1 (erase the window), 13 (read skip) and 14 (auto mode)."""
    size, patterns, buttons = 32, 8, 16
    looks = [  # disc, icon
        ((40, 56, 104, 230), (226, 232, 250, 255)),
        ((72, 100, 176, 240), (255, 255, 255, 255)),
        ((24, 34, 70, 240), (200, 208, 232, 255)),
        ((60, 62, 70, 200), (124, 126, 134, 255)),
        ((196, 140, 40, 240), (255, 246, 210, 255)),
        ((96, 84, 60, 210), (176, 164, 136, 255)),
    ]
    rows = [[(0, 0, 0, 0)] * (patterns * size) for _ in range(buttons * size)]
    for button in (1, 13, 14):
        for pattern, (disc, icon) in enumerate(looks):
            shift = 1 if pattern == 2 else 0
            for y in range(size):
                for x in range(size):
                    if math.hypot(x - 15.5, y - 15.5) > 14.5:
                        continue
                    on_icon = sysbtn_icon(button, x - shift, y - shift)
                    rows[button * size + y][pattern * size + x] = icon if on_icon else disc
    return rows


# The letters of the mode labels, 5 x 7 each, a row a string.
LETTERS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
}


def mode_label(word):
    """A mode icon: the word in letters of 2 x 2 pixels on a plate like the buttons' panel,
    shown while its mode (read skip, auto mode) runs."""
    width, height = 56, 22
    rows = rounded_plate(width, height, 6, 2, (16, 24, 52, 200))
    left = (width - (len(word) * 12 - 2)) // 2
    for index, letter in enumerate(word):
        for y, line in enumerate(LETTERS[letter]):
            for x, bit in enumerate(line):
                if bit != "1":
                    continue
                for dy in range(2):
                    for dx in range(2):
                        rows[4 + 2 * y + dy][left + index * 12 + 2 * x + dx] = (255, 236, 172, 255)
    return rows


def choice_buttons():
    """The button choice's image: four 280 x 40 plates stacked, one pattern each: at rest, under
    the pointer (lighter), pressed (darker) and not selectable (grey)."""
    fills = [(40, 56, 104, 220), (72, 100, 176, 235), (24, 34, 70, 235), (70, 72, 80, 200)]
    rows = []
    for fill in fills:
        rows += rounded_plate(280, 40, 10, 2, fill)
    return rows


def gull(lift):
    """A frame of the gull over the sea: a small white bird whose wing tips are lift pixels
    above its body (negative: below), on the patch of the sea's sky it flies over (rows
    GULL_Y and on), so that each frame covers the one before it; the demo plays the three
    frames once as a frame animation."""
    width, height = 48, 28
    cx, cy = 24, 15

    def segment_distance(x, y, ax, ay, bx, by):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - ax - t * dx, y - ay - t * dy)

    # Each wing bends once: the shoulder to the elbow, then the elbow to the tip.
    wings = []
    for side in (-1, 1):
        elbow = (cx + side * 11, cy - lift * 0.7)
        tip = (cx + side * 22, cy - lift + (3 if lift > 0 else 0))
        wings += [((cx + side * 2, cy), elbow), (elbow, tip)]
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            px, py = x + 0.5, y + 0.5
            d = min(segment_distance(px, py, a[0], a[1], b[0], b[1]) for a, b in wings)
            body = ((px - cx) / 5.0) ** 2 + ((py - cy - 1) / 2.6) ** 2
            cover = max(1.6 - d, (1.0 - body) * 3.0)
            alpha = int(round(min(max(cover, 0.0), 1.0) * 255))
            shade = (70, 76, 92) if d < 1.6 and abs(px - cx) > 15 else (250, 252, 255)
            row.append(mix(sea_sky(GULL_Y + y), shade, alpha / 255.0))
        rows.append(row)
    return rows


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "demo", "pictures")
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, "bg_dawn.png"), W, H, dawn(), False)
    write_png(os.path.join(folder, "bg_sea.png"), W, H, sea(), False)
    write_png(os.path.join(folder, "bg_town.png"), W, H, town(), False)
    write_png(os.path.join(folder, "clouds.png"), 320, 140, clouds(), True)
    for index, lift in enumerate((9, 0, -6)):
        write_png(os.path.join(folder, "gull%d.png" % (index + 1)), 48, 28, gull(lift), False)
    write_png(os.path.join(folder, "waku.png"), 620, 130, window_frame(), True)
    write_png(os.path.join(folder, "waku_back.png"), 620, 130, window_back(), True)
    write_png(os.path.join(folder, "keycur.png"), 128, 16, key_cursor(), True)
    write_png(os.path.join(folder, "sysbtn_panel.png"), 116, 40, sysbtn_panel(), True)
    write_png(os.path.join(folder, "sysbtn.png"), 256, 512, system_buttons(), True)
    write_png(os.path.join(folder, "hint_skip.png"), 56, 22, mode_label("SKIP"), True)
    write_png(os.path.join(folder, "selbtn.png"), 280, 160, choice_buttons(), True)
    write_png(os.path.join(folder, "hint_auto.png"), 56, 22, mode_label("AUTO"), True)


if __name__ == "__main__":
    main()
