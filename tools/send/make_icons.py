#!/usr/bin/env python3
"""Draws the icons of the two file types that ZelvarSend opens: an encrypted file (.orv) and a split
description file (.split), each a 32x32 8-bit icon."""
import struct
import sys
from pathlib import Path

SIZE = 32
PALETTE = [(255, 255, 255), (0, 0, 0), (64, 64, 64), (128, 128, 128), (230, 230, 230), (40, 80, 160),
           (200, 160, 40), (60, 150, 70)]
PALETTE += [(0, 0, 0)] * (256 - len(PALETTE))
WHITE, BLACK, DARK, GREY, LIGHT, BLUE, GOLD, GREEN = range(8)


def rect(img, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(SIZE, y1)):
        for x in range(max(0, x0), min(SIZE, x1)):
            img[y][x] = colour


def page(img, x, y, w, h):
    rect(img, x, y, x + w, y + h, DARK)
    rect(img, x + 1, y + 1, x + w - 1, y + h - 1, LIGHT)
    for line in range(y + 4, y + h - 3, 4):
        rect(img, x + 3, line, x + w - 3, line + 1, GREY)


def encrypted_file():
    """A page with a padlock in front."""
    img = [[WHITE] * SIZE for _ in range(SIZE)]
    page(img, 4, 1, 20, 26)
    rect(img, 15, 12, 27, 15, DARK)       # the shackle
    rect(img, 15, 12, 17, 20, DARK)
    rect(img, 25, 12, 27, 20, DARK)
    rect(img, 12, 18, 30, 31, GOLD)       # the body with its keyhole
    rect(img, 20, 22, 22, 28, BLACK)
    return img


def split_file():
    """A page cut into three pieces, the pieces moved apart."""
    img = [[WHITE] * SIZE for _ in range(SIZE)]
    for i, top in enumerate((1, 12, 23)):
        rect(img, 6 + 2 * i, top, 26 + 2 * i, top + 8, DARK)
        rect(img, 7 + 2 * i, top + 1, 25 + 2 * i, top + 7, LIGHT if i != 1 else BLUE)
    return img


def icon(img):
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    xor = b"".join(bytes(row) for row in reversed(img))
    and_mask = b"\0" * (4 * SIZE)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 8, 0, len(xor) + len(and_mask), 0, 0, 256, 0)
    image = info + palette + xor + and_mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 22) + image


def main(out_dir):
    out = Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    (out / "orv.ico").write_bytes(icon(encrypted_file()))
    (out / "split.ico").write_bytes(icon(split_file()))


if __name__ == "__main__":
    main(sys.argv[1])
