#!/usr/bin/env bash
# Draws the logos, the waste bin and the application icon into res/art/.
# Output is byte-for-byte reproducible, so a rerun leaves the work tree clean.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$here/art
C=/usr/bin/convert # /usr/local/bin/convert is a stand-in that draws nothing
FONT=DejaVu-Sans-Bold
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# Dialog bitmaps must be 8 bpp with a full 256-entry palette; ImageMagick
# shrinks the bit depth to fit the colour count, so the BMP is packed here.
write_bmp() { # src.png dest.bmp
	local w h
	w=$($C "$1" -format %w info:) h=$($C "$1" -format %h info:)
	$C "$1" -alpha off -dither FloydSteinberg -colors 256 -depth 8 "RGB:$tmp/bmp.rgb"
	python3 - "$tmp/bmp.rgb" "$2" "$w" "$h" <<'PY'
import struct, sys
src, dest, w, h = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
raw = open(src, 'rb').read()
px = [raw[i:i + 3] for i in range(0, len(raw), 3)]
pal = sorted(set(px))
assert len(pal) <= 256, 'quantiser left too many colours'
index = {c: i for i, c in enumerate(pal)}
stride = (w + 3) & ~3
rows = b''.join(bytes(index[p] for p in px[y * w:(y + 1) * w]).ljust(stride, b'\0')
                for y in reversed(range(h)))
palette = b''.join(bytes((c[2], c[1], c[0], 0)) for c in pal).ljust(1024, b'\0')
offset = 14 + 40 + 1024
with open(dest, 'wb') as f:
    f.write(struct.pack('<2sIHHI', b'BM', offset + len(rows), 0, 0, offset))
    f.write(struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 0, len(rows), 2835, 2835, 256, 0))
    f.write(palette + rows)
PY
}

# The four-pane window, tilted a little, on a transparent canvas.
window() { # canvas-WxH frame-x0 frame-y0 frame-x1 frame-y1 dest [gloss-opacity]
	awk -v x0="$2" -v y0="$3" -v x1="$4" -v y1="$5" -v ga="${7:-0.35}" -v d="$tmp" 'BEGIN {
		w = x1 - x0; h = y1 - y0; b = w * .06; g = w * .04; r = w * .07
		mx = (x0 + x1) / 2; my = (y0 + y1) / 2
		printf "fill \"#2b3a55\" roundrectangle %g,%g %g,%g %g,%g\n", x0, y0, x1, y1, w * .12, w * .12 >(d "/frame.mvg")
		split("#e8412f #3fae3a #2f6fe0 #f5c218", col, " ")
		for (i = 0; i < 4; i++)
			printf "fill \"%s\" roundrectangle %g,%g %g,%g %g,%g\n", col[i + 1],
				i % 2 ? mx + g / 2 : x0 + b, i < 2 ? y0 + b : my + g / 2,
				i % 2 ? x1 - b : mx - g / 2, i < 2 ? my - g / 2 : y1 - b, r, r >(d "/panes.mvg")
		printf "fill \"rgba(255,255,255,%g)\"\n", ga >(d "/gloss.mvg")
		printf "polygon %g,%g %g,%g %g,%g %g,%g\n", 0, 0, x1 + 9, 0, x1 + 9, y0 + h * .2, 0, y0 + h * .4 >(d "/gloss.mvg")
		printf "polygon %g,%g %g,%g %g,%g %g,%g\n", 0, my, x1 + 9, my, x1 + 9, y0 + h * .63, 0, y0 + h * .75 >(d "/gloss.mvg")
		# Right edge leans away: shorter and pulled in, so the window looks turned.
		printf "%g,%g %g,%g  %g,%g %g,%g  %g,%g %g,%g  %g,%g %g,%g", x0, y0, x0 + w * .02, y0 + h * .04,
			x1, y0, x1 - w * .02, y0 - h * .02, x1, y1, x1 - w * .02, y1 + h * .06, x0, y1, x0 + w * .02, y1 - h * .04 >(d "/persp")
	}'
	# Gloss is composed "atop" so it lands on the panes and not on the frame.
	$C -size "$1" xc:none -draw "$(cat "$tmp/panes.mvg")" \
		\( +clone -alpha transparent -draw "$(cat "$tmp/gloss.mvg")" \) -compose atop -composite "$tmp/panes.png"
	$C -size "$1" xc:none -draw "$(cat "$tmp/frame.mvg")" "$tmp/panes.png" -composite \
		-distort Perspective "$(cat "$tmp/persp")" "$6"
}

logo() { # ground-top ground-bottom band-colour caption dest
	window 138x156 17 10 121 114 "$tmp/w.png"
	$C -size 138x156 "gradient:$1-$2" \
		\( "$tmp/w.png" -background '#0b1530' -shadow 45x3+2+3 \) -geometry +0+0 -composite \
		"$tmp/w.png" -geometry +0+0 -composite \
		-fill "$3" -stroke 'rgba(255,255,255,0.5)' -draw 'roundrectangle 8,124 129,150 8,8' \
		-stroke none -font $FONT -pointsize 21 -fill white -gravity north -annotate +0+125 "$4" \
		"$tmp/logo.png"
	write_bmp "$tmp/logo.png" "$5"
}

