#!/usr/bin/env bash
# Idempotent setup for a fresh Debian machine: installs the packages the
# build, the tests, the benchmarks and the demo need (skipping those already
# present), then configures and builds into ./build.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

packages=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev
          clang libclang-rt-14-dev libkissfft-dev libpng-dev pkgconf scilab-cli scilab-include
          python3 python3-numpy python3-pywt python3-dtcwt valgrind)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

build_type=${KELDA_BUILD_TYPE:-Release}
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
cmake --build "$here/build" -j "$(nproc)"
