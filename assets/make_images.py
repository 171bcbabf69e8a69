#!/usr/bin/env python3
"""Draws every image the program embeds, and its icon, from fixed parameters.

Run from anywhere (Python 3 standard library; ImageMagick's `convert` encodes
the one JPEG):

    python3 assets/make_images.py           # writes the files below
    python3 assets/make_images.py --check   # exits 1 when a file would change

Writes, beside this script:
    main_window_skin.jpg          1024 x 602, the main window's skin
    caption_button_glyphs.png     729 x 20, caption-button cells (normal, hot, pressed)
    message_box_icons.png         200 x 40, five 40 x 40 icons
    message_box_gloss.png         2 x 160, the message box's panel
    message_box_button_faces.png  55 x 28, four 13 x 28 button faces
    check_box_ticks.png           68 x 17, four 17 x 17 tick boxes
    menu_check_mark.png           20 x 20, the menu's tick
    result_icon_placeholder.gif   32 x 32, 12 frames, a spinner tile
    zorvane.ico                   16, 32, 48 and 256 pixels, the program icon
and the C++ sources ui/framework/embedded_images.h and .cpp that hold the
embedded ones as byte arrays.

Running it again gives byte-identical files: every parameter is fixed, the
PNG, GIF and ICO writers below emit no timestamps, and the JPEG is encoded with
metadata stripped. (Another zlib or libjpeg version may compress differently;
the pictures stay the same.)
"""

import math
import os
import shutil
import struct
import subprocess
import sys
import zlib

ASSETS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(ASSETS)
FRAMEWORK = os.path.join(ROOT, "ui", "framework")


# ---------------------------------------------------------------------------
# Shapes as signed distance functions: negative inside, in pixels.


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(x0, y0, x1, y1, r=0.0):
    """Rectangle from (x0, y0) to (x1, y1) with corner radius r."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def sdf(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r

    return sdf


def ellipse(cx, cy, rx, ry):
    # Scaled circle: exact enough for the soft, large ellipses drawn here.
    k = min(rx, ry)
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k


def _segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


def stroke(points, width):
    """A polyline of the given width with round caps and joins."""
    pairs = list(zip(points, points[1:]))
    half = width / 2
    return lambda x, y: min(_segment_distance(x, y, *a, *b) for a, b in pairs) - half


def polygon(points):
    n = len(points)

    def sdf(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[i - 1]
            best = min(best, _segment_distance(x, y, ax, ay, bx, by))
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        return -best if inside else best

    return sdf


def arc_points(cx, cy, r, start_degrees, end_degrees, steps):
    """Points along a circle; angles grow clockwise on screen (y points down)."""
    result = []
    for i in range(steps + 1):
        a = math.radians(start_degrees + (end_degrees - start_degrees) * i / steps)
        result.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return result


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(shape, cut):
    return lambda x, y: max(shape(x, y), -cut(x, y))


def outline(shape, width):
    """A ring of the given width centred on the shape's edge."""
    return lambda x, y: abs(shape(x, y)) - width / 2


def inset(shape, amount):
    return lambda x, y: shape(x, y) + amount


# ---------------------------------------------------------------------------
# Colours: (r, g, b, a) with channels 0..1, straight alpha.


def rgb(hex_value, alpha=1.0):
    return ((hex_value >> 16 & 255) / 255, (hex_value >> 8 & 255) / 255, (hex_value & 255) / 255,
            alpha)


def mix(a, b, t):
    return tuple(p + (q - p) * t for p, q in zip(a, b))


def vertical_gradient(y0, top, y1, bottom):
    def colour(x, y):
        t = min(1.0, max(0.0, (y - y0) / (y1 - y0)))
        return mix(top, bottom, t)

    return colour


