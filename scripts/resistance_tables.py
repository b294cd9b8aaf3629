#!/usr/bin/env python3
"""Writes analysis/resistance_tables.cpp from tests/data/analysis/resistance_tables.md.

The markdown file holds one table per "## Name" section: a head row of column
values, a separator row, then one row per table row whose first cell names it.
Each table becomes a C++ array of its cells (float for the Delft coefficients,
which the estimate keeps in single precision; double for the others).

  resistance_tables.py           write the C++ file
  resistance_tables.py --check   fail when the C++ file differs from the markdown
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE = ROOT / "tests/data/analysis/resistance_tables.md"
TARGET = ROOT / "analysis/resistance_tables.cpp"
TYPES = {"DelftResiduary": "float"}
SHAPES = {"DelftResiduary": (9, 11), "KaperA": (17, 14), "KaperB": (17, 14), "KaperC": (17, 14), "KaperD": (5, 15)}


def read_tables(text):
    tables, name = {}, None
    for line in text.splitlines():
        if line.startswith("## "):
            name = line[3:].strip()
            tables[name] = []
        elif name and line.startswith("|") and not line.startswith("|---"):
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if any(c.startswith(("Fn", "Cp", "AT")) for c in cells[:1]):
                continue  # the head row
            tables[name].append(cells[1:])
    for name, rows in tables.items():
        shape = SHAPES[name]
        if (len(rows), len(rows[0])) != shape or any(len(r) != shape[1] for r in rows):
            sys.exit(f"{SOURCE.name}: table {name} is not {shape[0]} x {shape[1]}")
        for row in rows:
            for cell in row:
                float(cell)  # every cell is a number
    return tables


def cpp_source(tables):
    out = ["// Written by scripts/resistance_tables.py from tests/data/analysis/resistance_tables.md;",
           "// change that file and run the script instead of editing this one.",
           '#include "analysis/resistance_tables.h"', ""]
    for name, rows in tables.items():
        kind = TYPES.get(name, "double")
        suffix = "f" if kind == "float" else ""
        out.append(f"const {kind} {name}[{len(rows)}][{len(rows[0])}] = {{")
        for row in rows:
            cells = [c if "." in c else c + ".0" for c in row]
            out.append("    {" + ", ".join(c + suffix for c in cells) + "},")
        out.append("};")
        out.append("")
    return "\n".join(out)


def main():
    source = cpp_source(read_tables(SOURCE.read_text()))
    if "--check" in sys.argv[1:]:
        if TARGET.read_text() != source:
            sys.exit(f"{TARGET.relative_to(ROOT)} differs from {SOURCE.relative_to(ROOT)}: run {pathlib.Path(__file__).name}")
        print("tables match")
    else:
        TARGET.write_text(source)


if __name__ == "__main__":
    main()
