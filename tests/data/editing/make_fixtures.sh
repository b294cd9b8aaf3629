#!/usr/bin/env bash
# Makes the fixtures of the editing tests that come from other programs' tools and
# copies them to the fuzz seeds. Needs the Debian packages python3-ezdxf,
# occt-draw and view3dscene (for tovrmlx3d); the tests themselves need none of them.
#   markers_r12.dxf, markers_r2000.dxf   markers_dxf.py with ezdxf, checked by "ezdxf audit"
#   curves_m.igs, curves_mm.igs          iges_curves.tcl with DRAW
#   hull.wrl, sections.txt               by hand; hull.wrl checked by tovrmlx3d
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seeds=$here/../../fuzz/seeds

/usr/bin/python3 "$here/markers_dxf.py" "$here"
for drawing in markers_r12.dxf markers_r2000.dxf; do
  ezdxf audit "$here/$drawing" | grep -q "No errors found" || { echo "ezdxf audit: $drawing" >&2; exit 1; }
done

# DRAW loads its plug-ins by unversioned library names, which Debian ships only
# in the -dev packages.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for library in /usr/lib/x86_64-linux-gnu/libTK*.so.7; do
  ln -s "$library" "$work/$(basename "$library" .7)"
done
printf 'set out_folder %s\nsource %s\n' "$here" "$here/iges_curves.tcl" > "$work/run.tcl"
LD_LIBRARY_PATH=$work occt-draw -b -f "$work/run.tcl"
# The dates in the global section would change the files on every run.
sed -i -E 's/15H[0-9]{8}\.[0-9]{6}/15H20250101.000000/g' "$here/curves_m.igs" "$here/curves_mm.igs"

if tovrmlx3d "$here/hull.wrl" 2>&1 >/dev/null | grep -q .; then
  echo "tovrmlx3d refuses hull.wrl" >&2
  exit 1
fi

# Fuzz seeds: the readers' own, and for the marker import the reader byte first
# (0 text, 1 DXF, 2 IGES; 3, the marker file, comes from seed_writer).
mkdir -p "$seeds/dxf" "$seeds/iges" "$seeds/vrml" "$seeds/marker_import"
cp "$here"/markers_r12.dxf "$here"/markers_r2000.dxf "$seeds/dxf/"
cp "$here"/curves_m.igs "$here"/curves_mm.igs "$seeds/iges/"
cp "$here/hull.wrl" "$seeds/vrml/"
{ printf '\0'; cat "$here/sections.txt"; } > "$seeds/marker_import/text"
{ printf '\1'; cat "$here/markers_r12.dxf"; } > "$seeds/marker_import/dxf"
{ printf '\2'; cat "$here/curves_mm.igs"; } > "$seeds/marker_import/iges"
