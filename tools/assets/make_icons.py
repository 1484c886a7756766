#!/usr/bin/python3
"""Render Velvet Crawl's icons from the Noto Color Emoji font.

Every icon is drawn with PIL from Debian's fonts-noto-color-emoji package,
cropped to the glyph, padded to a square and saved as a 128x128 RGBA PNG in
assets/icons/icon_<name>.png (relative to the repository root).

Needs: python3-pil and fonts-noto-color-emoji (Debian packages).
Run:   /usr/bin/python3 tools/assets/make_icons.py   (takes no arguments)
"""

import os
import shutil
import subprocess
import sys

# The colour font is a bitmap (CBDT) font whose only strike is 109 px.
FONT_SIZE = 109
ICON_SIZE = 128
FONT_FAMILY = "Noto Color Emoji"
DEBIAN_FONT_PATHS = (
    "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
    "/usr/share/fonts/noto/NotoColorEmoji.ttf",
)

VS16 = "\uFE0F"  # variation selector-16: ask for the emoji (colour) presentation

# name -> text to render.  Code points are spelled out so that the file reads
# the same in any editor; the glyph itself is in the comment.
ICONS = {
    "back":           "\u2B05" + VS16,   # ⬅️ left arrow
    "calendar":       "\U0001F4C5",      # 📅 calendar (daily challenge)
    "sun":            "\u2600" + VS16,   # ☀️ sun (light theme / day)
    "gold_medal":     "\U0001F947",      # 🥇 first place
    "check":          "\u2705",          # ✅ confirm / done
    "clipboard":      "\U0001F4CB",      # 📋 results / log
    "door":           "\U0001F6AA",      # 🚪 quit
    "effect":         "\u2728",          # ✨ active power-up effect
    "gear":           "\u2699" + VS16,   # ⚙️ settings
    "grapes":         "\U0001F347",      # 🍇 fruit
    "leaf":           "\U0001F342",      # 🍂 rotten fruit
    "mouse":          "\U0001F401",      # 🐁 mouse (prey)
    "speaker":        "\U0001F50A",      # 🔊 sound
    "green_circle_2": "\U0001F7E2",      # 🟢 green circle
    "rainbow_ghost":  "\U0001F47B",      # 👻 ghost mode: passes through everything
    "home":           "\U0001F3E0",      # 🏠 main menu
    "info":           "\u2139" + VS16,   # ℹ️ information
    "lightning":      "\u26A1",          # ⚡ speed boost
    "medal":          "\U0001F3C5",      # 🏅 achievement
    "mountain":       "\u26F0" + VS16,   # ⛰️ obstacle / terrain
    "play":           "\u25B6" + VS16,   # ▶️ play
    "restart":        "\U0001F504",      # 🔄 restart
    "robot":          "\U0001F916",      # 🤖 computer-controlled snake
    "save":           "\U0001F4BE",      # 💾 save
    "snake":          "\U0001F40D",      # 🐍 the snake
    "test_tube":      "\U0001F9EA",      # 🧪 experimental
    "trash":          "\U0001F5D1" + VS16,  # 🗑️ delete
    "warning":        "\u26A0" + VS16,   # ⚠️ warning
    "trophy":         "\U0001F3C6",      # 🏆 high scores
}


def fail(message):
    sys.exit("make_icons: error: " + message)


def find_font():
    """Return the path of NotoColorEmoji.ttf, or stop with a clear message."""
    if shutil.which("fc-match"):
        try:
            out = subprocess.run(
                ["fc-match", "-f", "%{file}", FONT_FAMILY],
                capture_output=True, text=True, check=False, timeout=30,
            ).stdout.strip()
        except (OSError, subprocess.SubprocessError):
            out = ""
        # fc-match always answers with *some* font; accept it only if it is
        # really the colour emoji font.
        if out and os.path.basename(out).startswith("NotoColorEmoji") and os.path.isfile(out):
            return out
    for path in DEBIAN_FONT_PATHS:
        if os.path.isfile(path):
            return path
    fail("the '%s' font was not found (looked with fc-match and in %s).\n"
         "Install it with: apt-get install fonts-noto-color-emoji"
         % (FONT_FAMILY, ", ".join(DEBIAN_FONT_PATHS)))


