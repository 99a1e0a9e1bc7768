#!/usr/bin/env python3
"""Generates src/media/font_cp437.cpp, the game's 8 x 8 code-page-437 font.

The glyphs come from Debian's console fonts (package console-setup-linux): each code 0..255 is
mapped to the Unicode character it shows in code page 437, and that character's glyph is taken
from Uni2-VGA8 through the font's Unicode table. Where a font only has a stand-in for a character
(it draws the double-line frames with single lines, for example, so two code-page-437 codes share
one glyph), or lacks it, the other *-VGA8 fonts are asked in turn, and the last few in the 8 x 8 IBM CGA font of Debian's fonts-pc, rendered
pixel for pixel with ImageMagick. Run it from anywhere:  python3 tools/gen_font.py
"""
import glob
import gzip
import os
import subprocess
import sys

FONT_DIR = "/usr/share/consolefonts"
PRIMARY = "Uni2-VGA8.psf.gz"

# What each code of code page 437 shows.
CP437_LOW = ("\u0000\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640"
             "\u266a\u266b\u263c\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193"
             "\u2192\u2190\u221f\u2194\u25b2\u25bc")
CP437_HIGH = ("\u00c7\u00fc\u00e9\u00e2\u00e4\u00e0\u00e5\u00e7\u00ea\u00eb\u00e8\u00ef\u00ee"
              "\u00ec\u00c4\u00c5\u00c9\u00e6\u00c6\u00f4\u00f6\u00f2\u00fb\u00f9\u00ff\u00d6"
              "\u00dc\u00a2\u00a3\u00a5\u20a7\u0192\u00e1\u00ed\u00f3\u00fa\u00f1\u00d1\u00aa"
              "\u00ba\u00bf\u2310\u00ac\u00bd\u00bc\u00a1\u00ab\u00bb\u2591\u2592\u2593\u2502"
              "\u2524\u2561\u2562\u2556\u2555\u2563\u2551\u2557\u255d\u255c\u255b\u2510\u2514"
              "\u2534\u252c\u251c\u2500\u253c\u255e\u255f\u255a\u2554\u2569\u2566\u2560\u2550"
              "\u256c\u2567\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256b\u256a\u2518\u250c"
              "\u2588\u2584\u258c\u2590\u2580\u03b1\u00df\u0393\u03c0\u03a3\u03c3\u00b5\u03c4"
              "\u03a6\u0398\u03a9\u03b4\u221e\u03c6\u03b5\u2229\u2261\u00b1\u2265\u2264\u2320"
              "\u2321\u00f7\u2248\u00b0\u2219\u00b7\u221a\u207f\u00b2\u25a0\u00a0")
CP437 = CP437_LOW + "".join(chr(c) for c in range(32, 127)) + "\u2302" + CP437_HIGH
assert len(CP437) == 256, len(CP437)

PIXEL_FONT = "/usr/share/fonts/pc/Px_IBM_CGA.ttf"

# Stand-ins a console font may use for the same picture.
ALTERNATIVES = {"\u2219": ["\u00b7"], "\u00b7": ["\u2219"], "\u00a0": [" "], "\u0000": [" "],
                "\u03b2": ["\u00df"], "\u00df": ["\u03b2"], "\u2126": ["\u03a9"], "\u03a9": ["\u2126"],
                "\u00b5": ["\u03bc"], "\u2208": ["\u03b5"], "\u03b5": ["\u2208"]}


def read_psf(path):
    """Returns ({character: glyph rows}, glyph list) of a PSF1 or PSF2 font of 8 x 8 glyphs."""
    data = gzip.open(path).read()
    glyphs = []
    table = {}
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        offset = 4
        glyphs = [data[offset + i * height: offset + (i + 1) * height] for i in range(count)]
        position = offset + count * height
        if mode & 6:
            for index in range(count):
                while position + 1 < len(data):
                    value = data[position] | (data[position + 1] << 8)
                    position += 2
                    if value == 0xFFFF:
                        break
                    if value == 0xFFFE:
                        continue  # sequences are not needed here
                    table.setdefault(chr(value), index)
    elif data[:4] == b"\x72\xb5\x4a\x86":
        header = int.from_bytes(data[8:12], "little")
        flags = int.from_bytes(data[12:16], "little")
        count = int.from_bytes(data[16:20], "little")
        size = int.from_bytes(data[20:24], "little")
        height = int.from_bytes(data[24:28], "little")
        width = int.from_bytes(data[28:32], "little")
        if width != 8:
            return {}, []
        glyphs = [data[header + i * size: header + (i + 1) * size] for i in range(count)]
        position = header + count * size
        if flags & 1:
            for index in range(count):
                end = data.index(b"\xff", position)
                text = data[position:end].split(b"\xfe")[0].decode("utf-8", "replace")
                for character in text:
                    table.setdefault(character, index)
                position = end + 1
    else:
        return {}, []
    return {c: glyphs[i] for c, i in table.items() if len(glyphs[i]) == 8}, glyphs


