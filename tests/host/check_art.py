#!/usr/bin/env python3
"""Checks the formats of the committed artwork.

usage: check_art.py RES_ART_DIR

The dialog bitmaps are loaded by LoadImage/SS_BITMAP and the icon by the
shell, so the exact layouts matter more than the pictures.
"""
import os
import struct
import sys

BITMAPS = {'logo32.bmp': (138, 156), 'logo64.bmp': (138, 156), 'wastebin.bmp': (139, 304)}
ICON_IMAGES = sorted([(s, b) for s in (16, 24, 32, 48) for b in (4, 8, 32)] + [(256, 32)])

passed = failed = 0


def check(ok, what):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print(f'FAIL: {what}')
    return ok


def check_bmp(path, want_w, want_h):
    name = os.path.basename(path)
    data = open(path, 'rb').read()
    if not check(len(data) >= 54 and data[:2] == b'BM', f'{name}: not a BMP file'):
        return
    size, _, _, off_bits = struct.unpack_from('<IHHI', data, 2)
    (bi_size, w, h, planes, bpp, comp, size_image, _, _,
     clr_used, _) = struct.unpack_from('<IiiHHIIiiII', data, 14)
    check(size == len(data), f'{name}: bfSize {size} != file length {len(data)}')
    check(bi_size == 40, f'{name}: header size {bi_size}, want 40 (BITMAPINFOHEADER)')
    check((w, h) == (want_w, want_h), f'{name}: {w}x{h}, want {want_w}x{want_h} bottom-up')
    check(planes == 1, f'{name}: biPlanes {planes}')
    check(bpp == 8, f'{name}: {bpp} bpp, want 8')
    check(comp == 0, f'{name}: compression {comp}, want BI_RGB')
    check(clr_used in (0, 256), f'{name}: biClrUsed {clr_used}, want 0 or 256')
    check(off_bits == 14 + 40 + 256 * 4, f'{name}: pixels at {off_bits}, so the palette is not 256 entries')
    rows = ((w * 8 + 31) // 32) * 4 * abs(h)
    check(off_bits + rows <= len(data), f'{name}: pixel data truncated')
    check(size_image in (0, rows), f'{name}: biSizeImage {size_image}, want {rows}')


def check_png(name, blob):
    if not check(blob[:8] == b'\x89PNG\r\n\x1a\n', f'{name}: 256 image lacks the PNG signature'):
        return
    length, tag, w, h, depth, colour = struct.unpack_from('>I4sIIBB', blob, 8)
    check(tag == b'IHDR' and length == 13, f'{name}: first PNG chunk is not IHDR')
    check((w, h) == (256, 256), f'{name}: PNG is {w}x{h}, want 256x256')
    check((depth, colour) == (8, 6), f'{name}: PNG depth {depth} colour type {colour}, want 8-bit RGBA (6)')


def check_dib(name, blob, s, bpp):
    tag = f'{name}: {s}px {bpp}bpp'
    if not check(len(blob) >= 40, f'{tag}: entry too short'):
        return
    bi_size, w, h, planes, bits, comp, _, _, _, clr_used, _ = struct.unpack_from('<IiiHHIIiiII', blob)
    check(bi_size == 40, f'{tag}: header size {bi_size}')
    check((w, h) == (s, 2 * s), f'{tag}: DIB {w}x{h}, want {s}x{2 * s}')
    check(planes == 1 and bits == bpp, f'{tag}: DIB planes {planes} bits {bits}')
    check(comp == 0, f'{tag}: compression {comp}')
    colours = 1 << bpp if bpp <= 8 else 0
    check(clr_used in ((0, colours) if colours else (0,)), f'{tag}: biClrUsed {clr_used}')
    xor = ((s * bpp + 31) // 32) * 4 * s
    mask = ((s + 31) // 32) * 4 * s
    want = 40 + 4 * colours + xor + mask
    check(len(blob) == want, f'{tag}: {len(blob)} bytes, want {want} (palette + XOR + AND mask)')


def check_ico(path):
    name = os.path.basename(path)
    data = open(path, 'rb').read()
    if not check(len(data) >= 6, f'{name}: too short'):
        return
    reserved, kind, count = struct.unpack_from('<HHH', data)
    check(reserved == 0 and kind == 1, f'{name}: not an icon directory')
    if not check(count == 13 and len(data) >= 6 + 16 * count, f'{name}: {count} images, want 13'):
        return
    found = []
    for i in range(count):
        bw, bh, ncol, res, planes, bits, size, offset = struct.unpack_from('<BBBBHHII', data, 6 + 16 * i)
        s = bw or 256
        found.append((s, bits))
        tag = f'{name}: entry {i} ({s}px {bits}bpp)'
        check(bw == bh and res == 0, f'{tag}: bWidth {bw} bHeight {bh} bReserved {res}')
        check(planes == 1, f'{tag}: wPlanes {planes}')
        check(ncol == (16 if bits == 4 else 0), f'{tag}: bColorCount {ncol}')
        if not check(offset + size <= len(data), f'{tag}: data runs past end of file'):
            continue
        blob = data[offset:offset + size]
        if s == 256:
            check_png(name, blob)
        else:
            check_dib(name, blob, s, bits)
    check(sorted(found) == ICON_IMAGES, f'{name}: images {sorted(found)}, want {ICON_IMAGES}')


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: check_art.py RES_ART_DIR')
    art = sys.argv[1]
    for name, (w, h) in BITMAPS.items():
        path = os.path.join(art, name)
        if check(os.path.isfile(path), f'{path}: missing'):
            check_bmp(path, w, h)
    path = os.path.join(art, 'Quorvane.ico')
    if check(os.path.isfile(path), f'{path}: missing'):
        check_ico(path)
    print(f'{passed} passed, {failed} failed')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
