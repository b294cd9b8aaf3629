#!/usr/bin/env bash
# Installs what is missing, builds and starts the program. Arguments go to the
# program; without any it opens the example yacht.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVA_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ $# -eq 0 ]; then set -- "$root/examples/yacht.vsk"; fi
exec "$build/app/korvaline" "$@"
