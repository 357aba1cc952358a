#!/usr/bin/env python3
"""Writes src/model/case_folding_table.inc: every code point's full case
folding (the common and full mappings, as str.casefold() applies them), in a
two-stage table: one entry per block of 128 code points naming its row of
indexes, one index per code point into the list of foldings.

    tools/case-folding/generate.py > src/model/case_folding_table.inc
"""
import sys
import unicodedata

BLOCK = 128


def main():
    foldings = []  # each a tuple of code points
    index_of = {}
    per_code_point = {}
    for code_point in range(sys.maxunicode + 1):
        if 0xD800 <= code_point <= 0xDFFF:
            continue
        folded = chr(code_point).casefold()
        if folded == chr(code_point):
            continue
        points = tuple(ord(c) for c in folded)
        assert 1 <= len(points) <= 3, hex(code_point)
        if points not in index_of:
            index_of[points] = len(foldings)
            foldings.append(points)
        per_code_point[code_point] = index_of[points] + 1
    limit = max(per_code_point) + 1
    blocks = []
    rows = [[0] * BLOCK]
    row_of = {tuple(rows[0]): 0}
    for start in range(0, limit, BLOCK):
        row = tuple(per_code_point.get(c, 0) for c in range(start, start + BLOCK))
        if row not in row_of:
            row_of[row] = len(rows)
            rows.append(list(row))
        blocks.append(row_of[row])
    assert len(foldings) < 0xFFFF and len(rows) < 0xFFFF

    out = sys.stdout
    out.write("// Made by tools/case-folding/generate.py from the Unicode %s data of\n"
              "// Python %d.%d; run it again rather than editing this file.\n\n"
              % (unicodedata.unidata_version, sys.version_info[0], sys.version_info[1]))
    out.write("// Code points from this one on fold to themselves.\n")
    out.write("constexpr char32_t kFoldingLimit = 0x%X;\n\n" % limit)
    out.write("constexpr std::size_t kFoldingBlock = %d;\n\n" % BLOCK)
    out.write("// Per block of kFoldingBlock code points: its row in kFoldingRows.\n")
    out.write("constexpr std::uint16_t kFoldingBlocks[] = {\n")
    write_numbers(out, blocks, "%d")
    out.write("};\n\n")
    out.write("// Per code point of a block: 1 + its folding's place in kFoldings, or 0\n"
              "// when it folds to itself.\n")
    out.write("constexpr std::uint16_t kFoldingRows[][kFoldingBlock] = {\n")
    for row in rows:
        out.write("    {\n")
        write_numbers(out, row, "%d", indent=8)
        out.write("    },\n")
    out.write("};\n\n")
    out.write("constexpr FoldedCodePoints kFoldings[] = {\n")
    for points in foldings:
        padded = list(points) + [0] * (3 - len(points))
        out.write("    {{0x%X, 0x%X, 0x%X}, %d},\n" % (padded[0], padded[1], padded[2], len(points)))
    out.write("};\n")


def write_numbers(out, numbers, form, indent=4, width=100):
    line = " " * indent
    for number in numbers:
        item = (form % number) + ","
        if len(line) + len(item) + 1 > width:
            out.write(line.rstrip() + "\n")
            line = " " * indent
        line += item + " "
    if line.strip():
        out.write(line.rstrip() + "\n")


if __name__ == "__main__":
    main()
