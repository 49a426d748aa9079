#!/usr/bin/python3
"""The program's three drawings done with Pillow, timed, as a yardstick for the C++ ones.

    pillow_reference.py INPUT_DIR DRAWING REPETITIONS FONT_FILE [LATIN_FONT_FILE]

DRAWING is "composite" (the 2024 x 1524 info poster), "poster" (poster finishing) or "icon"
(the folder icon). INPUT_DIR holds the inputs the benchmark program wrote (see
bench/pillow_comparison_bench.cpp). Prints the median time of REPETITIONS runs in milliseconds,
after one run that is not counted.

Each drawing takes the program's steps, sizes, colours and fonts. Where Pillow has no such
operation it takes its nearest one, which does about the same work:
- Lanczos resizing is Pillow's LANCZOS (the program's kernel and edge handling differ slightly).
- The rounded frames are rounded rectangles drawn ring by ring, where the program computes each
  corner pixel's coverage; text is shaped by Pillow's raqm layout, not by the program's shaper.
- The soft text shadow uses GaussianBlur(radius = the program's deviation), a box-blur
  approximation; the darkened background is an alpha composite with black at 180.
- Text lines are placed at fixed positions of the program's layout, without its fitting search.
- Pillow draws a line in one font: Persian lines take FONT_FILE, Latin-only lines the Latin
  font (the program falls back per character, so "IMDb" in a Persian line shows there only).
- The icon is saved by Pillow's ICO writer (its own PNG settings), the posters as JPEG 85.
- The logo and the folder mask are decoded once, before timing, as the program does per run.
"""

import math
import statistics
import sys
import time
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter, ImageFont

WHITE = (255, 255, 255)
THUMBNAIL_COLORS = [(255, 140, 0), (128, 0, 255), (255, 0, 80), (255, 220, 0), (0, 150, 255)]
COOL_NEON = (150, 200, 255)
WARM_NEON = (255, 180, 150)
RADIUS = 20
BRAND_LINE = "لومورا سیستم"
WATERMARK = "reelnest.example"
TITLE = "پدرخوانده"
FACTS = ["امتیاز IMDb: 9.2", "ژانر: جنایی، درام", "سال ساخت: 1972", "کارگردان: فرانسیس فورد کاپولا"]
HEADING = "خلاصه داستان:"
SUMMARY = [
    "داستان خانواده‌ای مافیایی در نیویورک که رهبری آن از پدر به پسر می‌رسد.",
    "a" * 40,
]


class Fonts:
    def __init__(self, path, latin_path):
        self.paths = {False: path, True: latin_path or path}
        self.sizes = {}

    def at(self, size, text=""):
        latin = text.isascii() and text != ""
        if (size, latin) not in self.sizes:
            self.sizes[(size, latin)] = ImageFont.truetype(self.paths[latin], size)
        return self.sizes[(size, latin)]


def ring_color(k):
    intensity = 255.0
    if k >= 12:
        intensity = 100 * (1 - (k - 12) / 6.0)
    elif k >= 6:
        intensity = 250 * (1 - k / 12.0)
    return tuple(int(c * intensity / 255.0) for c in (100, 200, 255))


def rounded_frame(draw, box, colors):
    x0, y0, x1, y1 = box
    for k, color in enumerate(colors):
        draw.rounded_rectangle((x0 + k, y0 + k, x1 - k, y1 - k), max(0, RADIUS - k),
                               outline=color, width=1)


def rounded_mask(w, h):
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), RADIUS, fill=255)
    return mask


def neon_text(draw, xy, text, font, color, neon):
    x, y = xy
    for outline in ((0, 0, 0), neon):
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if dx or dy:
                    draw.text((x + dx, y + dy), text, font=font, fill=outline)
    draw.text(xy, text, font=font, fill=color)


def soft_shadow_text(canvas, right, y, text, font, alpha, blur):
    left, top, r, bottom = font.getbbox(text)
    x = right - (r - left)
    reach = math.ceil(4 * blur) + 1
    layer = Image.new("L", (r - left + 2 * reach, bottom - top + 2 * reach), 0)
    ImageDraw.Draw(layer).text((reach - left, reach - top), text, font=font, fill=alpha)
    layer = layer.filter(ImageFilter.GaussianBlur(blur))
    canvas.paste((0, 0, 0), (x + 2 - reach + left, y + 2 - reach + top), layer)
    ImageDraw.Draw(canvas).text((x, y), text, font=font, fill=WHITE)


