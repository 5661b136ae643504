#!/usr/bin/env bash
# Installs what is missing, builds the toolbox and runs the demo in
# scilab-cli: denoising a noisy signal, then the subband energies of an
# image (demo/denoise.sce), and writes pictures of both into build/pictures
# (or $KELDA_DEMO_OUT). Arguments: a wavelet name and an extension mode name
# (default sym8 symh), e.g. scripts/demo.sh db4 per
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" kelda_gateway
echo "demo: starting scilab-cli"
export KELDA_LOADER="$here/build/loader.sce"
export KELDA_DEMO_WAVELET=${1:-sym8}
export KELDA_DEMO_MODE=${2:-symh}
export KELDA_DEMO_OUT=${KELDA_DEMO_OUT:-$here/build/pictures}
exec scilab-cli -nb -quit -f "$here/demo/denoise.sce"
