#!/usr/bin/env bash
# check_qt_free.sh <build-folder>: the test programs of foundation, geometry, model
# and analysis (other than *_picture_test and *_screenshot_test) must load no Qt
# library. The build lists them in qt_free_tests.txt; ldd shows what each loads.
set -euo pipefail
build=$1
list=$build/qt_free_tests.txt
if [ ! -s "$list" ]; then
  echo "Qt-free check: no list of programs in $build (configure and build first)" >&2
  exit 1
fi
checked=0
offenders=()
while IFS= read -r program; do
  [ -n "$program" ] || continue
  if [ ! -x "$program" ]; then
    echo "Qt-free check: $program is not built" >&2
    exit 1
  fi
  checked=$((checked + 1))
  if ldd "$program" | grep -q 'libQt'; then offenders+=("$(basename "$program")"); fi
done <"$list"
if [ ${#offenders[@]} -gt 0 ]; then
  echo "Qt-free check FAILED: Qt libraries in ${offenders[*]}" >&2
  exit 1
fi
echo "Qt-free check: $checked test programs of foundation, geometry, model and analysis load no Qt library (ldd)"
