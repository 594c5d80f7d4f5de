#!/usr/bin/env python3
"""Generate the range tables of the regular-expression character classes.

Output: src/tavrin/util/regx/RegxTables.cpp

Sources (recorded in the generated file):
  * XML 1.0 Second Edition, Appendix B character classes (BaseChar,
    Ideographic, CombiningChar, Digit, Extender), read code point by code
    point from libxml2's xmlIsBaseChar / xmlIsIdeographic / xmlIsCombining /
    xmlIsDigit / xmlIsExtender (libxml2-dev; the version is taken from
    xml2-config), which implement exactly that appendix.
  * Block ranges: the Unicode Character Database Blocks.txt shipped by
    Debian's perl (/usr/share/perl/<ver>/unicore/Blocks.txt), renamed to the
    Unicode 3.1 block names and corrected to the Unicode 3.1 block table
    where the later database differs (rows in BLOCK_31_OVERRIDES).

General categories are not generated here: the library takes them from
XMLUniCharacter at start-up.

Usage: python3 scripts/gen_regx_tables.py [repo-root]
"""
import glob
import os
import subprocess
import sys
import tempfile

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
OUT = os.path.join(ROOT, "src/tavrin/util/regx/RegxTables.cpp")

C_PROG = r"""
#include <stdio.h>
#include <libxml/chvalid.h>
int main(void) {
    for (unsigned int c = 0; c <= 0xFFFF; ++c) {
        int b = xmlIsBaseChar(c) ? 1 : 0;
        int i = xmlIsIdeographic(c) ? 1 : 0;
        int m = xmlIsCombining(c) ? 1 : 0;
        int d = xmlIsDigit(c) ? 1 : 0;
        int e = xmlIsExtender(c) ? 1 : 0;
        if (b | i | m | d | e) printf("%x %d%d%d%d%d\n", c, b, i, m, d, e);
    }
    return 0;
}
"""

# The 93 block names of Unicode 3.1, in table order, each with the name the
# current database uses for the same block when it differs.
BLOCKS_31 = [
    ("Basic Latin", None), ("Latin-1 Supplement", None), ("Latin Extended-A", None),
    ("Latin Extended-B", None), ("IPA Extensions", None), ("Spacing Modifier Letters", None),
    ("Combining Diacritical Marks", None), ("Greek", "Greek and Coptic"), ("Cyrillic", None),
    ("Armenian", None), ("Hebrew", None), ("Arabic", None), ("Syriac", None), ("Thaana", None),
    ("Devanagari", None), ("Bengali", None), ("Gurmukhi", None), ("Gujarati", None),
    ("Oriya", None), ("Tamil", None), ("Telugu", None), ("Kannada", None), ("Malayalam", None),
    ("Sinhala", None), ("Thai", None), ("Lao", None), ("Tibetan", None), ("Myanmar", None),
    ("Georgian", None), ("Hangul Jamo", None), ("Ethiopic", None), ("Cherokee", None),
    ("Unified Canadian Aboriginal Syllabics", None), ("Ogham", None), ("Runic", None),
    ("Khmer", None), ("Mongolian", None), ("Latin Extended Additional", None),
    ("Greek Extended", None), ("General Punctuation", None),
    ("Superscripts and Subscripts", None), ("Currency Symbols", None),
    ("Combining Marks for Symbols", "Combining Diacritical Marks for Symbols"),
    ("Letterlike Symbols", None), ("Number Forms", None), ("Arrows", None),
    ("Mathematical Operators", None), ("Miscellaneous Technical", None),
    ("Control Pictures", None), ("Optical Character Recognition", None),
    ("Enclosed Alphanumerics", None), ("Box Drawing", None), ("Block Elements", None),
    ("Geometric Shapes", None), ("Miscellaneous Symbols", None), ("Dingbats", None),
    ("Braille Patterns", None), ("CJK Radicals Supplement", None), ("Kangxi Radicals", None),
    ("Ideographic Description Characters", None), ("CJK Symbols and Punctuation", None),
    ("Hiragana", None), ("Katakana", None), ("Bopomofo", None),
    ("Hangul Compatibility Jamo", None), ("Kanbun", None), ("Bopomofo Extended", None),
    ("Enclosed CJK Letters and Months", None), ("CJK Compatibility", None),
    ("CJK Unified Ideographs Extension A", None), ("CJK Unified Ideographs", None),
    ("Yi Syllables", None), ("Yi Radicals", None), ("Hangul Syllables", None),
    ("Private Use", "Private Use Area"), ("CJK Compatibility Ideographs", None),
    ("Alphabetic Presentation Forms", None), ("Arabic Presentation Forms-A", None),
    ("Combining Half Marks", None), ("CJK Compatibility Forms", None),
    ("Small Form Variants", None), ("Arabic Presentation Forms-B", None), ("Specials", None),
    ("Halfwidth and Fullwidth Forms", None), ("Old Italic", None), ("Gothic", None),
    ("Deseret", None), ("Byzantine Musical Symbols", None), ("Musical Symbols", None),
    ("Mathematical Alphanumeric Symbols", None),
    ("CJK Unified Ideographs Extension B", None),
    ("CJK Compatibility Ideographs Supplement", None), ("Tags", None),
]

