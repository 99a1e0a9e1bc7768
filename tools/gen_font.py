#!/usr/bin/env python3
"""Generates src/media/font_cp437.cpp, the game's 8 x 8 code-page-437 font.

The font is the IBM PC's own 8 x 8 character set, the one its colour display shows in the
320 x 200 graphics mode. Two of Debian's packages carry it:
- fonts-pc has it whole as the outline font Px_IBM_CGA (one outline square a pixel), which
  ImageMagick renders back pixel for pixel at 8 points;
- console-setup-linux has most of its glyphs in the *-VGA8 console fonts, looked up through each
  font's Unicode table. These fonts mix it with other designs (Uni2-VGA8 draws its letters after
  the Linux console's own 8 x 8 font, and stands in single lines for double lines and box pieces
  for most Greek capitals), so a console glyph is only taken when it is the IBM glyph exactly.

Each code 0..255 is mapped to the Unicode character it shows in code page 437. Its glyph is taken
from the first console font (Uni2-VGA8 first) whose glyph for that character equals the rendered
IBM glyph, so those glyphs are confirmed by two independent sources; the others come from the
rendering alone. The script names the source of every glyph that is not from Uni2-VGA8 and fails
if a code is left without a glyph. Run it from anywhere:  python3 tools/gen_font.py
"""
import glob
import gzip
import os
import subprocess
import sys

FONT_DIR = "/usr/share/consolefonts"
PRIMARY = "Uni2-VGA8.psf.gz"
PIXEL_FONT = "/usr/share/fonts/pc/Px_IBM_CGA.ttf"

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

BLANKS = {0, 32, 255}  # codes that show nothing

# Other characters a console font may file the same picture under.
ALTERNATIVES = {"\u2219": ["\u00b7"], "\u00b7": ["\u2219"], "\u00df": ["\u03b2"],
                "\u03a9": ["\u2126"], "\u00b5": ["\u03bc"], "\u03b5": ["\u2208"]}


def read_psf(path):
    """{character: glyph rows} of a PSF1 or PSF2 font of 8 x 8 glyphs with a Unicode table."""
    data = gzip.open(path).read()
    table = {}
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        glyphs = [data[4 + i * height: 4 + (i + 1) * height] for i in range(count)]
        position = 4 + count * height
        if mode & 6:
            for index in range(count):
                while position + 1 < len(data):
                    value = data[position] | (data[position + 1] << 8)
                    position += 2
                    if value == 0xFFFF:
                        break
                    if value != 0xFFFE:  # sequences are not needed here
                        table.setdefault(chr(value), glyphs[index])
    elif data[:4] == b"\x72\xb5\x4a\x86":
        header = int.from_bytes(data[8:12], "little")
        flags = int.from_bytes(data[12:16], "little")
        count = int.from_bytes(data[16:20], "little")
        size = int.from_bytes(data[20:24], "little")
        width = int.from_bytes(data[28:32], "little")
        if width != 8:
            return {}
        glyphs = [data[header + i * size: header + (i + 1) * size] for i in range(count)]
        position = header + count * size
        if flags & 1:
            for index in range(count):
                end = data.index(b"\xff", position)
                text = data[position:end].split(b"\xfe")[0].decode("utf-8", "replace")
                for character in text:
                    table.setdefault(character, glyphs[index])
                position = end + 1
    return {c: bytes(g) for c, g in table.items() if len(g) == 8}


def annotate_text(character):
    """`character` as ImageMagick's -annotate reads it literally."""
    if character == "%":
        return "%%"
    if character == "\\":
        return "\\\\"
    if character == "@":
        return "\\@"
    return character


def render_ibm_font():
    """The 8 x 8 IBM glyph of every code, rendered from fonts-pc in one ImageMagick run: code n is
    drawn at y = 8n on a tall canvas and read back pixel by pixel."""
    command = ["convert", "-size", f"8x{8 * 256}", "xc:black", "-font", PIXEL_FONT, "-pointsize",
               "8", "+antialias", "-fill", "white", "-gravity", "NorthWest"]
    for code, character in enumerate(CP437):
        if code not in BLANKS:
            command += ["-annotate", f"+0+{8 * code}", annotate_text(character)]
    command += ["-threshold", "50%", "txt:-"]
    out = subprocess.run(command, capture_output=True, text=True, check=True).stdout
    rows = [[0] * 8 for _ in range(256)]
    for line in out.splitlines()[1:]:
        position, rest = line.split(":", 1)
        x, y = map(int, position.split(","))
        if "#FFFFFF" in rest.upper():
            rows[y // 8][y % 8] |= 0x80 >> x
    return [bytes(r) for r in rows]


def main():
    if not os.path.exists(PIXEL_FONT):
        sys.exit(f"missing {PIXEL_FONT}: install Debian's fonts-pc")
    ibm = render_ibm_font()
    fonts = [(PRIMARY, read_psf(os.path.join(FONT_DIR, PRIMARY)))]
    for path in sorted(glob.glob(os.path.join(FONT_DIR, "*-VGA8.psf.gz"))):
        if os.path.basename(path) != PRIMARY:
            fonts.append((os.path.basename(path), read_psf(path)))

    glyphs = []
    missing = []
    for code, character in enumerate(CP437):
        if code in BLANKS:
            glyphs.append(bytes(8))
            continue
        if not any(ibm[code]):
            missing.append(f"{code} (U+{ord(character):04X})")
            continue
        source = os.path.basename(PIXEL_FONT)
        for name, table in fonts:
            if any(table.get(c) == ibm[code] for c in [character] + ALTERNATIVES.get(character, [])):
                source = name
                break
        if source != PRIMARY:
            print(f"code {code} (U+{ord(character):04X}) from {source}", file=sys.stderr)
        glyphs.append(ibm[code])
    if missing:
        sys.exit("no glyph for codes " + ", ".join(missing))

    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "media",
                       "font_cp437.cpp")
    with open(out, "w") as f:
        f.write("// Generated by tools/gen_font.py: the IBM PC's 8 x 8 character set, from Debian's\n")
        f.write("// console fonts (console-setup-linux) and its pixel fonts (fonts-pc).\n")
        f.write("// Do not edit by hand: run the script again.\n")
        f.write('#include "media/font.hpp"\n\nnamespace toly {\n\n')
        f.write("// clang-format off\n")
        f.write("const std::array<std::array<std::uint8_t, 8>, 256> CP437_FONT = {{\n")
        for code, glyph in enumerate(glyphs):
            bytes_text = ", ".join(f"0x{b:02X}" for b in glyph)
            f.write(f"    {{{{{bytes_text}}}}},  // {code:3d} U+{ord(CP437[code]):04X}\n")
        f.write("}};\n// clang-format on\n\n}  // namespace toly\n")
    print(f"wrote {os.path.normpath(out)}", file=sys.stderr)


if __name__ == "__main__":
    main()
