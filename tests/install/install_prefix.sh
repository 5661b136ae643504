#!/usr/bin/env bash
# Installs the build into a fresh prefix, builds the C example against it
# with nothing but what pkg-config reports and runs it; with a scilab-cli,
# also loads the installed toolbox there and runs a command.
#   install_prefix.sh <build dir> <example.c> <C compiler> [scilab-cli]
set -euo pipefail
build=$1 example=$2 cc=$3 scilab=${4:-}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
pcdir=$(dirname "$(find "$prefix" -name kelda.pc)")
export PKG_CONFIG_PATH=$pcdir
grep -qx "prefix=$prefix" "$pcdir/kelda.pc" || { echo "kelda.pc does not name $prefix:"; cat "$pcdir/kelda.pc"; exit 1; }
libdir=$(pkg-config --variable=libdir kelda)
"$cc" -std=c99 -Wall -Werror -o "$prefix/example" "$example" $(pkg-config --cflags --libs kelda) -lm
LD_LIBRARY_PATH=$libdir "$prefix/example"

if [ -n "$scilab" ]; then
  loader=$(find "$prefix" -name loader.sce)
  "$scilab" -nb -quit -e "exec(\"$loader\", -1); [a, d] = dwt([1 2 3 4], \"haar\");
    if max(abs([a d] - [3 7 -1 -1] / sqrt(2))) > 1e-14 then error(\"wrong result\"); end
    mprintf(\"the installed toolbox loads and computes\n\");"
fi
