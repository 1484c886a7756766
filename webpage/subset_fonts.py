#!/usr/bin/python3
"""Makes the web build's two fonts: subsets of the Noto Sans CJK collection.

    subset_fonts.py [--hinted] STRINGS_CSV NOTO_CJK_TTC OUT_DIR

The browser has no system fonts the game could find, so the page preloads its own: face 0 of the
collection (Japanese forms) and face 2 (Simplified Chinese, the face of every other language),
each cut down to every character of the string table plus Latin, Greek, Cyrillic and common
punctuation in full (player names and pasted text in those scripts draw too). The game draws
without HarfBuzz on the web, so the layout tables go, and so do hinting and vertical metrics.

--hinted keeps the hinting and the layout tables: the Windows build draws with HarfBuzz and
FreeType's hinting as Linux does, and so draws every text pixel for pixel as Linux does.
"""
import sys
from pathlib import Path

from fontTools import subset

FACES = {"NotoSansCJK-JP-subset.otf": 0, "NotoSansCJK-SC-subset.otf": 2}

# Latin (Basic, Latin-1, Extended-A and -B, IPA, Extended Additional), spacing modifiers and
# combining marks, Greek, Cyrillic (with its supplement), general punctuation, currency signs,
# letter-like symbols, arrows, a few shapes, CJK punctuation, full-width forms, replacement char.
RANGES = [
    (0x0020, 0x007E), (0x00A0, 0x024F), (0x0250, 0x02FF), (0x0300, 0x036F), (0x0370, 0x03FF),
    (0x0400, 0x052F), (0x1E00, 0x1EFF), (0x2000, 0x206F), (0x20A0, 0x20CF), (0x2100, 0x214F),
    (0x2190, 0x21FF), (0x25A0, 0x25FF), (0x3000, 0x303F), (0xFF01, 0xFF5E), (0xFFFD, 0xFFFD),
]


def main(argv):
    hinted = len(argv) > 1 and argv[1] == "--hinted"
    if hinted:
        argv = argv[:1] + argv[2:]
    if len(argv) != 4:
        print("usage: subset_fonts.py [--hinted] STRINGS_CSV NOTO_CJK_TTC OUT_DIR", file=sys.stderr)
        return 2
    csv_path, ttc_path, out_dir = Path(argv[1]), Path(argv[2]), Path(argv[3])
    text = csv_path.read_text(encoding="utf-8")
    table_chars = {ord(ch) for ch in text if ord(ch) >= 0x20}
    codepoints = set(table_chars)
    for lo, hi in RANGES:
        codepoints.update(range(lo, hi + 1))
    out_dir.mkdir(parents=True, exist_ok=True)
    options = subset.Options()
    options.desubroutinize = True
    options.drop_tables += ["vhea", "vmtx", "VORG", "BASE", "DSIG"]
    if hinted:
        options.layout_features = ["*"]
    else:
        options.layout_features = []
        options.hinting = False
        options.drop_tables += ["GSUB", "GPOS", "GDEF"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
    options.notdef_outline = True
    options.ignore_missing_unicodes = True
    status = 0
    for name, index in FACES.items():
        options.font_number = index
        font = subset.load_font(str(ttc_path), options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=sorted(codepoints))
        subsetter.subset(font)
        missing = table_chars - set(font.getBestCmap())
        tmp = out_dir / (name + ".tmp")
        subset.save_font(font, str(tmp), options)
        tmp.replace(out_dir / name)
        if missing:
            sample = " ".join(f"U+{c:04X}" for c in sorted(missing)[:10])
            print(f"{name}: the string table uses characters the font lacks: {sample}",
                  file=sys.stderr)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