# ---------------------------------------------------------------------------
# Canvas: premultiplied floating-point RGBA, composited with "over".


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def coverage(self, shape, x, y, samples):
        total = 0.0
        step = 1.0 / samples
        for j in range(samples):
            sy = y + (j + 0.5) * step
            for i in range(samples):
                d = shape(x + (i + 0.5) * step, sy) * samples
                total += min(1.0, max(0.0, 0.5 - d))
        return total / (samples * samples)

    def fill(self, shape, colour, clip=None, samples=3, opacity=1.0):
        """Paints colour (a tuple, or a function of x, y) where shape covers.

        clip is (x0, y0, x1, y1) in whole pixels; nothing outside it changes.
        """
        x0, y0, x1, y1 = clip if clip else (0, 0, self.width, self.height)
        x0, y0 = max(0, x0), max(0, y0)
        x1, y1 = min(self.width, x1), min(self.height, y1)
        for y in range(y0, y1):
            for x in range(x0, x1):
                # A cheap test at the centre skips pixels far outside the shape.
                if shape(x + 0.5, y + 0.5) > 1.0:
                    continue
                cover = self.coverage(shape, x, y, samples)
                if cover <= 0.0:
                    continue
                r, g, b, a = colour(x + 0.5, y + 0.5) if callable(colour) else colour
                self.blend(x, y, r, g, b, a * cover * opacity)

    def blend(self, x, y, r, g, b, a):
        p = self.pixels[y * self.width + x]
        keep = 1.0 - a
        p[0] = r * a + p[0] * keep
        p[1] = g * a + p[1] * keep
        p[2] = b * a + p[2] * keep
        p[3] = a + p[3] * keep

    def draw(self, layer, dx=0, dy=0, opacity=1.0, clip=None):
        """Composites another canvas over this one, moved by (dx, dy)."""
        x0, y0, x1, y1 = clip if clip else (0, 0, self.width, self.height)
        for y in range(max(0, y0), min(self.height, y1)):
            sy = y - dy
            if not 0 <= sy < layer.height:
                continue
            for x in range(max(0, x0), min(self.width, x1)):
                sx = x - dx
                if not 0 <= sx < layer.width:
                    continue
                s = layer.pixels[sy * layer.width + sx]
                a = s[3] * opacity
                if a <= 0.0:
                    continue
                p = self.pixels[y * self.width + x]
                keep = 1.0 - a
                for c in range(3):
                    p[c] = s[c] * opacity + p[c] * keep
                p[3] = a + p[3] * keep

    def blurred(self, radius):
        """A copy blurred by three box passes (close to a Gaussian)."""
        result = Canvas(self.width, self.height)
        result.pixels = [p[:] for p in self.pixels]
        r = max(1, int(round(radius)))
        used = [i for i, p in enumerate(self.pixels) if p[3] > 0.0]
        if not used:
            return result
        # Only the area that holds something, grown by how far three passes spread it.
        xs = [i % self.width for i in used]
        ys = [i // self.width for i in used]
        area = (max(0, min(xs) - 3 * r), max(0, min(ys) - 3 * r),
                min(self.width, max(xs) + 3 * r + 1), min(self.height, max(ys) + 3 * r + 1))
        for _ in range(3):
            result._box_pass(r, area, horizontal=True)
            result._box_pass(r, area, horizontal=False)
        return result

    def _box_pass(self, r, area, horizontal):
        w = self.width
        x0, y0, x1, y1 = area
        lines = range(y0, y1) if horizontal else range(x0, x1)
        for line in lines:
            index = ([line * w + i for i in range(x0, x1)] if horizontal else
                     [i * w + line for i in range(y0, y1)])
            length = len(index)
            source = [self.pixels[i][:] for i in index]
            for i in range(length):
                acc = [0.0, 0.0, 0.0, 0.0]
                for k in range(i - r, i + r + 1):
                    if 0 <= k < length:
                        s = source[k]
                        for c in range(4):
                            acc[c] += s[c]
                self.pixels[index[i]] = [v / (2 * r + 1) for v in acc]

    def tinted(self, colour, opacity=1.0):
        """The alpha of this canvas, filled with one colour (for shadows)."""
        r, g, b, a = colour
        result = Canvas(self.width, self.height)
        result.pixels = [[r * p[3] * a * opacity, g * p[3] * a * opacity, b * p[3] * a * opacity,
                          p[3] * a * opacity] for p in self.pixels]
        return result

    def rgba_bytes(self):
        """Straight-alpha 8-bit RGBA rows, top to bottom."""
        out = bytearray()
        for p in self.pixels:
            a = p[3]
            if a <= 0.0:
                out += b"\0\0\0\0"
                continue
            out += bytes(min(255, max(0, int(round(c / a * 255)))) for c in p[:3])
            out.append(min(255, max(0, int(round(a * 255)))))
        return bytes(out)


def shape_layer(width, height, shape, colour=(1, 1, 1, 1), samples=3, clip=None):
    layer = Canvas(width, height)
    layer.fill(shape, colour, clip, samples=samples)
    return layer


def framed(canvas, shape, fill, border, clip=None, width=1.0, samples=3):
    """Fills a shape and draws a border just inside its edge.

    The border and the inside are disjoint, so their anti-aliased edges add up
    instead of showing the background twice at the corners.
    """
    canvas.fill(inset(shape, width), fill, clip, samples)
    canvas.fill(subtract(shape, inset(shape, width)), border, clip, samples)


# ---------------------------------------------------------------------------
# Encoders.

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def encode_png(width, height, rgba):
    """8-bit RGBA PNG; each row takes the filter with the smallest residue."""
    stride = width * 4
    raw = bytearray()
    previous = bytes(stride)
    for y in range(height):
        row = rgba[y * stride:(y + 1) * stride]
        candidates = []
        for kind in range(5):
            filtered = bytearray(stride)
            for i in range(stride):
                left = row[i - 4] if i >= 4 else 0
                up = previous[i]
                up_left = previous[i - 4] if i >= 4 else 0
                predictor = (0, left, up, (left + up) // 2, _paeth(left, up, up_left))[kind]
                filtered[i] = (row[i] - predictor) & 255
            score = sum(v if v < 128 else 256 - v for v in filtered)
            candidates.append((score, kind, filtered))
        _, kind, filtered = min(candidates, key=lambda c: (c[0], c[1]))
        raw.append(kind)
        raw += filtered
        previous = row
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (PNG_SIGNATURE + _png_chunk(b"IHDR", header) +
            _png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _png_chunk(b"IEND", b""))


def encode_jpeg(width, height, rgb_bytes, quality):
    """Baseline JPEG through ImageMagick, without metadata."""
    convert = shutil.which("convert")
    if not convert:
        sys.exit("ImageMagick's convert is needed for the JPEG (apt-get install imagemagick)")
    ppm = b"P6 %d %d 255\n" % (width, height) + rgb_bytes
    return subprocess.run(
        [convert, "ppm:-", "-strip", "-interlace", "none", "-sampling-factor", "2x2,1x1,1x1",
         "-define", "jpeg:optimize-coding=true", "-quality", str(quality), "jpeg:-"],
        input=ppm, stdout=subprocess.PIPE, check=True).stdout


def _lzw_gif(indices, minimum_code_size):
    """GIF's variable-length LZW, packed least significant bit first."""
    clear = 1 << minimum_code_size
    end = clear + 1
    out = bytearray()
    bit_buffer = 0
    bit_count = 0

    def emit(code, size):
        nonlocal bit_buffer, bit_count
        bit_buffer |= code << bit_count
        bit_count += size
        while bit_count >= 8:
            out.append(bit_buffer & 255)
            bit_buffer >>= 8
            bit_count -= 8

    def reset():
        return {bytes([i]): i for i in range(clear)}, end + 1, minimum_code_size + 1

    table, next_code, code_size = reset()
    emit(clear, code_size)
    current = b""
    for value in indices:
        extended = current + bytes([value])
        if extended in table:
            current = extended
            continue
        emit(table[current], code_size)
        if next_code < 4096:
            table[extended] = next_code
            next_code += 1
            # The decoder widens its codes one step after the encoder adds
            # the entry that needs them.
            if next_code > (1 << code_size) and code_size < 12:
                code_size += 1
        else:
            emit(clear, code_size)
            table, next_code, code_size = reset()
        current = bytes([value])
    emit(table[current], code_size)
    emit(end, code_size)
    if bit_count:
        out.append(bit_buffer & 255)
    return bytes(out)


def encode_gif(width, height, frames, delay_centiseconds):
    """Looping GIF89a; frames are lists of (r, g, b) byte tuples, <= 256 colours in all."""
    palette = sorted({c for frame in frames for c in frame})
    if len(palette) > 256:
        raise ValueError("%d colours do not fit a GIF palette" % len(palette))
    bits = max(1, (len(palette) - 1).bit_length())
    palette += [(0, 0, 0)] * ((1 << bits) - len(palette))
    index_of = {c: i for i, c in enumerate(palette)}
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", width, height, 0x80 | 0x70 | (bits - 1), 0, 0)
    out += b"".join(bytes(c) for c in palette)
    out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    minimum_code_size = max(2, bits)
    for frame in frames:
        out += b"\x21\xf9\x04" + struct.pack("<BHB", 0x04, delay_centiseconds, 0) + b"\x00"
        out += b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        data = _lzw_gif([index_of[c] for c in frame], minimum_code_size)
        out.append(minimum_code_size)
        for i in range(0, len(data), 255):
            block = data[i:i + 255]
            out += bytes([len(block)]) + block
        out.append(0)
    out.append(0x3B)
    return bytes(out)


def encode_ico(images):
    """ICO from (size, rgba) pairs: 256 as PNG, smaller ones as 32-bit DIBs with a mask."""
    entries = []
    for size, rgba in images:
        if size >= 256:
            data = encode_png(size, size, rgba)
        else:
            mask_stride = ((size + 31) // 32) * 4
            header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
            colour = bytearray()
            mask = bytearray()
            for y in reversed(range(size)):  # DIB rows run bottom-up
                row = rgba[y * size * 4:(y + 1) * size * 4]
                bits = bytearray(mask_stride)
                for x in range(size):
                    r, g, b, a = row[x * 4:x * 4 + 4]
                    colour += bytes((b, g, r, a))
                    if a == 0:
                        bits[x // 8] |= 0x80 >> (x % 8)
                mask += bits
            data = header + bytes(colour) + bytes(mask)
        entries.append((size, data))
    out = bytearray(struct.pack("<HHH", 0, 1, len(entries)))
    offset = 6 + 16 * len(entries)
    for size, data in entries:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in entries:
        out += data
    return bytes(out)


# ---------------------------------------------------------------------------
# Caption-button glyph strip: 729 x 20. Cells are (x, 2, width, 19); the close
# button's are 39 wide, the others 28, each followed by a one-pixel gap.

CAPTION_CELL_TOP = 2
CLOSE_CELLS = (0, 40, 80)
BUTTON_CELLS = {  # glyph: (normal, hot, pressed)
    "maximize": (120, 149, 178),
    "restore": (207, 236, 265),
    "minimize": (294, 323, 352),
    "menu": (381, 410, 439),
    "skin": (468, 497, 526),
    "feedback": (555, 584, 613),
    "settings": (642, 671, 700),
}

GLYPH_WHITE = (1.0, 1.0, 1.0, 0.96)
GLYPH_SHADOW = rgb(0x0A2A55, 0.55)


def caption_glyph(name, cx):
    """The glyph centred on column cx; rows are those of the strip."""
    top = CAPTION_CELL_TOP
    cy = top + 9.5
    if name == "close":
        return union(stroke([(cx - 4.5, cy - 4.5), (cx + 4.5, cy + 4.5)], 1.5),
                     stroke([(cx - 4.5, cy + 4.5), (cx + 4.5, cy - 4.5)], 1.5))
    left, right = cx - 5, cx + 5
    upper, lower = top + 5, top + 14
    if name == "maximize":
        # A window: a two-pixel title bar over a one-pixel frame.
        return subtract(box(left, upper, right, lower),
                        box(left + 1, upper + 2, right - 1, lower - 1))
    if name == "restore":
        front = box(left, upper + 3, right - 3, lower)
        front_ring = subtract(front, box(left + 1, upper + 5, right - 4, lower - 1))
        back = subtract(box(left + 3, upper, right, lower - 3),
                        box(left + 4, upper + 1, right - 1, lower - 4))
        return union(front_ring, subtract(back, inset(front, -1)))
    if name == "minimize":
        return box(left, lower - 2, right, lower)
    if name == "menu":
        frame = box(left, upper, right, lower, 2.0)
        triangle = polygon([(cx - 3, upper + 3), (cx + 3, upper + 3), (cx, upper + 6)])
        return union(subtract(frame, inset(frame, 1.0)), triangle)
    if name == "skin":
        return polygon([(cx - 5.5, upper + 2.2), (cx - 2.3, upper), (cx - 1.2, upper),
                        (cx, upper + 1.3), (cx + 1.2, upper), (cx + 2.3, upper),
                        (cx + 5.5, upper + 2.2), (cx + 4.2, upper + 4.6), (cx + 3, upper + 4),
                        (cx + 3, lower), (cx - 3, lower), (cx - 3, upper + 4),
                        (cx - 4.2, upper + 4.6)])
    if name == "feedback":
        bubble = union(box(left, upper, right, upper + 7, 2.5),
                       polygon([(cx - 3.5, upper + 6), (cx - 0.5, upper + 6), (cx - 4, lower)]))
        dots = union(*(circle(cx + dx, upper + 3.5, 0.8) for dx in (-2.2, 0, 2.2)))
        return union(subtract(bubble, inset(bubble, 1.1)), dots)
    if name == "settings":
        gcy = cy

        def gear(x, y):
            dx, dy = x - cx, y - gcy
            angle = math.atan2(dy, dx) * 8 / (2 * math.pi)
            tooth = abs((angle % 1.0) - 0.5) * 2  # 1 between teeth, 0 at a tooth's centre
            radius = 5.2 - 1.6 * min(1.0, max(0.0, (tooth - 0.35) / 0.3))
            return math.hypot(dx, dy) - radius

        return subtract(gear, circle(cx, gcy, 1.7))
    raise ValueError(name)


def caption_button_glyphs():
    width, height = 729, 20
    strip = Canvas(width, height)
    cells = [("close", x, 39, state) for x, state in zip(CLOSE_CELLS, range(3))]
    for name, xs in BUTTON_CELLS.items():
        cells += [(name, x, 28, state) for x, state in zip(xs, range(3))]
    for name, x0, cell_width, state in cells:
        clip = (x0, CAPTION_CELL_TOP, x0 + cell_width, height)
        # The face leaves the cell's first row and its last (which lies below
        # the strip) empty, so it sits centred on the 19-pixel button.
        face = box(x0 + 1, CAPTION_CELL_TOP + 1, x0 + cell_width - 1, height, 2.5)
        shading = None
        if name == "close" and state:
            # Red for a pointer over the close button, darker while pressed.
            shading = ((rgb(0xF0624F), rgb(0xD23A26), rgb(0xB42B1D)) if state == 1 else
                       (rgb(0xB8291C), rgb(0x9C2016), rgb(0x7E1810)))
        elif state == 1:
            shading = ((1, 1, 1, 0.40), (1, 1, 1, 0.16), (1, 1, 1, 0.50))
        elif state == 2:
            shading = (rgb(0x06204A, 0.40), rgb(0x06204A, 0.26), rgb(0x06204A, 0.45))
        if shading:
            top_colour, bottom_colour, border = shading
            framed(strip, face, vertical_gradient(CAPTION_CELL_TOP + 1, top_colour, height,
                                                  bottom_colour), border, clip)
        cx = x0 + cell_width / 2
        glyph = caption_glyph(name, cx)
        # A soft dark halo keeps the white glyph readable on light skins.
        halo = shape_layer(width, height, glyph).blurred(1).tinted(GLYPH_SHADOW)
        strip.draw(halo, 0, 1, clip=clip)
        strip.fill(glyph, GLYPH_WHITE, clip, samples=4)
    return width, height, strip.rgba_bytes()


# ---------------------------------------------------------------------------
# Message-box pictures.

ICON_COLOURS = [  # light top, base, rim
    (0xF58C7E, 0xD7362B, 0xA6231A),  # error
    (0xFFC766, 0xF08A1A, 0xB9650A),  # warning
    (0x7FAEF2, 0x2E67D1, 0x1F4BA0),  # question
    (0x8FD3F7, 0x1E93DB, 0x146FA8),  # information
    (0x9BDF7A, 0x3BA635, 0x287A24),  # the fifth picture: success
]


def icon_glyph(index, ox):
    cx = ox + 20
    if index == 0:
        d = 6.3
        return union(stroke([(cx - d, 19.5 - d), (cx + d, 19.5 + d)], 3.6),
                     stroke([(cx - d, 19.5 + d), (cx + d, 19.5 - d)], 3.6))
    if index == 1:
        bar = polygon([(cx - 2.1, 9.5), (cx + 2.1, 9.5), (cx + 1.3, 23.5), (cx - 1.3, 23.5)])
        return union(inset(bar, -0.4), circle(cx, 28.2, 2.2))
    if index == 2:
        hook = arc_points(cx, 15.2, 5.2, 195, 400, 24) + [(cx, 22.2), (cx, 23.2)]
        return union(stroke(hook, 3.4), circle(cx, 28.4, 2.1))
    if index == 3:
        return union(circle(cx, 11.3, 2.3), box(cx - 1.8, 16, cx + 1.8, 28.5, 0.9))
    return stroke([(cx - 7.5, 20), (cx - 2.5, 25.2), (cx + 7.8, 13.6)], 3.8)


def message_box_icons():
    width, height = 200, 40
    strip = Canvas(width, height)
    for index, (light, base, rim) in enumerate(ICON_COLOURS):
        ox = index * 40
        clip = (ox, 0, ox + 40, 40)
        disc = circle(ox + 20, 19.5, 16.5)
        shadow = shape_layer(width, height, disc).blurred(1.5).tinted((0, 0, 0, 1), 0.35)
        strip.draw(shadow, 0, 1, clip=clip)

        def body(x, y, light=light, base=base, ox=ox):
            # Lit from above: light at the top, the base colour from the middle down.
            t = min(1.0, max(0.0, (y - 4) / 22)) ** 0.8
            shade = mix(rgb(light), rgb(base), t)
            edge = min(1.0, math.hypot(x - ox - 20, y - 19.5) / 16.5)
            return mix(shade, rgb(base), edge ** 4 * 0.6)

        framed(strip, disc, body, rgb(rim), clip, width=1.2)
        gloss = ellipse(ox + 20, 11.5, 12.5, 7.8)
        strip.fill(gloss, vertical_gradient(4, (1, 1, 1, 0.45), 19, (1, 1, 1, 0.04)), clip)
        glyph = icon_glyph(index, ox)
        halo = shape_layer(width, height, glyph).blurred(1).tinted(rgb(rim), 0.6)
        strip.draw(halo, 0, 1, clip=clip)
        strip.fill(glyph, (1, 1, 1, 1), clip, samples=4)
    return width, height, strip.rgba_bytes()


def _monotone_curve(points):
    """Monotone cubic interpolation (Fritsch-Carlson) through (x, y) points."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    widths = [xs[i + 1] - xs[i] for i in range(len(xs) - 1)]
    slopes = [(ys[i + 1] - ys[i]) / widths[i] for i in range(len(widths))]
    tangents = [slopes[0]]
    for i in range(1, len(slopes)):
        d0, d1, h0, h1 = slopes[i - 1], slopes[i], widths[i - 1], widths[i]
        # Weighted harmonic mean (Fritsch-Butland): never overshoots.
        tangents.append(0.0 if d0 * d1 <= 0 else 3 * (h0 + h1) / ((2 * h1 + h0) / d0 +
                                                                     (h1 + 2 * h0) / d1))
    tangents.append(slopes[-1])

    def value(x):
        for i in range(len(xs) - 1):
            if xs[i] <= x <= xs[i + 1]:
                h = xs[i + 1] - xs[i]
                t = (x - xs[i]) / h
                h00 = 2 * t**3 - 3 * t**2 + 1
                h10 = t**3 - 2 * t**2 + t
                h01 = -2 * t**3 + 3 * t**2
                h11 = t**3 - t**2
                return (h00 * ys[i] + h10 * h * tangents[i] + h01 * ys[i + 1] +
                        h11 * h * tangents[i + 1])
        return ys[-1]

    return value


def message_box_gloss():
    """The panel behind a message box, drawn in three stretched bands."""
    width, height = 2, 160
    rising = _monotone_curve([(0, 58), (16, 130), (32, 198), (64, 225), (96, 234)])
    rows = []
    for y in range(height):
        if y <= 96:
            rows.append((255, 255, 255, int(round(rising(y)))))
        elif y <= 128:
            rows.append((252, 253, 254, int(round(233 + 7 * (y - 97) / 31))))
        elif y == 129:
            rows.append((214, 221, 230, 250))  # the line above the button bar
        elif y == 130:
            rows.append((255, 255, 255, 165))  # its highlight
        else:
            rows.append((252, 253, 254, 204))
    return width, height, b"".join(bytes(r) * width for r in rows)


FACE_STYLES = [  # fill top, fill bottom, border, top highlight alpha
    (0xFFFFFF, 0xE3E9F1, 0x97A4B6, 0.9),  # normal
    (0xFFFFFF, 0xD9EAFB, 0x3A8EE6, 0.9),  # hot and focused
    (0xD5DEEA, 0xEDF2F7, 0x7A8BA3, 0.0),  # pressed
    (0xF6F7F8, 0xEDEFF1, 0xC4C9CF, 0.6),  # not used by the buttons: a disabled face
]


def message_box_button_faces():
    """Four 13 x 28 faces one pixel apart; rows 25 to 27 hold the shadow."""
    width, height = 55, 28
    strip = Canvas(width, height)
    for index, (top, bottom, border, highlight) in enumerate(FACE_STYLES):
        ox = index * 14
        clip = (ox, 0, ox + 13, height)
        face = box(ox + 1, 0, ox + 12, 25, 2.5)
        shadow = shape_layer(width, height, face).blurred(1).tinted((0, 0, 0, 1), 0.28)
        strip.draw(shadow, 0, 2, clip=clip)
        framed(strip, face, vertical_gradient(1, rgb(top), 24, rgb(bottom)), rgb(border), clip)
        if highlight:
            strip.fill(box(ox + 3, 1, ox + 10, 2), (1, 1, 1, highlight), clip)
    return width, height, strip.rgba_bytes()


def check_box_ticks():
    """Four 17 x 17 cells: unchecked, unchecked hot, checked, checked hot."""
    width, height = 68, 17
    strip = Canvas(width, height)
    for index in range(4):
        ox = index * 17
        clip = (ox, 0, ox + 17, height)
        hot = index % 2 == 1
        frame = box(ox + 2, 2, ox + 15, 15, 2.5)
        if hot:
            glow = shape_layer(width, height, inset(frame, -0.5)).blurred(1)
            strip.draw(glow.tinted(rgb(0x58A6F0), 0.7), clip=clip)
        fill_top, fill_bottom = (0xFFFFFF, 0xDCEBFB) if hot else (0xFFFFFF, 0xE6EBF1)
        framed(strip, frame, vertical_gradient(3, rgb(fill_top), 14, rgb(fill_bottom)),
               rgb(0x3A8EE6 if hot else 0x8192A8), clip)
        if index >= 2:
            tick = stroke([(ox + 5, 8.5), (ox + 7.6, 11.1), (ox + 12.1, 5.4)], 2.0)
            strip.fill(tick, rgb(0x1D5CB8), clip, samples=4)
    return width, height, strip.rgba_bytes()


def menu_check_mark():
    width, height = 20, 20
    canvas = Canvas(width, height)
    tick = stroke([(5.5, 10.2), (8.6, 13.3), (14.6, 6.8)], 2.0)
    canvas.fill(tick, rgb(0x5A5A5A), samples=4)
    return width, height, canvas.rgba_bytes()


# ---------------------------------------------------------------------------
# Placeholder of a result row's icon: a tile with a turning spinner.


def result_icon_placeholder():
    size, frames_count, spokes = 32, 12, 12
    background = rgb(0xEDF2F8)
    border = rgb(0xC3CEDC)
    ink = rgb(0x4C6688)
    frames = []
    for frame in range(frames_count):
        canvas = Canvas(size, size)
        canvas.fill(box(0, 0, size, size), background)
        canvas.fill(outline(box(0.5, 0.5, size - 0.5, size - 0.5), 1.0), border)
        for spoke in range(spokes):
            angle = 2 * math.pi * spoke / spokes - math.pi / 2
            # The leading spoke is solid; the ones behind it fade out.
            age = (frame - spoke) % spokes
            strength = 0.12 + 0.88 * (1 - age / spokes) ** 2
            c, s = math.cos(angle), math.sin(angle)
            canvas.fill(stroke([(16 + 5.2 * c, 16 + 5.2 * s), (16 + 10 * c, 16 + 10 * s)], 2.6),
                        ink, clip=(1, 1, size - 1, size - 1), opacity=strength)
        rgba = canvas.rgba_bytes()
        # Opaque, and a palette small enough for GIF: quantise each pixel.
        frames.append([tuple(rgba[i:i + 3]) for i in range(0, len(rgba), 4)])
    return size, size, frames


# ---------------------------------------------------------------------------
# Main window skin: a sky from deep blue to pale, green hills at the bottom.

# The title sits on the deep blue at the top; the controls below it and the
# lists need a light sky, so the blue fades out quickly.
SKY_STOPS = [  # row, colour
    (0, (34, 104, 192)),
    (30, (50, 124, 208)),
    (62, (112, 172, 232)),
    (96, (178, 214, 245)),
    (150, (206, 230, 249)),
    (320, (222, 238, 251)),
    (450, (230, 243, 251)),
    (530, (224, 242, 236)),
    (602, (214, 238, 214)),
]

CLOUDS = [  # centre x, centre y, radius x, radius y, strength
    (150, 92, 110, 22, 0.30), (225, 80, 80, 26, 0.30), (295, 96, 90, 18, 0.24),
    (700, 66, 120, 18, 0.24), (790, 56, 70, 20, 0.26), (860, 70, 90, 15, 0.20),
    (520, 230, 150, 18, 0.14), (610, 220, 90, 20, 0.14),
    (120, 340, 130, 16, 0.10), (930, 310, 110, 15, 0.10),
]


def main_window_skin():
    width, height = 1024, 602
    # Smooth through the stops without pausing at them (no visible bands).
    channels = [_monotone_curve([(row, colour[c]) for row, colour in SKY_STOPS])
                for c in range(3)]
    sky_rows = [tuple(curve(y + 0.5) for curve in channels) for y in range(height)]

    def back_hill(x):
        return 508 + 20 * math.sin(x / 160 + 0.9) + 9 * math.sin(x / 67 + 2.3)

    def front_hill(x):
        return 552 + 16 * math.sin(x / 205 + 2.5) + 7 * math.sin(x / 88 + 0.4)

    bayer = [0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5]
    out = bytearray()
    for y in range(height):
        py = y + 0.5
        sky = sky_rows[y]
        for x in range(width):
            px = x + 0.5
            r, g, b = sky
            # A broad soft light from the upper left.
            glow = 0.10 * math.exp(-(((px - 260) / 520)**2 + ((py - 170) / 300)**2))
            cloud = 0.0
            for cx, cy, rx, ry, strength in CLOUDS:
                dy = (py - cy) / ry
                if dy > 0:
                    dy *= 1.8  # flatter undersides
                d2 = ((px - cx) / rx)**2 + dy * dy
                if d2 < 9:
                    cloud += strength * math.exp(-d2)
            lift = min(0.6, glow + cloud)
            r, g, b = r + (255 - r) * lift, g + (255 - g) * lift, b + (255 - b) * lift
            # Distant hill, hazed towards the sky colour.
            edge = back_hill(px)
            cover = min(1.0, max(0.0, py - edge + 0.5))
            if cover > 0:
                t = min(1.0, (py - edge) / 60)
                hill = (168 - 22 * t, 214 - 16 * t, 150 - 26 * t)
                hill = tuple(h + (s - h) * 0.25 for h, s in zip(hill, sky))
                r, g, b = (c + (h - c) * cover for c, h in zip((r, g, b), hill))
            edge = front_hill(px)
            cover = min(1.0, max(0.0, py - edge + 0.5))
            if cover > 0:
                t = min(1.0, max(0.0, (py - edge) / (height - edge)))
                hill = (128 - 40 * t, 194 - 36 * t, 96 - 30 * t)
                rim = max(0.0, 1 - (py - edge) / 4) * 0.25  # sunlit crest
                hill = tuple(h + (255 - h) * rim for h in hill)
                r, g, b = (c + (h - c) * cover for c, h in zip((r, g, b), hill))
            dither = (bayer[(y & 3) * 4 + (x & 3)] - 7.5) / 16
            out += bytes(min(255, max(0, int(c + dither + 0.5))) for c in (r, g, b))
    return width, height, bytes(out)


# ---------------------------------------------------------------------------
# Program icon: a magnifier over a blue app tile.


def program_icon(size):
    s = size
    canvas = Canvas(s, s)
    margin = max(0.5, s * 0.06)
    radius = s * 0.19
    tile = box(margin, margin, s - margin, s - margin * (1.4 if s >= 32 else 1), radius)
    if s >= 32:
        shadow = shape_layer(s, s, tile).blurred(s / 48).tinted((0, 0, 0, 1), 0.35)
        canvas.draw(shadow, 0, max(1, s // 48))
    body = vertical_gradient(margin, rgb(0x5AA8F0), s - margin, rgb(0x1B5DC0))
    if s >= 32:
        framed(canvas, tile, body, lambda x, y: mix(body(x, y), rgb(0x123F86), 0.5), samples=4)
    else:
        canvas.fill(tile, body, samples=4)
    gloss = subtract(inset(tile, 1), circle(s * 0.5, s * 1.55, s * 1.1))
    canvas.fill(gloss, (1, 1, 1, 0.16), samples=4)
    lens_x, lens_y = s * 0.435, s * 0.425
    lens_r = s * 0.215
    ring_w = max(1.6, s * 0.075)
    handle_w = max(2.3, s * 0.115)
    direction = math.sqrt(0.5)
    start = lens_r + ring_w * 0.3
    end = s * 0.36
    handle = stroke([(lens_x + direction * start, lens_y + direction * start),
                     (lens_x + direction * (start + end), lens_y + direction * (start + end))],
                    handle_w)
    ring = outline(circle(lens_x, lens_y, lens_r), ring_w)
    magnifier = union(ring, handle)
    if s >= 32:
        halo = shape_layer(s, s, magnifier, samples=4).blurred(s / 64).tinted(rgb(0x0B2E66), 0.5)
        canvas.draw(halo, 0, max(1, s // 64))
    canvas.fill(circle(lens_x, lens_y, lens_r), (1, 1, 1, 0.22), samples=4)
    if s >= 48:
        # Four app tiles seen through the lens.
        side = lens_r * 0.5
        gap = lens_r * 0.14
        for (dx, dy), colour in zip([(-1, -1), (1, -1), (-1, 1), (1, 1)],
                                    [0xFFB340, 0x4CD964, 0xFF6B81, 0xFFE15A]):
            x = lens_x + (gap / 2 if dx > 0 else -gap / 2 - side)
            y = lens_y + (gap / 2 if dy > 0 else -gap / 2 - side)
            canvas.fill(box(x, y, x + side, y + side, side * 0.28), rgb(colour), samples=4)
    canvas.fill(magnifier, (1, 1, 1, 1), samples=4)
    return canvas.rgba_bytes()


# ---------------------------------------------------------------------------
# C++ sources.

EMBEDDED = [  # function, file, stored without the PNG signature, description
    ("MainWindowSkinJpeg", "main_window_skin.jpg", False,
     "JPEG, 1024 x 602: a blue sky turning green at the bottom; the main\n"
     "// window's skin, drawn stretched."),
    ("CaptionButtonGlyphsPngWithoutSignature", "caption_button_glyphs.png", True,
     "PNG without signature, 729 x 20 RGBA: the caption buttons' cells, each (x, 2, width,\n"
     "// 19). Close: x 0, 40, 80 (normal, hot, pressed), width 39. Width 28 for\n"
     "// maximize 120, 149, 178; restore 207, 236, 265; minimize 294, 323, 352;\n"
     "// menu 381, 410, 439; skin 468, 497, 526; feedback 555, 584, 613;\n"
     "// settings 642, 671, 700."),
    ("MessageBoxIconsPng", "message_box_icons.png", False,
     "PNG, 200 x 40 RGBA: five 40 x 40 icons at x 0 error, 40 warning,\n"
     "// 80 question, 120 information, 160 success."),
    ("MessageBoxGlossPng", "message_box_gloss.png", False,
     "PNG, 2 x 160 RGBA: the white panel of a message box; rows 0-96 the\n"
     "// top band, 97-128 the middle, 129-159 the button bar."),
    ("MessageBoxButtonFacesPng", "message_box_button_faces.png", False,
     "PNG, 55 x 28 RGBA: 13 x 28 button faces at x 0 normal, 14 hot and\n"
     "// focused, 28 pressed, 42 disabled (unused); rows 25-27 hold the shadow."),
    ("CheckBoxTicksPngWithoutSignature", "check_box_ticks.png", True,
     "PNG without signature, 68 x 17 RGBA: 17 x 17 tick boxes at x 0\n"
     "// unchecked, 17 unchecked hot, 34 checked, 51 checked hot."),
    ("MenuCheckMarkPng", "menu_check_mark.png", False,
     "PNG, 20 x 20 RGBA: the grey tick of a checked menu item."),
    ("ResultIconPlaceholderGif", "result_icon_placeholder.gif", False,
     "GIF89a, 32 x 32, 12 frames: the icon a result row shows until its\n"
     "// artwork arrives."),
]

GENERATED_NOTE = "Generated by assets/make_images.py; run it again instead of editing."


def cpp_header():
    lines = [
        "#pragma once",
        "// The images compiled into the program: encoded files in constant data.",
        "// " + GENERATED_NOTE,
        "//",
        "// Each function returns a whole encoded file, except those whose names end",
        "// in WithoutSignature: they begin with the IHDR chunk, and the image loader",
        "// must put the 8-byte PNG signature back in front before decoding them.",
        "#include <cstdint>",
        "#include <span>",
        "",
        "namespace embedded_images {",
        "",
    ]
    for name, _, _, description in EMBEDDED:
        lines.append("// " + description)
        lines.append("std::span<const std::uint8_t> %s();" % name)
        lines.append("")
    lines.append("}  // namespace embedded_images")
    return "\n".join(lines) + "\n"


def cpp_source(files):
    lines = [
        "// " + GENERATED_NOTE,
        '#include "ui/framework/embedded_images.h"',
        "",
        "namespace embedded_images {",
        "namespace {",
        "",
        "// clang-format off",
    ]
    for name, file_name, without_signature, _ in EMBEDDED:
        data = files[file_name]
        if without_signature:
            assert data.startswith(PNG_SIGNATURE)
            data = data[len(PNG_SIGNATURE):]
        lines.append("constexpr std::uint8_t k%s[%d] = {" % (name, len(data)))
        for i in range(0, len(data), 16):
            lines.append("    " + " ".join("0x%02x," % v for v in data[i:i + 16]))
        lines.append("};")
        lines.append("")
    lines.append("// clang-format on")
    lines.append("")
    lines.append("}  // namespace")
    lines.append("")
    for name, _, _, _ in EMBEDDED:
        lines.append("std::span<const std::uint8_t> %s() {" % name)
        lines.append("  return k%s;" % name)
        lines.append("}")
        lines.append("")
    lines.append("}  // namespace embedded_images")
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------------------


def build():
    files = {}
    for file_name, make in [
        ("caption_button_glyphs.png", caption_button_glyphs),
        ("message_box_icons.png", message_box_icons),
        ("message_box_gloss.png", message_box_gloss),
        ("message_box_button_faces.png", message_box_button_faces),
        ("check_box_ticks.png", check_box_ticks),
        ("menu_check_mark.png", menu_check_mark),
    ]:
        width, height, rgba = make()
        files[file_name] = encode_png(width, height, rgba)
    width, height, frames = result_icon_placeholder()
    files["result_icon_placeholder.gif"] = encode_gif(width, height, frames, 8)
    width, height, pixels = main_window_skin()
    files["main_window_skin.jpg"] = encode_jpeg(width, height, pixels, 92)
    files["zorvane.ico"] = encode_ico([(s, program_icon(s)) for s in (16, 32, 48, 256)])
    outputs = {os.path.join(ASSETS, name): data for name, data in files.items()}
    outputs[os.path.join(FRAMEWORK, "embedded_images.h")] = cpp_header().encode()
    outputs[os.path.join(FRAMEWORK, "embedded_images.cpp")] = cpp_source(files).encode()
    return outputs


def main():
    check = "--check" in sys.argv[1:]
    changed = []
    for path, data in build().items():
        try:
            with open(path, "rb") as f:
                same = f.read() == data
        except FileNotFoundError:
            same = False
        if same:
            continue
        changed.append(os.path.relpath(path, ROOT))
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    for path in changed:
        print(("differs: " if check else "wrote: ") + path)
    if check and changed:
        sys.exit(1)


if __name__ == "__main__":
    main()
