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

  * General categories: the run list src/tavrin/util/XMLUniCharacterData.inc
    (written by scripts/gen_unicode_categories.py), the same data
    XMLUniCharacter answers from, turned into one range list per category,
    per category group and for xml:isWord, so that start-up copies ready
    lists instead of visiting every code point. Re-run this script whenever
    that file changes.

Usage: python3 scripts/gen_regx_tables.py [repo-root]
"""
import glob
import os
import subprocess
import sys
import tempfile

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
OUT = os.path.join(ROOT, "src/tavrin/util/regx/RegxTables.cpp")
CATEGORY_RUNS = os.path.join(ROOT, "src/tavrin/util/XMLUniCharacterData.inc")
UTF16_MAX = 0x10FFFF

# The library's type numbers (index in this list), then the seven groups.
CATEGORIES = [
    "Cn", "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Me", "Mc", "Nd", "Nl", "No",
    "Zs", "Zl", "Zp", "Cc", "Cf", "Co", "Cs", "Pd", "Ps", "Pe", "Pc", "Po",
    "Sm", "Sc", "Sk", "So", "Pi", "Pf",
]
GROUPS = ["L", "M", "N", "Z", "C", "P", "S"]
# Types excluded from xml:isWord: groups Z, C and P.
NON_WORD_GROUPS = ("Z", "C", "P")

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


def category_runs():
    """The (first code point, type) runs of the BMP from XMLUniCharacterData.inc."""
    import re
    runs = []
    with open(CATEGORY_RUNS, encoding="ascii") as f:
        for line in f:
            if line.startswith("//"):
                continue
            for first, typ in re.findall(r"\{0x([0-9A-Fa-f]+),\s*(\d+)\}", line):
                runs.append((int(first, 16), int(typ)))
    if not runs or runs[0][0] != 0:
        sys.exit("unexpected run list in " + CATEGORY_RUNS)
    return runs


def merge(ranges):
    """Sorted, disjoint, non-adjacent form of a list of (low, high) pairs."""
    result = []
    for lo, hi in sorted(ranges):
        if result and lo <= result[-1][1] + 1:
            if hi > result[-1][1]:
                result[-1] = (result[-1][0], hi)
        else:
            result.append((lo, hi))
    return result


def category_classes():
    """Range lists of the 30 categories, the 7 groups, and xml:isWord."""
    runs = category_runs()
    per_type = [[] for _ in CATEGORIES]
    for i, (first, typ) in enumerate(runs):
        end = runs[i + 1][0] - 1 if i + 1 < len(runs) else 0xFFFF
        per_type[typ].append((first, end))
    # Code points above the BMP count as unassigned (Cn only, not group C).
    cats = [merge(r) for r in per_type]
    groups = []
    for g in GROUPS:
        groups.append(merge([r for k, name in enumerate(CATEGORIES) if name[0] == g for r in per_type[k]]))
    cats[0] = merge(per_type[0] + [(0x10000, UTF16_MAX)])
    word = merge([r for k, name in enumerate(CATEGORIES) if name[0] not in NON_WORD_GROUPS
                  for r in per_type[k]] + [(0x10000, UTF16_MAX)])
    return len(runs), list(zip(CATEGORIES + GROUPS, cats + groups)), word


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
    nruns, classes, word = category_classes()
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
    # xml:isNameChar and xml:isInitialNameChar, ready for start-up.
    name_char = merge(letter + to_ranges(sets["digit"]) + to_ranges(sets["comb"]) + to_ranges(sets["ext"])
                      + [(ord("-"), ord(".")), (ord(":"), ord(":")), (ord("_"), ord("_"))])
    initial_name_char = merge(letter + [(ord(":"), ord(":")), (ord("_"), ord("_"))])
    out.append("// xml:isNameChar: Letter, Digit, CombiningChar, Extender, '-', '.', ':', '_'.")
    emit_ranges(out, "fgXMLNameChar", name_char)
    out.append("// xml:isInitialNameChar: Letter, ':', '_'.")
    emit_ranges(out, "fgXMLInitialNameChar", initial_name_char)
    out.append("// General categories: %d runs of XMLUniCharacterData.inc, as sorted," % nruns)
    out.append("// disjoint, non-adjacent pairs. Cn also holds U+10000..U+10FFFF.")
    for name, ranges in classes:
        emit_ranges(out, "fgUniCat" + name, ranges)
    out.append("const CategoryRanges fgUniCategoryRanges[] = {")
    for name, ranges in classes:
        out.append("    {fgUniCat%s, sizeof(fgUniCat%s) / sizeof(fgUniCat%s[0])}," % (name, name, name))
    out.append("};")
    out.append("const XMLSize_t fgUniCategoryRangesCount = sizeof(fgUniCategoryRanges) / sizeof(fgUniCategoryRanges[0]);")
    out.append("")
    out.append("// xml:isWord: every category outside the groups Z, C and P, and U+10000..U+10FFFF.")
    emit_ranges(out, "fgXMLWord", word)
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
    print("wrote", OUT, len(blist), "blocks,", len(classes), "category classes from", nruns, "runs")


if __name__ == "__main__":
    main()
