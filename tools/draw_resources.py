#!/usr/bin/env python3
"""Draws the program's own logo (resources/i.png) and window icon (resources/icon.ico).

Standard library only: a film reel in neon blue on a transparent ground, drawn per pixel with
4x4 supersampling, written as PNG and as a seven-size PNG-compressed ICO.
Run from the repository root: python3 tools/draw_resources.py
"""
import math
import pathlib
import struct
import zlib

NEON = (0, 150, 255)
DARK = (14, 22, 40)


def coverage(size, x, y):
    """Which colour the point (x, y) in [0, 1) units takes: None outside the reel."""
    cx = cy = 0.5
    r = math.hypot(x - cx, y - cy)
    if r > 0.48:
        return None
    if r > 0.43:
        return NEON
    if r < 0.07:
        return NEON
    for k in range(5):
        angle = 2 * math.pi * k / 5 - math.pi / 2
        hx = cx + 0.25 * math.cos(angle)
        hy = cy + 0.25 * math.sin(angle)
        if math.hypot(x - hx, y - hy) < 0.1:
            return None
    return DARK


def draw(size):
    rows = []
    n = 4
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            total = [0, 0, 0]
            hits = 0
            for sy in range(n):
                for sx in range(n):
                    c = coverage(size, (px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    if c is not None:
                        hits += 1
                        for i in range(3):
                            total[i] += c[i]
            if hits:
                row += bytes(t // hits for t in total) + bytes([255 * hits // (n * n)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(size):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(draw(size), 9)) + chunk(b"IEND", b""))


def ico(sizes):
    images = [png(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def main():
    resources = pathlib.Path(__file__).resolve().parent.parent / "resources"
    (resources / "i.png").write_bytes(png(256))
    (resources / "icon.ico").write_bytes(ico([16, 24, 32, 48, 64, 128, 256]))


if __name__ == "__main__":
    main()