def neon_border(image, b, color):
    w, h = image.width + 2 * b, image.height + 2 * b
    canvas = Image.new("RGB", (w, h), (0, 0, 0))
    canvas.paste(image.convert("RGB"), (b, b))
    draw = ImageDraw.Draw(canvas)
    for i in range(b):
        draw.rectangle((i, i, w - i - 1, i + 2), fill=color)
        draw.rectangle((i, h - i - 2, w - i - 1, h - i - 1), fill=color)
        draw.rectangle((i, i, i + 2, h - i - 1), fill=color)
        draw.rectangle((w - i - 2, i, w - i - 1, h - i - 1), fill=color)
    size = 2 * b
    for ox, oy in ((0, 0), (w - size, 0), (0, h - size), (w - size, h - size)):
        for i in range(b + 1):
            draw.rectangle((ox + i, oy + i, ox + size - i, oy + size - i), outline=color)
    return canvas


def composite(inputs, fonts, logo):
    poster1 = inputs["poster1"]
    poster2 = Image.open(inputs["dir"] / "poster2.jpg").convert("RGB")
    portraits = [Image.open(inputs["dir"] / f"cast{i}.jpg").convert("RGB") for i in range(4)]
    # The poster's centre 500 x 325 blown up, darkened by black at alpha 180, on white.
    left = (poster1.width - 500) // 2
    top = (poster1.height - 325) // 2
    large = poster1.crop((left, top, left + 500, top + 325)).resize((2000, 1500), Image.LANCZOS)
    shade = Image.new("RGBA", large.size, (0, 0, 0, 180))
    canvas = Image.alpha_composite(large.convert("RGBA"), shade).convert("RGB")
    canvas.paste(poster2.resize((650, 975), Image.LANCZOS), (1300, 50), rounded_mask(650, 975))
    draw = ImageDraw.Draw(canvas)
    rings = [ring_color(k) for k in range(18)]
    rounded_frame(draw, (1300, 50, 1950, 1025), rings)
    rounded_frame(draw, (10, 50, 1300, 1025), rings)
    y = 68
    soft_shadow_text(canvas, 1270, y, TITLE, fonts.at(48), 80, 3.0)
    y += 70
    for fact in FACTS:
        soft_shadow_text(canvas, 1270, y, fact, fonts.at(36, fact), 70, 2.0)
        y += 45
    y += 30
    soft_shadow_text(canvas, 1270, y, HEADING, fonts.at(48, HEADING), 80, 3.0)
    y += 60
    for line in SUMMARY:
        soft_shadow_text(canvas, 1270, y, line, fonts.at(32, line), 60, 2.0)
        y += 40
    small_logo = logo.resize((100, 100), Image.LANCZOS)
    canvas.paste(small_logo, (60, 60), small_logo.getchannel("A"))
    draw = ImageDraw.Draw(canvas)
    neon_text(draw, (180, 70), WATERMARK, fonts.at(32, WATERMARK), WHITE, COOL_NEON)
    neon_text(draw, (180, 120), BRAND_LINE, fonts.at(32), WHITE, WARM_NEON)
    row_x = (2000 - (5 * 236 + 4 * 30)) // 2
    for i in range(5):
        thumbnail = Image.open(inputs["dir"] / f"thumb{i}.jpg").convert("RGB")
        x = row_x + i * 266
        canvas.paste(thumbnail.resize((220, 330), Image.LANCZOS), (x + 8, 1055 + 8))
        rounded_frame(draw, (x, 1055, x + 236, 1055 + 346), [THUMBNAIL_COLORS[i]] * 10)
    d = 56
    circle = Image.new("L", (d, d), 0)
    ImageDraw.Draw(circle).ellipse((0, 0, d - 1, d - 1), fill=255)
    disc = Image.new("L", (d + 1, d + 1), 0)
    ImageDraw.Draw(disc).ellipse((0, 0, d, d), fill=100)
    portrait_x = (2000 - (3 * 100 + d)) // 2
    for i, portrait in enumerate(portraits):
        x = portrait_x + i * 100
        canvas.paste((0, 0, 0), (x, 1406), disc)
        canvas.paste(portrait.resize((d, d), Image.LANCZOS), (x, 1406), circle)
        name = f"Actor {i}"
        draw.text((x + 1, 1406 + d + 3), name, font=fonts.at(16, name), fill=(40, 40, 40))
        draw.text((x, 1406 + d + 2), name, font=fonts.at(16, name), fill=WHITE)
    neon_border(canvas, 12, (0, 150, 255)).save(inputs["dir"] / "pillow_composite.jpg",
                                                 quality=85)


