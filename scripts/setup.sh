#!/usr/bin/env bash
# Idempotent setup for a fresh Debian machine: installs the packages that are
# missing, then configures and builds into ./build.
#
#   scripts/setup.sh              every package (build, tests, benchmarks,
#                                 sanitised and fuzz builds), build everything
#   scripts/setup.sh TARGET...    only the packages a build needs, build only
#                                 these targets (the demo builds the toolbox)
#
# Progress goes to standard output: the packages as they are set up, then the
# build's own progress.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
targets=("$@")

build_packages=(cmake g++ make pkgconf libgtest-dev libgmock-dev libkissfft-dev libpng-dev
                scilab-cli scilab-include)
other_packages=(libbenchmark-dev clang libclang-rt-14-dev python3 python3-numpy python3-pywt
                python3-dtcwt valgrind)
packages=("${build_packages[@]}")
[ ${#targets[@]} -eq 0 ] && packages+=("${other_packages[@]}")

say() { echo "setup: $*"; }

# apt-get's output condensed to one line per package set up, numbered.
apt_progress() {
  local total=$1 k=0 line
  while IFS= read -r line; do
    case $line in
      "Setting up "*)
        k=$((k + 1))
        line=${line#Setting up }
        say "[$k/$total] ${line%% *}"
        ;;
      E:*) echo "$line" >&2 ;;
    esac
  done
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  say "installing ${missing[*]} and what they depend on"
  say "updating the package lists"
  $SUDO apt-get update -qq
  total=$(apt-get install -s "${missing[@]}" 2>/dev/null | grep -c '^Inst ' || true)
  say "downloading and setting up $total packages (a few minutes on a fresh machine)"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}" 2>&1 | apt_progress "$total"
fi

build_type=${KELDA_BUILD_TYPE:-Release}
options=(-DCMAKE_BUILD_TYPE="$build_type")
if [ ${#targets[@]} -eq 0 ]; then
  options+=(-DKELDA_BUILD_BENCH=ON)
elif [ ! -f "$here/build/CMakeCache.txt" ]; then
  options+=(-DKELDA_BUILD_BENCH=OFF)  # a first partial build needs no benchmark library
fi
say "configuring ./build"
cmake -S "$here" -B "$here/build" "${options[@]}" >/dev/null
if [ ${#targets[@]} -eq 0 ]; then
  say "building everything"
  cmake --build "$here/build" -j "$(nproc)"
else
  say "building ${targets[*]}"
  cmake --build "$here/build" -j "$(nproc)" --target "${targets[@]}"
fi
