#!/usr/bin/env bash
# Installs what is missing, builds, and runs the demo. Arguments go to the
# demo: a wavelet name and an extension mode name (default db2 symh).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" >/dev/null
exec "$here/build/kelda_demo" "$@"