def poster_finishing(inputs, fonts, logo):
    poster = Image.open(inputs["dir"] / "poster_source.jpg").convert("RGB")
    branded = poster.copy()
    small_logo = logo.resize((60, 60), Image.LANCZOS)
    x, y = branded.width - 60 - 10, 10
    branded.paste(small_logo, (x, y), small_logo.getchannel("A"))
    draw = ImageDraw.Draw(branded)
    watermark_font = fonts.at(13, WATERMARK)
    brand_font = fonts.at(12)
    width = watermark_font.getlength(WATERMARK)
    neon_text(draw, (x + int((60 - width) // 2), y + 62), WATERMARK, watermark_font, WHITE,
              COOL_NEON)
    width = brand_font.getlength(BRAND_LINE)
    neon_text(draw, (x + int((60 - width) // 2), y + 80), BRAND_LINE, brand_font,
              (255, 180, 180), WARM_NEON)
    framed = neon_border(neon_border(branded, 8, (0, 150, 255)), 8, (0, 150, 255))
    framed.save(inputs["dir"] / "pillow_poster.jpg", quality=85)


def folder_icon(inputs, fonts, mask):
    poster = Image.open(inputs["dir"] / "poster.jpg").convert("RGB")
    squeezed = poster.resize(mask.size, Image.LANCZOS).convert("RGBA")
    icon = Image.new("RGBA", mask.size, (0, 0, 0, 0))
    icon.paste(squeezed, (0, 0), mask)
    draw = ImageDraw.Draw(icon)
    title = "The Godfather"
    font = fonts.at(38, title)
    tab_left, tab_width = int(0.08 * icon.width), int(0.55 * icon.width)
    x = tab_left + int((tab_width - font.getlength(title)) // 2)
    y = int(0.04 * icon.height)
    draw.text((x + 2, y + 2), title, font=font, fill=(0, 0, 0, 180))
    draw.text((x, y), title, font=font, fill=(255, 255, 255, 255))
    leg = int(0.32 * icon.width)
    draw.polygon([(0, 0), (leg, 0), (0, leg)], fill=(255, 204, 0, 255))
    icon.resize((256, 256), Image.LANCZOS).save(
        inputs["dir"] / "pillow_icon.ico",
        sizes=[(16, 16), (24, 24), (32, 32), (48, 48), (64, 64), (128, 128), (256, 256)])


def main():
    directory, drawing, repetitions, font_file = sys.argv[1:5]
    inputs = {"dir": Path(directory)}
    fonts = Fonts(font_file, sys.argv[5] if len(sys.argv) > 5 else None)
    if drawing == "composite":
        inputs["poster1"] = Image.open(inputs["dir"] / "poster1.png").convert("RGB")
        logo = Image.open(inputs["dir"] / "i.png").convert("RGBA")
        run = lambda: composite(inputs, fonts, logo)
    elif drawing == "poster":
        logo = Image.open(inputs["dir"] / "i.png").convert("RGBA")
        run = lambda: poster_finishing(inputs, fonts, logo)
    elif drawing == "icon":
        mask = Image.open(inputs["dir"] / "folder_mask.png").convert("L")
        run = lambda: folder_icon(inputs, fonts, mask)
    else:
        sys.exit(f"unknown drawing {drawing}")
    run()
    times = []
    for _ in range(int(repetitions)):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    print(f"{statistics.median(times) * 1000:.3f}")


if __name__ == "__main__":
    main()
