#!/usr/bin/python3
"""Cuts the fonts the browser build carries down to the characters the game can show.

The full DejaVu fonts are three quarters of the download; the game draws only its own texts (every
language's, from the assets) and numbers. Kept: every character found in the assets' JSON files,
plus Latin, Latin-1, Latin Extended-A, Cyrillic and common punctuation, so a new text in any of
our languages needs no change here.
    subset_fonts.py ASSET_DIR OUT_DIR FONT.ttf...
"""
import logging
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

RANGES = [(0x20, 0x7E), (0xA0, 0x17F), (0x400, 0x45F), (0x2010, 0x2027), (0x2030, 0x203A), (0x20AC, 0x20AC),
          (0x2190, 0x2193), (0x2605, 0x2606)]


def wanted_characters(asset_dir):
    chars = set()
    for path in pathlib.Path(asset_dir).rglob('*.json'):
        chars.update(ord(c) for c in path.read_text(encoding='utf-8') if c >= ' ')
    for first, last in RANGES:
        chars.update(range(first, last + 1))
    return chars


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    asset_dir, out_dir, fonts = sys.argv[1], pathlib.Path(sys.argv[2]), sys.argv[3:]
    logging.getLogger('fontTools').setLevel(logging.ERROR)  # tables it drops, such as FFTM
    chars = wanted_characters(asset_dir)
    out_dir.mkdir(parents=True, exist_ok=True)
    for font_path in fonts:
        font = TTFont(font_path)
        have = set(font.getBestCmap())
        # A text of ours the font cannot draw would show boxes in the full font too: say which.
        missing = sorted(c for c in chars if c not in have and not any(a <= c <= b for a, b in RANGES))
        if missing:
            sys.exit(f'{font_path}: no glyph for {", ".join(f"U+{c:04X}" for c in missing[:10])} used in {asset_dir}')
        options = subset.Options()
        options.notdef_outline = True
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=sorted(chars & have))
        subsetter.subset(font)
        out = out_dir / pathlib.Path(font_path).name
        font.save(out)
        print(f'{out}: {pathlib.Path(font_path).stat().st_size} -> {out.stat().st_size} bytes')


if __name__ == '__main__':
    main()
