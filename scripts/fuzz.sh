#!/usr/bin/env bash
# Runs every fuzz target built in ./build-fuzz for the given number of
# seconds (default 60), first replaying the inputs kept in
# fuzz/regressions/<target>/. New inputs go to a scratch corpus, or to
# $KELDA_FUZZ_CORPUS/<target>/ when that is set. A crash leaves its input
# in the current directory (crash-*) and fails the run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for target in "$here"/build-fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=${KELDA_FUZZ_CORPUS:-$scratch}/$name
  mkdir -p "$corpus"
  dirs=("$corpus")
  [ -d "$here/fuzz/regressions/$name" ] && dirs+=("$here/fuzz/regressions/$name")
  log="$scratch/$name.log"
  if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${dirs[@]}" >"$log" 2>&1; then
    echo "$name: $(grep -Eo 'Done [0-9]+ runs' "$log" | tail -1 | cut -d' ' -f2) runs, no finding"
  else
    echo "$name: FAILED"; tail -40 "$log"; status=1
  fi
done
exit $status
