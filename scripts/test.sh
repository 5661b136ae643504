#!/usr/bin/env bash
# Installs what is missing, builds from scratch and runs every test: the
# normal build in ./build, the same library and tests under AddressSanitizer
# and UndefinedBehaviorSanitizer in ./build-asan, then a short run of every
# libFuzzer target (clang) from ./build-fuzz.
# KELDA_FUZZ_SECONDS sets each fuzz target's run (default 3; 0 skips them).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
rm -rf "$here/build" "$here/build-asan" "$here/build-fuzz"
"$here/scripts/setup.sh"

echo "== tests"
(cd "$here/build" && ctest --output-on-failure -j "$jobs")

echo "== sanitised build and tests"
cmake -S "$here" -B "$here/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKELDA_SANITIZE=ON -DKELDA_BUILD_BENCH=OFF >/dev/null
cmake --build "$here/build-asan" -j "$jobs"
(cd "$here/build-asan" && ctest --output-on-failure -j "$jobs")

fuzz_seconds=${KELDA_FUZZ_SECONDS:-3}
if [ "$fuzz_seconds" -gt 0 ]; then
  echo "== fuzz targets, ${fuzz_seconds}s each"
  CC=clang CXX=clang++ cmake -S "$here/fuzz" -B "$here/build-fuzz" >/dev/null
  cmake --build "$here/build-fuzz" -j "$jobs"
  "$here/scripts/fuzz.sh" "$fuzz_seconds"
fi
echo "== all tests passed"
