#!/usr/bin/env python3
"""Draws the sandbox's demo pictures (cars, head pictures, banners, scene tiles, car tags, map pins, the boot page)
into web/upload/. Plain shapes in flat colours, written as PNG with the standard library only; the pictures that
carry words (car tags, bank marks) are drawn by rsvg-convert (librsvg2-bin) with the WenQuanYi Micro Hei font. Run it
again after changing a picture here; the results are committed."""
import os
import struct
import subprocess
import tempfile
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "upload")


class Canvas:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.rows = [bytearray(bytes(colour) * width) for _ in range(height)]

    def pixel(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][3 * x:3 * x + 3] = bytes(colour)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.rows[y][3 * x:3 * x + 3] = bytes(colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        for y in range(cy - ry, cy + ry + 1):
            for x in range(cx - rx, cx + rx + 1):
                if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
                    self.pixel(x, y, colour)

    def vertical_gradient(self, y0, y1, top, bottom):
        for y in range(y0, y1):
            t = (y - y0) / max(1, y1 - y0 - 1)
            colour = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
            self.rect(0, y, self.width, y + 1, colour)

    def save(self, relative):
        path = os.path.join(ROOT, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        raw = b"".join(b"\x00" + bytes(row) for row in self.rows)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                    chunk(b"IEND", b""))


class ClearCanvas(Canvas):
    """A canvas with transparency: every colour has four values (red, green, blue, alpha); clear at first."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.rows = [bytearray(bytes((255, 255, 255, 0)) * width) for _ in range(height)]

    def pixel(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][4 * x:4 * x + 4] = bytes(colour)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.pixel(x, y, colour)

    def blend(self, x, y, colour, coverage):
        """Lays `coverage` (0…1) of the colour over the pixel (source over)."""
        below = self.rows[y][4 * x:4 * x + 4]
        top_alpha = colour[3] / 255 * coverage
        below_alpha = below[3] / 255
        alpha = top_alpha + below_alpha * (1 - top_alpha)
        if alpha <= 0:
            return
        rgb = [round((c * top_alpha + b * below_alpha * (1 - top_alpha)) / alpha) for c, b in zip(colour[:3], below[:3])]
        self.pixel(x, y, rgb + [round(alpha * 255)])

    def shape(self, inside, colour, samples=4):
        """Paints the colour where inside(x, y) holds; an edge pixel in part, by samples² points of it."""
        offsets = [(i + 0.5) / samples for i in range(samples)]
        for y in range(self.height):
            for x in range(self.width):
                hits = sum(1 for dy in offsets for dx in offsets if inside(x + dx, y + dy))
                if hits:
                    self.blend(x, y, colour, hits / samples ** 2)

    def save(self, relative):
        """Writes the rows as Canvas does, then marks the header RGBA (colour type 6) and signs it again."""
        super().save(relative)
        with open(os.path.join(ROOT, relative), "r+b") as f:
            png = bytearray(f.read())
            png[25] = 6  # after the signature (8), the header's length and kind (8), width, height (8) and depth (1)
            png[29:33] = struct.pack(">I", zlib.crc32(bytes(png[12:29])) & 0xFFFFFFFF)
            f.seek(0)
            f.write(png)


WHITE, DARK, GREY = (255, 255, 255), (51, 51, 51), (197, 197, 197)
BLUE = (0, 105, 183)


def car(relative, body):
    c = Canvas(320, 213, WHITE)
    c.vertical_gradient(0, 140, (150, 200, 240), (225, 240, 250))
    c.rect(0, 140, 320, 213, (120, 120, 125))
    c.rect(0, 172, 320, 176, (240, 240, 240))
    c.rect(50, 105, 270, 160, body)              # body
    c.rect(95, 70, 225, 108, body)               # cabin
    c.rect(105, 78, 157, 104, (200, 225, 245))   # windows
    c.rect(163, 78, 215, 104, (200, 225, 245))
    c.rect(255, 120, 270, 132, (255, 220, 120))  # head lamp
    for x in (95, 225):
        c.ellipse(x, 160, 22, 22, (30, 30, 30))
        c.ellipse(x, 160, 10, 10, (180, 180, 180))
    c.save(relative)


def head(relative, background, shirt):
    c = Canvas(96, 96, background)
    c.ellipse(48, 100, 36, 30, shirt)
    c.ellipse(48, 40, 20, 22, (250, 220, 190))
    c.rect(28, 16, 68, 28, (60, 45, 40))
    c.save(relative)


def banner(relative, width, height, top, bottom, accent):
    c = Canvas(width, height, WHITE)
    c.vertical_gradient(0, height, top, bottom)
    c.ellipse(width * 3 // 4, height // 2, height // 3, height // 3, accent)
    c.rect(width // 12, height // 3, width // 2, height // 3 + height // 8, WHITE)
    c.rect(width // 12, height // 2 + height // 12, width // 3, height // 2 + height // 6, accent)
    c.save(relative)


def svg_picture(relative, width, height, body, scale=2):
    """Draws an SVG body of a width × height picture through rsvg-convert at `scale` times its size."""
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width * scale}" height="{height * scale}" '
           f'viewBox="0 0 {width} {height}">{body}</svg>')
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(svg)
    try:
        subprocess.run(["rsvg-convert", "-o", path, f.name], check=True)
    finally:
        os.unlink(f.name)


def hex_colour(colour):
    return "#%02x%02x%02x" % colour


def words(text, x, y, size, colour="#ffffff"):
    return (f'<text x="{x}" y="{y}" font-family="WenQuanYi Micro Hei" font-size="{size}" fill="{colour}" '
            f'text-anchor="middle">{text}</text>')


def poster(relative, width, height, top, bottom, accent, title, line, title_size, line_size, title_y, scale=1):
    """A banner with words: a gradient from top to bottom, a soft disc of the accent colour at the right, and the
    title over a line of smaller words, white, centred at title_y (a fraction of the height)."""
    disc_r = min(width, height) // 4
    body = (f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{hex_colour(top)}"/>'
            f'<stop offset="1" stop-color="{hex_colour(bottom)}"/></linearGradient></defs>'
            f'<rect width="{width}" height="{height}" fill="url(#g)"/>'
            f'<circle cx="{width * 0.86:.0f}" cy="{height * 0.2:.0f}" r="{disc_r}" fill="{hex_colour(accent)}" '
            f'fill-opacity="0.35"/>' +
            words(title, width / 2, height * title_y, title_size) +
            words(line, width / 2, height * title_y + title_size * 0.9 + line_size, line_size))
    svg_picture(relative, width, height, body, scale)


def red_envelope(relative):
    """The badge a finished order offers to share: a red envelope, 55 × 80 points, its flap and gold seal above a
    deeper red foot where the client writes the offer's words in white."""
    svg_picture(relative, 55, 80,
                '<rect width="55" height="80" rx="6" fill="#e8382f"/>'
                '<path d="M0 6 a6 6 0 0 1 6 -6 h43 a6 6 0 0 1 6 6 v14 q-27.5 16 -55 0 z" fill="#c9241c"/>'
                '<circle cx="27.5" cy="28" r="10" fill="#ffd24d"/>' + words("¥", 27.5, 32.5, 13, "#c9241c") +
                '<path d="M0 60 h55 v14 a6 6 0 0 1 -6 6 h-43 a6 6 0 0 1 -6 -6 z" fill="#b81d16"/>')


def tag(relative, colour, text):
    """A car tag: the service's words in white on a rounded pill of its colour, 45 × 15 points. The words are as
    large as the others' unless they would not fit: a Chinese character is one size wide, a digit or sign about half."""
    ems = sum(1 if ord(ch) > 0x2E7F else 0.55 for ch in text)
    size = min(10, 41 / ems)
    svg_picture(relative, 45, 15, f'<rect width="45" height="15" rx="3" fill="{hex_colour(colour)}"/>' +
                words(text, 22.5, 7.5 + size * 0.36, f"{size:.1f}"))


def pin(relative, colour):
    """A map pin, 30 × 36: a disc of the colour with a white eye, its point at the middle of the bottom, on a clear
    ground, so that the map shows round it."""
    c = ClearCanvas(30, 36)

    def head(x, y):
        return (x - 15) ** 2 + (y - 14) ** 2 <= 13 ** 2

    def point(x, y):
        return 20 <= y <= 35 and abs(x - 15) <= (35 - y) * 8 / 15

    c.shape(lambda x, y: head(x, y) or point(x, y), colour + (255,))
    c.shape(lambda x, y: (x - 15) ** 2 + (y - 14) ** 2 <= 5 ** 2, WHITE + (255,))
    c.save(relative)


def logo(relative, colour, letters):
    """A brand's badge, 74 × 74: the brand's initial letters in white on a disc of its colour inside a thin white
    ring, on a clear ground."""
    svg_picture(relative, 74, 74,
                f'<circle cx="37" cy="37" r="36" fill="{hex_colour(colour)}"/>'
                '<circle cx="37" cy="37" r="31" fill="none" stroke="#ffffff" stroke-width="1.5"/>' +
                words(letters, 37, 37 + 24 * 0.36, 24).replace("<text ", '<text font-weight="bold" '), scale=1)


def bank_mark(relative, colour, sign):
    """A bank's or payment app's mark: its sign in white on a disc of its colour."""
    svg_picture(relative, 37, 37, f'<circle cx="18.5" cy="18.5" r="18.5" fill="{hex_colour(colour)}"/>' +
                words(sign, 18.5, 18.5 + 18 * 0.36, 18))


def document(relative, paper, band):
    """A document photo: a card on a dark table, a photo box and text lines."""
    c = Canvas(290, 180, (60, 60, 66))
    c.rect(12, 12, 278, 168, paper)
    c.rect(12, 12, 278, 40, band)
    c.rect(24, 56, 96, 146, (200, 200, 205))
    c.ellipse(60, 86, 16, 18, (150, 150, 160))
    for row in range(5):
        c.rect(110, 60 + row * 18, 260 - row * 14, 68 + row * 18, (120, 120, 130))
    c.save(relative)


def card_watermark(relative, mark):
    """A bank card's picture behind the right of its row: the bank's mark large in translucent white, with two
    faint rings round it, on a clear ground, so that the row's colour (blue, orange when chosen) shows through."""
    c = ClearCanvas(108, 100)
    cx, cy = 54, 50

    def ring(inner, outer):
        return lambda x, y: inner ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= outer ** 2

    for inner, outer in ((44, 45.5), (50, 51)):
        c.shape(ring(inner, outer), (255, 255, 255, 36))
    c.shape(ring(28, 37), (255, 255, 255, 70))
    c.shape(mark(cx, cy), (255, 255, 255, 70))
    c.save(relative)


def m_mark(cx, cy):
    """招商银行: an "M" of two stems joined by a V, inside the ring (a bar across a ring would read as "no entry")."""
    def inside(x, y):
        dx, dy = x - cx, y - cy
        if abs(dy) > 15:
            return False
        stem = 11 <= abs(dx) <= 17
        # The V from the stems' tops (dy -15) down to the middle (dy +5), about five points thick.
        v = dy <= 5 and abs(abs(dx) - (5 - dy) * 14 / 20) <= 2.5 and abs(dx) <= 14
        return stem or v
    return inside


def square_mark(cx, cy):
    """中国工商银行: a square with a square hole."""
    return lambda x, y: 8 <= max(abs(x - cx), abs(y - cy)) <= 16


def diamond_mark(cx, cy):
    """中国建设银行: a diamond with a round hole."""
    return lambda x, y: abs(x - cx) + abs(y - cy) <= 22 and (x - cx) ** 2 + (y - cy) ** 2 >= 7 ** 2


def main():
    bodies = [(200, 40, 40), (245, 245, 245), (30, 60, 120), (90, 90, 95), (200, 160, 60), (20, 20, 25)]
    for i, colour in enumerate(bodies, 1):
        car(f"car/car-{i}.png", colour)
    head("head/head-1.png", (110, 170, 230), (40, 90, 160))
    head("head/head-2.png", (240, 180, 90), (90, 60, 40))
    head("head/head-3.png", (240, 150, 170), (200, 60, 100))
    banner("banner/banner-1.png", 375, 206, (0, 105, 183), (80, 170, 230), (255, 200, 60))
    banner("banner/banner-2.png", 375, 206, (40, 40, 50), (100, 100, 120), (220, 60, 60))
    banner("banner/banner-3.png", 375, 206, (60, 160, 90), (170, 220, 140), (255, 255, 255))
    poster("banner/invite.png", 375, 100, (255, 120, 60), (255, 170, 80), (255, 240, 200), "邀请好友 一起租车",
           "好友注册送20元首租券", 24, 14, 0.42)
    scene_colours = [(0, 105, 183), (60, 160, 90), (90, 90, 110), (230, 120, 60), (120, 80, 170), (200, 60, 80),
                     (255, 170, 40), (40, 150, 160), (150, 110, 70)]
    # Scene tiles carry their black captions at the top left: light at the top, their colour deepening below.
    def tint(colour, white_share):
        return tuple(round(v + (255 - v) * white_share) for v in colour)
    for i, colour in enumerate(scene_colours, 1):
        if i == 5:
            # Scene 5 is both a tile (租客订单) and the full-width band of 一键租车, three and a half times as wide as
            # high: only a gradient from top to bottom reads the same at both shapes.
            plain = Canvas(180, 120, WHITE)
            plain.vertical_gradient(0, 120, tint(colour, 0.82), tint(colour, 0.45))
            plain.save(f"scene/scene-{i}.png")
            continue
        banner(f"scene/scene-{i}.png", 180, 120, tint(colour, 0.82), tint(colour, 0.45), colour)
    banner("feature/feature-1.png", 375, 180, (60, 160, 90), (190, 230, 160), (255, 230, 120))
    banner("feature/feature-2.png", 375, 180, (40, 40, 50), (120, 120, 140), (0, 105, 183))
    tag_colours = [(0, 105, 183), (60, 160, 90), (230, 120, 60), (200, 60, 80), (120, 80, 170), (40, 150, 160),
                   (255, 170, 40)]
    # The words of the tags by their type (getCarLabel.json): the service each flag of a car offers.
    tag_words = ["自动接单", "送车上门", "便捷取车", "100%响应", "0手续费", "不计免赔", "满车日打折"]
    for i, (colour, text) in enumerate(zip(tag_colours, tag_words), 1):
        tag(f"tags/tag-{i}.png", colour, text)
    pin("tags/pin-all.png", BLUE)
    pin("tags/pin-auto.png", (60, 160, 90))
    pin("tags/pin-manual.png", (230, 120, 60))
    # The hot brands' badges (scenes.json), lettered with the initials of their names in car-categories.json.
    brand_badges = {101: ((90, 90, 95), "AD"), 102: ((0, 105, 183), "BM"), 104: ((20, 60, 130), "DZ"),
                    105: ((200, 40, 40), "FT"), 106: ((230, 120, 60), "BT")}
    for brand, (colour, letters) in brand_badges.items():
        logo(f"brand/brand-{brand}.png", colour, letters)
    poster("boot/boot-spring.png", 375, 600, (200, 40, 40), (255, 150, 90), (255, 215, 0), "养车计算器",
           "算一算，用车一年花多少", 40, 20, 0.38)
    red_envelope("share/red-envelope.png")
    document("auth/demo-10003-1.png", (235, 240, 250), (0, 105, 183))
    document("auth/demo-10003-2.png", (245, 238, 220), (60, 160, 90))
    document("auth/demo-10003-3.png", (245, 238, 220), (150, 110, 70))
    # The withdrawal accounts' icons: the banks of getBankList.do by their lower-case codes, and the payment app.
    bank_colours = {"cmb": (200, 30, 40), "icbc": (190, 20, 30), "ccb": (0, 70, 150), "abc": (0, 130, 100),
                    "bocom": (20, 50, 120), "alipay": (22, 119, 255)}
    bank_signs = {"cmb": "招", "icbc": "工", "ccb": "建", "abc": "农", "bocom": "交", "alipay": "支"}
    for code, colour in bank_colours.items():
        bank_mark(f"bank/{code}.png", colour, bank_signs[code])
    # The telecom wallet's card pictures (bestpay.json's "backgroundPath"), watermarks with transparency.
    for code, mark in {"cmb": m_mark, "icbc": square_mark, "ccb": diamond_mark}.items():
        card_watermark(f"bank/{code}-card.png", mark)


if __name__ == "__main__":
    main()
