#!/usr/bin/env python3
"""Writes the seeds of the sprite_file fuzz harness, tests/fuzz/seeds/sprite_file/*.png: tiny images
of each kind a PNG file can hold (grey, grey with alpha, RGB, RGBA, palette with transparency, 1 to
16 bits a channel, interlaced), each row with one of the five filters, so that fuzzing starts from
every path of the decoder. Run again after changing the table below."""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "fuzz", "seeds", "sprite_file")
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}  # colour type -> samples a pixel


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def pattern(width, height, color_type, depth):
    """Rows of samples: a diagonal gradient, wrapped to the sample depth."""
    top = (1 << depth) - 1
    n = CHANNELS[color_type]
    return [[((x * 5 + y * 3 + c * 7) * 37) % (top + 1) for x in range(width) for c in range(n)]
            for y in range(height)]


def pack_row(samples, depth):
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    bits, out = 0, bytearray()
    count = 0
    for s in samples:
        bits = (bits << depth) | s
        count += depth
        if count == 8:
            out.append(bits)
            bits, count = 0, 0
    if count:
        out.append(bits << (8 - count))
    return bytes(out)


def filtered(rows, bpp):
    """Each row behind a filter byte, cycling through none, sub, up, average and Paeth."""
    out, prev = bytearray(), bytes(len(rows[0]) if rows else 0)
    for i, row in enumerate(rows):
        kind = i % 5
        line = bytearray()
        for x, v in enumerate(row):
            a = row[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 0:
                p = 0
            elif kind == 1:
                p = a
            elif kind == 2:
                p = b
            elif kind == 3:
                p = (a + b) // 2
            else:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                p = a if pa <= pb and pa <= pc else b if pb <= pc else c
            line.append((v - p) & 0xFF)
        out += bytes([kind]) + line
        prev = row
    return bytes(out)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png(width, height, color_type, depth, interlaced=False):
    samples = pattern(width, height, color_type, depth)
    n = CHANNELS[color_type]
    bpp = max(1, n * depth // 8)
    if interlaced:
        data = b""
        for x0, y0, dx, dy in ADAM7:
            xs = range(x0, width, dx)
            rows = [pack_row([samples[y][x * n + c] for x in xs for c in range(n)], depth)
                    for y in range(y0, height, dy)] if len(xs) else []
            if rows:
                data += filtered(rows, bpp)
    else:
        data = filtered([pack_row(r, depth) for r in samples], bpp)
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, int(interlaced)))
    if color_type == 3:
        colours = 1 << depth
        out += chunk(b"PLTE", bytes((i * 53 + k * 90) % 256 for i in range(colours) for k in range(3)))
        out += chunk(b"tRNS", bytes((i * 97) % 256 for i in range(colours)))
    out += chunk(b"IDAT", zlib.compress(data, 9))
    out += chunk(b"IEND", b"")
    return out


SEEDS = {
    "grey-1bit": (8, 5, 0, 1),
    "grey-4bit": (7, 6, 0, 4),
    "grey-16bit": (5, 5, 0, 16),
    "grey-alpha": (6, 4, 4, 8),
    "rgb": (9, 7, 2, 8),
    "rgba": (8, 8, 6, 8),
    "rgba-16bit": (4, 5, 6, 16),
    "palette-2bit": (6, 6, 3, 2),
    "palette-8bit": (10, 3, 3, 8),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (w, h, kind, depth) in SEEDS.items():
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(png(w, h, kind, depth))
    with open(os.path.join(OUT, "rgba-interlaced.png"), "wb") as f:
        f.write(png(11, 9, 6, 8, interlaced=True))


if __name__ == "__main__":
    main()
