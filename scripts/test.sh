#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (under Xvfb, so that the
# screenshot tests can open real windows; all other GUI tests run offscreen).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVA_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=${KORVA_BUILD_TYPE:-RelWithDebInfo} "$@"
cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$(nproc)" --timeout 600
