#!/usr/bin/env bash
# Installs what is missing, builds from scratch into ./build and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$here/build"
"$here/scripts/setup.sh"
cd "$here/build"
ctest --output-on-failure -j "$(nproc)"