# Rows of the Unicode 3.1 block table that differ from the current database
# (blocks that later grew, and the blocks made of more than one range).
BLOCK_31_OVERRIDES = {
    "CJK Unified Ideographs Extension A": [(0x3400, 0x4DB5)],
    "Hangul Syllables": [(0xAC00, 0xD7A3)],
    "Arabic Presentation Forms-B": [(0xFE70, 0xFEFE)],
    "Specials": [(0xFEFF, 0xFEFF), (0xFFF0, 0xFFFD)],
    "Private Use": [(0xE000, 0xF8FF), (0xF0000, 0xFFFFD), (0x100000, 0x10FFFD)],
    "CJK Unified Ideographs Extension B": [(0x20000, 0x2A6D6)],
    "Tags": [(0xE0000, 0xE007F)],
}


def libxml2_classes():
    ver = subprocess.run(["xml2-config", "--version"], capture_output=True, text=True).stdout.strip()
    cflags = subprocess.run(["xml2-config", "--cflags"], capture_output=True, text=True).stdout.split()
    libs = subprocess.run(["xml2-config", "--libs"], capture_output=True, text=True).stdout.split()
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "x.c")
        exe = os.path.join(tmp, "x")
        with open(src, "w") as f:
            f.write(C_PROG)
        subprocess.run(["cc", "-w", src, "-o", exe] + cflags + libs, check=True)
        out = subprocess.run([exe], capture_output=True, text=True, check=True).stdout
    sets = {k: [] for k in ("base", "ideo", "comb", "digit", "ext")}
    for line in out.split("\n"):
        if not line:
            continue
        cp, flags = line.split()
        cp = int(cp, 16)
        for k, fl in zip(("base", "ideo", "comb", "digit", "ext"), flags):
            if fl == "1":
                sets[k].append(cp)
    return ver, sets


def to_ranges(cps):
    cps = sorted(set(cps))
    ranges = []
    for c in cps:
        if ranges and ranges[-1][1] + 1 == c:
            ranges[-1][1] = c
        else:
            ranges.append([c, c])
    return [tuple(r) for r in ranges]


def blocks():
    files = sorted(glob.glob("/usr/share/perl/*/unicore/Blocks.txt"))
    if not files:
        sys.exit("Blocks.txt not found (install perl-modules)")
    path = files[-1]
    table = {}
    version = None
    with open(path) as f:
        for line in f:
            if line.startswith("# Blocks-"):
                version = line[2:].strip()
            line = line.split("#")[0].strip()
            if not line:
                continue
            rng, name = line.split(";")
            lo, hi = rng.split("..")
            table[name.strip()] = (int(lo, 16), int(hi, 16))
    result = []
    for name31, current in BLOCKS_31:
        if name31 in BLOCK_31_OVERRIDES:
            result.append((name31, BLOCK_31_OVERRIDES[name31]))
        else:
            result.append((name31, [table[current or name31]]))
    return path, version, result


def emit_ranges(out, name, ranges):
    out.append("const XMLInt32 %s[] = {" % name)
    line = "   "
    for lo, hi in ranges:
        item = " 0x%04X, 0x%04X," % (lo, hi)
        if len(line) + len(item) > 96:
            out.append(line)
            line = "   "
        line += item
    out.append(line)
    out.append("};")
    out.append("const XMLSize_t %sCount = sizeof(%s) / sizeof(%s[0]);" % (name, name, name))
    out.append("")


def main():
    ver, sets = libxml2_classes()
    bpath, bver, blist = blocks()
    letter = to_ranges(sets["base"] + sets["ideo"])
    out = []
    out.append("// Generated by scripts/gen_regx_tables.py; do not edit.")
    out.append("// XML 1.0 Second Edition Appendix B classes: from libxml2 %s character-class functions." % ver)
    out.append("// Blocks: Unicode 3.1 block names; ranges from %s (Debian perl %s) with the" % (bver, bpath))
    out.append("// rows of the Unicode 3.1 block table that differ applied.")
    out.append("")
    out.append("#include <tavrin/util/regx/RegxTables.hpp>")
    out.append("")
    out.append("namespace tavrinc_3_3 {")
    out.append("namespace RegxTables {")
    out.append("")
    emit_ranges(out, "fgXMLLetter", letter)
    emit_ranges(out, "fgXMLDigit", to_ranges(sets["digit"]))
    emit_ranges(out, "fgXMLCombining", to_ranges(sets["comb"]))
    emit_ranges(out, "fgXMLExtender", to_ranges(sets["ext"]))
    out.append("// Block names (\"Is\" + name without spaces) and ranges; a block with more")
    out.append("// than one range appears once per range, under the same name.")
    out.append("const BlockRange fgBlockRanges[] = {")
    for name, ranges in blist:
        key = "Is" + name.replace(" ", "")
        for lo, hi in ranges:
            out.append("    {u\"%s\", 0x%04X, 0x%04X}," % (key, lo, hi))
    out.append("};")
    out.append("const XMLSize_t fgBlockRangesCount = sizeof(fgBlockRanges) / sizeof(fgBlockRanges[0]);")
    out.append("")
    out.append("}  // namespace RegxTables")
    out.append("}  // namespace tavrinc_3_3")
    with open(OUT, "w") as f:
        f.write("\n".join(out) + "\n")
    print("wrote", OUT, len(blist), "blocks")


if __name__ == "__main__":
    main()
