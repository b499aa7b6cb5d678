#!/usr/bin/env python3
"""Packs Quorvane.ico from the raw renders make-art.sh leaves in a work folder.

usage: make-ico.py OUT.ico DIR
DIR holds 256.png and, per size S in 16/24/32/48, S.rgba (straight alpha),
S-4.rgb (<= 15 colours) and S-8.rgb (<= 255 colours).
"""
import struct
import sys

SIZES = (48, 32, 24, 16)


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def and_mask(rgba, s):
    # Old shells draw 4/8 bpp icons through this mask only, so any pixel
    # less than half opaque counts as see-through.
    stride = ((s + 31) // 32) * 4
    rows = []
    for y in reversed(range(s)):
        row = bytearray(stride)
        for x in range(s):
            if rgba[(y * s + x) * 4 + 3] < 128:
                row[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
    return b''.join(rows)


def dib(s, bpp, pixels, palette, mask):
    stride = ((s * bpp + 31) // 32) * 4
    rows = []
    for y in reversed(range(s)):
        line = pixels[y * s:(y + 1) * s]
        if bpp == 4:
            line = bytes((line[i] << 4) | (line[i + 1] if i + 1 < s else 0) for i in range(0, s, 2))
        elif bpp == 32:
            line = b''.join(line)
        rows.append(bytes(line).ljust(stride, b'\0'))
    xor = b''.join(rows)
    head = struct.pack('<IiiHHIIiiII', 40, s, 2 * s, 1, bpp, 0, len(xor) + len(mask), 0, 0,
                       len(palette) // 4 if palette else 0, 0)
    return head + palette + xor + mask


def paletted(rgb, rgba, s, bpp):
    n = 1 << bpp
    px = [rgb[i:i + 3] for i in range(0, len(rgb), 3)]
    # Masked-out pixels must be black so the XOR pass leaves the screen alone.
    for i in range(s * s):
        if rgba[i * 4 + 3] < 128:
            px[i] = b'\0\0\0'
    colours = sorted(set(px) | {b'\0\0\0'})
    if len(colours) > n:
        sys.exit(f'make-ico: {s}px at {bpp} bpp has {len(colours)} colours')
    index = {c: i for i, c in enumerate(colours)}
    palette = b''.join(bytes((c[2], c[1], c[0], 0)) for c in colours).ljust(4 * n, b'\0')
    return dib(s, bpp, [index[p] for p in px], palette, and_mask(rgba, s))


def truecolour(rgba, s):
    bgra = bytearray(rgba)
    bgra[0::4], bgra[2::4] = rgba[2::4], rgba[0::4]
    px = [bytes(bgra[i:i + 4]) for i in range(0, len(bgra), 4)]
    return dib(s, 32, px, b'', and_mask(rgba, s))


def main():
    out, d = sys.argv[1], sys.argv[2]
    images = [(256, 32, read(f'{d}/256.png'))]
    for bpp in (32, 8, 4):
        for s in SIZES:
            rgba = read(f'{d}/{s}.rgba')
            data = truecolour(rgba, s) if bpp == 32 else paletted(read(f'{d}/{s}-{bpp}.rgb'), rgba, s, bpp)
            images.append((s, bpp, data))

    offset = 6 + 16 * len(images)
    head = struct.pack('<HHH', 0, 1, len(images))
    for s, bpp, data in images:
        head += struct.pack('<BBBBHHII', s % 256, s % 256, 16 if bpp == 4 else 0, 0, 1, bpp, len(data), offset)
        offset += len(data)
    with open(out, 'wb') as f:
        f.write(head + b''.join(data for _, _, data in images))


if __name__ == '__main__':
    main()
