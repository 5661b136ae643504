#!/usr/bin/env bash
# Installs the build into a fresh prefix and builds the C example against it
# with nothing but what pkg-config reports, then runs it.
#   install_pkgconfig.sh <build dir> <example.c> <C compiler>
set -euo pipefail
build=$1 example=$2 cc=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
pcdir=$(dirname "$(find "$prefix" -name kelda.pc)")
export PKG_CONFIG_PATH=$pcdir
grep -qx "prefix=$prefix" "$pcdir/kelda.pc" || { echo "kelda.pc does not name $prefix:"; cat "$pcdir/kelda.pc"; exit 1; }
libdir=$(pkg-config --variable=libdir kelda)
"$cc" -std=c99 -Wall -Werror -o "$prefix/example" "$example" $(pkg-config --cflags --libs kelda) -lm
LD_LIBRARY_PATH=$libdir "$prefix/example"