logo '#ffffff' '#dfe6f0' '#1c2a48' 32-Bit "$out/logo32.bmp"
logo '#3a6cc0' '#142e66' '#0b1733' 64-Bit "$out/logo64.bmp"

# Waste bin: a see-through glass tub with three chasing arrows on its face.
# Each arrow is an arc plus a head; the white pass underneath keeps them legible on glass.
arrows() { # stroke-colour stroke-width
	awk -v c="$1" -v sw="$2" 'BEGIN {
		cx = 69.5; cy = 180; R = 28; hw = 12; p = atan2(0, -1) / 180
		for (k = 0; k < 3; k++) {
			a = k * 120 - 80; b = a + 78; t = b + 26
			printf "fill none stroke \"%s\" stroke-width %g path \"M %g,%g A %g,%g 0 0,1 %g,%g\"\n", c, sw,
				cx + R * cos(a * p), cy + R * sin(a * p), R, R, cx + R * cos(b * p), cy + R * sin(b * p)
			printf "fill \"%s\" stroke-width %g polygon %g,%g %g,%g %g,%g\n", c, sw - 6,
				cx + (R - hw) * cos(b * p), cy + (R - hw) * sin(b * p),
				cx + (R + hw) * cos(b * p), cy + (R + hw) * sin(b * p), cx + R * cos(t * p), cy + R * sin(t * p)
		}
	}'
}
{
	cat <<'MVG'
fill "rgba(214,240,248,0.62)" stroke "rgba(70,110,125,0.85)" stroke-width 1.5
polygon 16,72 123,72 109,276 30,276
ellipse 69.5,276 39.5,8 0,180
stroke none rectangle 31,270 108,276
fill "rgba(120,170,185,0.35)" polygon 30,262 109,262 109,276 30,276 ellipse 69.5,276 39.5,8 0,180
stroke "rgba(255,255,255,0.3)" stroke-width 2 line 47,82 53,268 line 92,82 86,268
stroke none fill "rgba(255,255,255,0.55)" polygon 24,80 35,82 43,262 36,262
fill "rgba(255,255,255,0.35)" polygon 108,82 114,80 103,262 100,262
fill "rgba(150,196,210,0.8)" stroke "rgba(70,110,125,0.85)" stroke-width 1.5 ellipse 69.5,72 56,12 0,360
fill none stroke "rgba(240,252,255,0.95)" stroke-width 4 ellipse 69.5,72 56,12 0,180
stroke "rgba(240,252,255,0.6)" stroke-width 2 ellipse 69.5,72 56,12 180,360
stroke-linejoin round
MVG
	arrows 'rgba(255,255,255,0.7)' 14
	arrows '#1f5fc8' 9
} >"$tmp/bin.mvg"
$C -size 139x304 'gradient:#dcec78-#9dc23c' \
	\( -size 139x304 xc:none -fill 'rgba(40,70,0,0.45)' -draw 'ellipse 69.5,280 52,9 0,360' -blur 0x4 \) -composite \
	-draw "$(cat "$tmp/bin.mvg")" "$tmp/bin.png"
write_bmp "$tmp/bin.png" "$out/wastebin.bmp"

# Icon: the window with a down arrow for "install", drawn at 256 and scaled down.
# Small sizes get a fatter arrow outline, and 16-colour ones skip the gloss,
# which would only turn into muddy bands.
icon() { # gloss-opacity outline-width arrow-scale dest
	window 256x256 10 10 214 214 "$tmp/w.png" "$1"
	$C "$tmp/w.png" -fill '#1c2a48' -stroke white -strokewidth "$2" -draw "stroke-linejoin round
		translate 200,244 scale $3,$3 polygon -24,-122 24,-122 24,-62 48,-62 0,0 -48,-62 -24,-62" "$4"
}
icon 0.35 10 1 "$tmp/big.png"
icon 0.35 20 1.15 "$tmp/small.png"
icon 0 14 1 "$tmp/flat-big.png"
icon 0 20 1.15 "$tmp/flat-small.png"
$C "$tmp/big.png" -define png:exclude-chunks=date,time -strip "PNG32:$tmp/256.png"
for s in 16 24 32 48; do
	m=$([ $s -ge 32 ] && echo big || echo small)
	$C "$tmp/$m.png" -resize "${s}x$s" -depth 8 "RGBA:$tmp/$s.rgba"
	# One palette slot stays free: make-ico.py adds black for the masked-out pixels.
	$C "$tmp/$m.png" -resize "${s}x$s" -background black -alpha remove \
		-colors 255 -depth 8 "RGB:$tmp/$s-8.rgb"
	$C "$tmp/flat-$m.png" -resize "${s}x$s" -background black -alpha remove \
		+dither -colors 15 -depth 8 "RGB:$tmp/$s-4.rgb"
done
python3 "$here/make-ico.py" "$out/Quorvane.ico" "$tmp"
