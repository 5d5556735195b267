#!/usr/bin/env python3
"""Draws the program's pictures and animation clips: two AVI clips, two bitmaps and the icon."""
import random
import struct
import sys
from pathlib import Path

WIDTH, HEIGHT = 272, 60

# Palette: 0 white (the animation control's transparent colour), then greys, blue, red.
PALETTE = [(255, 255, 255), (0, 0, 0), (64, 64, 64), (128, 128, 128), (192, 192, 192), (230, 230, 230),
           (40, 80, 160), (90, 140, 210), (200, 40, 40), (250, 200, 60), (60, 150, 70)]
PALETTE += [(0, 0, 0)] * (256 - len(PALETTE))
WHITE, BLACK, DARK, GREY, SILVER, LIGHT, BLUE, SKY, RED, YELLOW, GREEN = range(11)


def blank(width=WIDTH, height=HEIGHT, colour=WHITE):
    return [[colour] * width for _ in range(height)]


def rect(img, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(len(img), y1)):
        row = img[y]
        for x in range(max(0, x0), min(len(row), x1)):
            row[x] = colour


def page(img, x, y, w=34, h=44):
    rect(img, x, y, x + w, y + h, DARK)
    rect(img, x + 1, y + 1, x + w - 1, y + h - 1, LIGHT)
    for line in range(y + 6, y + h - 4, 5):
        rect(img, x + 5, line, x + w - 5, line + 2, GREY)


def shred_frame(n, frames):
    """A page slides into the shredder's slot and comes out below as strips."""
    img = blank()
    cx = WIDTH // 2
    rect(img, cx - 40, 24, cx + 40, 36, DARK)     # the shredder's body
    rect(img, cx - 34, 28, cx + 34, 31, BLACK)    # its slot
    rect(img, cx + 30, 26, cx + 34, 28, GREEN if n % 4 < 2 else DARK)
    depth = (n * 44) // (frames - 1)
    top = 24 - 44 + depth
    page(img, cx - 17, top)
    rect(img, cx - 40, 24, cx + 40, 36, DARK)
    rect(img, cx - 34, 28, cx + 34, 31, BLACK)
    strips = min(depth, 24)
    for i in range(8):
        x = cx - 16 + i * 4
        rect(img, x, 36, x + 3, 36 + strips - (i % 3), SILVER if i % 2 else GREY)
    return img


def transform_frame(n, frames):
    """A row of blocks turns from readable lines into scrambled colours, left to right."""
    img = blank()
    rng = random.Random(7)
    blocks = 12
    done = (n * (blocks + 1)) // frames
    for b in range(blocks):
        x = 10 + b * 21
        if b < done:
            rect(img, x, 12, x + 18, 48, BLUE)
            for _ in range(10):
                px, py = x + rng.randrange(2, 14), 14 + rng.randrange(0, 30)
                rect(img, px, py, px + 3, py + 3, rng.choice([SKY, YELLOW, RED]))
        else:
            rect(img, x, 12, x + 18, 48, DARK)
            rect(img, x + 1, 13, x + 17, 47, LIGHT)
            for line in range(17, 44, 5):
                rect(img, x + 3, line, x + 15, line + 2, GREY)
    arrow = 10 + min(done, blocks - 1) * 21 + 9
    rect(img, arrow - 3, 52, arrow + 3, 56, RED)
    return img


def rows_bottom_up(img):
    return list(reversed(img))


def pad4(data):
    return data + b"\0" * ((4 - len(data) % 4) % 4)


def raw8(img):
    return b"".join(pad4(bytes(row)) for row in rows_bottom_up(img))


def rle8(img):
    out = bytearray()
    rows = rows_bottom_up(img)
    for index, row in enumerate(rows):
        x = 0
        while x < len(row):
            run = 1
            while x + run < len(row) and run < 255 and row[x + run] == row[x]:
                run += 1
            out += bytes((run, row[x]))
            x += run
        out += b"\0\1" if index == len(rows) - 1 else b"\0\0"
    return bytes(out)


def chunk(fourcc, data):
    return fourcc + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def lst(kind, data):
    return chunk(b"LIST", kind + data)


def palette_bytes():
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)