def import_pil():
    try:
        from PIL import Image, ImageDraw, ImageFont, features
    except ImportError:
        fail("PIL (Pillow) is not available to %s.\n"
             "Install it with: apt-get install python3-pil\n"
             "and run the script with Debian's interpreter: /usr/bin/python3 %s"
             % (sys.executable, os.path.relpath(__file__)))
    return Image, ImageDraw, ImageFont, features


def load_font(ImageFont, features, path):
    # Raqm shapes "base + U+FE0F" into the single colour glyph; without it
    # the basic layout is used and the selector is dropped before drawing.
    use_raqm = features.check("raqm")
    engine = ImageFont.Layout.RAQM if use_raqm else ImageFont.Layout.BASIC
    try:
        font = ImageFont.truetype(path, size=FONT_SIZE, layout_engine=engine)
    except OSError as exc:
        fail("could not load %s at size %d: %s" % (path, FONT_SIZE, exc))
    return font, use_raqm


def render(Image, ImageDraw, font, text):
    """Draw text in colour on a transparent canvas, crop to the glyph, make it square."""
    canvas = FONT_SIZE * 3
    im = Image.new("RGBA", (canvas, canvas), (0, 0, 0, 0))
    ImageDraw.Draw(im).text((FONT_SIZE // 2, FONT_SIZE // 2), text,
                            font=font, embedded_color=True)
    box = im.getchannel("A").getbbox()
    if box is None:
        return None
    glyph = im.crop(box)
    side = max(glyph.size)
    square = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    square.paste(glyph, ((side - glyph.width) // 2, (side - glyph.height) // 2))
    return square


def check_icon(Image, name, text, img, notdef):
    """Stop loudly if the glyph is empty, the missing-glyph box, or not in colour."""
    cps = " ".join("U+%04X" % ord(c) for c in text)
    if img is None:
        fail("icon '%s' (%s) rendered empty: the font has no glyph for it" % (name, cps))
    if notdef is not None and img.tobytes() == notdef.tobytes():
        fail("icon '%s' (%s) rendered as the missing-glyph box" % (name, cps))
    alpha = img.getchannel("A")
    opaque = sum(alpha.histogram()[128:])
    if opaque < (img.width * img.height) // 20:
        fail("icon '%s' (%s) has almost no visible pixels (%d)" % (name, cps, opaque))
    # A colour emoji has saturated pixels; a monochrome outline glyph has none.
    rgb = Image.new("RGB", img.size, (0, 0, 0))
    rgb.paste(img, mask=alpha)
    sat = rgb.convert("HSV").getchannel("S")
    coloured = sum(1 for s, a in zip(sat.getdata(), alpha.getdata()) if a >= 128 and s >= 64)
    if coloured < opaque // 20:
        fail("icon '%s' (%s) is not in colour (only %d of %d visible pixels coloured)"
             % (name, cps, coloured, opaque))


def main():
    if len(sys.argv) > 1:
        fail("this script takes no arguments")
    Image, ImageDraw, ImageFont, features = import_pil()
    font_path = find_font()
    font, use_raqm = load_font(ImageFont, features, font_path)

    repo = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out_dir = os.path.join(repo, "assets", "icons")
    os.makedirs(out_dir, exist_ok=True)

    # What the font draws for a code point it does not have (a private-use one).
    notdef = render(Image, ImageDraw, font, "\uE000")

    seen = {}
    for name, text in ICONS.items():
        draw_text = text if use_raqm else text.replace(VS16, "")
        img = render(Image, ImageDraw, font, draw_text)
        check_icon(Image, name, text, img, notdef)
        icon = img.resize((ICON_SIZE, ICON_SIZE), Image.LANCZOS)
        key = icon.tobytes()
        if key in seen:
            fail("icons '%s' and '%s' came out identical" % (seen[key], name))
        seen[key] = name
        path = os.path.join(out_dir, "icon_%s.png" % name)
        icon.save(path, "PNG", optimize=True)
        print("wrote %s" % os.path.relpath(path, repo))

    print("%d icons from %s" % (len(ICONS), font_path))


if __name__ == "__main__":
    main()