def render_pixel_font(character):
    """The 8 x 8 glyph of `character` in the fonts-pc pixel font (one outline square a pixel)."""
    out = subprocess.run(
        ["convert", "-size", "8x8", "xc:black", "-font", PIXEL_FONT, "-pointsize", "8",
         "+antialias", "-fill", "white", "-gravity", "NorthWest", "-annotate", "+0+0", character,
         "-threshold", "50%", "txt:-"], capture_output=True, text=True, check=True).stdout
    rows = [0] * 8
    for line in out.splitlines()[1:]:
        position, rest = line.split(":", 1)
        x, y = map(int, position.split(","))
        if "#FFFFFF" in rest.upper():
            rows[y] |= 0x80 >> x
    return bytes(rows) if any(rows) else None


BLANKS = {0, 32, 255}


def true_glyphs(table):
    """The font's glyphs for code-page-437 codes, less those it shares between two codes."""
    codes_of = {}
    for code, character in enumerate(CP437):
        if character in table:
            codes_of.setdefault(table[character], set()).add(code)
    return {character: table[character] for code, character in enumerate(CP437)
            if character in table and (len(codes_of[table[character]]) == 1
                                       or codes_of[table[character]] <= BLANKS)}


def main():
    primary = true_glyphs(read_psf(os.path.join(FONT_DIR, PRIMARY))[0])
    others = []
    for path in sorted(glob.glob(os.path.join(FONT_DIR, "*-VGA8.psf.gz"))):
        if os.path.basename(path) != PRIMARY:
            table, _ = read_psf(path)
            if table:
                others.append((os.path.basename(path), true_glyphs(table)))

    rows = []
    missing = []
    for code, character in enumerate(CP437):
        glyph = None
        for candidate in [character] + ALTERNATIVES.get(character, []):
            if candidate in primary:
                glyph = primary[candidate]
                break
            for name, table in others:
                if candidate in table:
                    glyph = table[candidate]
                    print(f"code {code} (U+{ord(character):04X}) taken from {name}", file=sys.stderr)
                    break
            if glyph:
                break
        if glyph is None and os.path.exists(PIXEL_FONT):
            glyph = render_pixel_font(character)
            if glyph:
                print(f"code {code} (U+{ord(character):04X}) rendered from {os.path.basename(PIXEL_FONT)}",
                      file=sys.stderr)
        if code == 0:
            glyph = bytes(8)  # code 0 shows nothing
        if glyph is None:
            missing.append(f"{code} (U+{ord(character):04X})")
            continue
        rows.append((code, character, glyph))
    if missing:
        sys.exit("no glyph for codes " + ", ".join(missing))

    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "media", "font_cp437.cpp")
    with open(out, "w") as f:
        f.write("// Generated by tools/gen_font.py from Debian's console fonts (console-setup-linux).\n")
        f.write("// Do not edit by hand: run the script again.\n")
        f.write('#include "media/font.hpp"\n\nnamespace toly {\n\n')
        f.write("// clang-format off\n")
        f.write("const std::array<std::array<std::uint8_t, 8>, 256> CP437_FONT = {{\n")
        for code, character, glyph in rows:
            bytes_text = ", ".join(f"0x{b:02X}" for b in glyph)
            label = f"U+{ord(character):04X}"
            f.write(f"    {{{{{bytes_text}}}}},  // {code:3d} {label}\n")
        f.write("}};\n// clang-format on\n\n}  // namespace toly\n")
    print(f"wrote {os.path.normpath(out)}", file=sys.stderr)


if __name__ == "__main__":
    main()