def bitmap_info(width, height, compression, image_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, compression, image_size, 2835, 2835, 256, 0)


def avi(frames, rle):
    payloads = [rle8(f) if rle else raw8(f) for f in frames]
    biggest = max(len(p) for p in payloads)
    avih = struct.pack("<IIIIIIIIII4I", 100000, biggest * 10, 0, 0x10, len(frames), 0, 1, biggest,
                       WIDTH, HEIGHT, 0, 0, 0, 0)
    strh = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"RLE " if rle else b"DIB ", 0, 0, 0, 0, 1, 10, 0,
                       len(frames), biggest, 0xFFFFFFFF, 0, 0, 0, WIDTH, HEIGHT)
    strf = bitmap_info(WIDTH, HEIGHT, 1 if rle else 0, 0 if rle else len(payloads[0])) + palette_bytes()
    hdrl = lst(b"hdrl", chunk(b"avih", avih) + lst(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))
    tag = b"00dc" if rle else b"00db"
    movi_body = b""
    index = b""
    for payload in payloads:
        offset = 4 + len(movi_body)
        movi_body += chunk(tag, payload)
        index += struct.pack("<4sIII", tag, 0x10, offset, len(payload))
    body = b"AVI " + hdrl + lst(b"movi", movi_body) + chunk(b"idx1", index)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def bmp(img):
    height, width = len(img), len(img[0])
    pixels = raw8(img)
    info = bitmap_info(width, height, 0, len(pixels)) + palette_bytes()
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


def confirm_picture():
    img = blank(49, 57)
    page(img, 4, 2, 34, 44)
    rect(img, 20, 30, 46, 54, RED)          # a red disc-like square with a white cross
    rect(img, 22, 32, 44, 52, (RED))
    for i in range(14):
        rect(img, 26 + i, 35 + i, 28 + i, 37 + i, WHITE)
        rect(img, 39 - i, 35 + i, 41 - i, 37 + i, WHITE)
    return img


def error_mark():
    img = blank(16, 16)
    rect(img, 2, 2, 14, 14, RED)
    rect(img, 7, 4, 9, 10, WHITE)
    rect(img, 7, 11, 9, 13, WHITE)
    return img


def help_mark():
    """A blue disc with a white question mark, 20 by 20."""
    img = blank(20, 20)
    for y in range(20):
        for x in range(20):
            if (x - 9.5) ** 2 + (y - 9.5) ** 2 <= 90:
                img[y][x] = BLUE
    rect(img, 7, 4, 13, 6, WHITE)
    rect(img, 11, 6, 13, 10, WHITE)
    rect(img, 9, 9, 12, 11, WHITE)
    rect(img, 9, 11, 11, 13, WHITE)
    rect(img, 9, 14, 11, 16, WHITE)
    return img


def icon():
    """A 32x32 8-bit icon: a page over a shredder."""
    size = 32
    img = blank(size, size)
    page(img, 8, 1, 16, 18)
    rect(img, 3, 18, 29, 24, DARK)
    for i in range(6):
        rect(img, 9 + i * 3, 24, 11 + i * 3, 31 - i % 2, GREY)
    xor = b"".join(bytes(row) for row in rows_bottom_up(img))
    and_mask = b"\0" * (4 * size)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 8, 0, len(xor) + len(and_mask), 0, 0, 256, 0)
    image = info + palette_bytes() + xor + and_mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 8, len(image), 22) + image


def main(out_dir):
    out = Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    # Both clips are run-length encoded (RLE8), which the animation control plays itself; flat drawings
    # like these shrink to a few percent of their raw frames.
    (out / "delete.avi").write_bytes(avi([shred_frame(n, 20) for n in range(20)], rle=True))
    (out / "transform.avi").write_bytes(avi([transform_frame(n, 31) for n in range(31)], rle=True))
    (out / "confirm.bmp").write_bytes(bmp(confirm_picture()))
    (out / "errormark.bmp").write_bytes(bmp(error_mark()))
    (out / "helpmark.bmp").write_bytes(bmp(help_mark()))
    (out / "zelvar.ico").write_bytes(icon())


if __name__ == "__main__":
    main(sys.argv[1])
