#!/usr/bin/env python3
"""Makes a game screenshot small enough for a README: scaled down by a whole factor (the
device's pixels per stage unit, so the stage is shown at its own size) and reduced to at most
128 colours by median cut.

    scripts/readme-screenshot.py SHOT.png OUT.png [--factor N]

Reads the 8-bit RGB or RGBA PNGs the game writes; needs nothing but Python itself.
"""
import argparse
import struct
import sys
import zlib

COLOURS = 128


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, width = 8, bytearray(), 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                sys.exit(f"{path}: only 8-bit RGB or RGBA without interlacing")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def shrink(width, height, channels, rows, factor):
    """Averages each factor × factor block into one RGB pixel."""
    w, h = width // factor, height // factor
    out = []
    n = factor * factor
    for y in range(h):
        src = rows[y * factor:(y + 1) * factor]
        line = []
        for x in range(w):
            r = g = b = 0
            for row in src:
                for i in range(x * factor * channels, (x + 1) * factor * channels, channels):
                    r += row[i]
                    g += row[i + 1]
                    b += row[i + 2]
            line.append(((r // n) >> 3, (g // n) >> 3, (b // n) >> 3))
        out.append(line)
    return w, h, out


def median_cut(counts):
    """Boxes of 5-bit colours, split at the weighted median of their longest side."""
    boxes = [list(counts.items())]
    while len(boxes) < COLOURS:
        def spread(box):
            return max(max(c[0][k] for c in box) - min(c[0][k] for c in box) for k in range(3))
        splittable = [b for b in boxes if len(b) > 1]
        if not splittable:
            break
        box = max(splittable, key=lambda b: spread(b) * sum(c[1] for c in b))
        side = max(range(3), key=lambda k: max(c[0][k] for c in box) - min(c[0][k] for c in box))
        box.sort(key=lambda c: c[0][side])
        total, seen, cut = sum(c[1] for c in box), 0, 1
        for i, (_, count) in enumerate(box):
            seen += count
            if seen * 2 >= total:
                cut = min(max(i + 1, 1), len(box) - 1)
                break
        boxes.remove(box)
        boxes += [box[:cut], box[cut:]]
    palette, index = [], {}
    for i, box in enumerate(boxes):
        total = sum(c[1] for c in box)
        palette.append(tuple(min(255, (sum(c[0][k] * c[1] for c in box) * 8 + total * 4) // total) for k in range(3)))
        for colour, _ in box:
            index[colour] = i
    return palette, index


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def write_png(path, w, h, pixels, palette, index):
    raw = bytearray()
    for line in pixels:
        raw.append(0)
        raw += bytes(index[p] for p in line)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("shot")
    parser.add_argument("out")
    parser.add_argument("--factor", type=int, default=2, help="pixels of the shot per pixel written (default 2)")
    args = parser.parse_args()
    width, height, channels, rows = read_png(args.shot)
    w, h, pixels = shrink(width, height, channels, rows, max(1, args.factor))
    counts = {}
    for line in pixels:
        for p in line:
            counts[p] = counts.get(p, 0) + 1
    palette, index = median_cut(counts)
    write_png(args.out, w, h, pixels, palette, index)


if __name__ == "__main__":
    main()
