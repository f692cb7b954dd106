#!/usr/bin/env bash
# Measures hfpath's MUF, LUF and reliability against the VOACAP tables
# beside this script and writes summary.md, muf-vs-voacap.svg and
# rel-vs-voacap.svg here.
#
#   bash docs/accuracy/measure.sh [BUILD_DIR]
#
# Builds hfpath in BUILD_DIR (default build/ at the top of the tree) and
# installs gnuplot, which only the picture needs, through the project's
# install script.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-$top/build}

cmake -S "$top" -B "$build" >/dev/null
cmake --build "$build" --target hfpath hfpath_calibrate_reliability -j "$(nproc)" >/dev/null
bash "$top/scripts/install-deps.sh" accuracy

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
/usr/bin/python3 "$here/measure.py" --hfpath "$build/hfpath" \
  --calibrate "$build/hfpath_calibrate_reliability" \
  --table "$here/voacap-muf.csv" --summary "$here/summary.md" --plot-data "$data"
gnuplot -e "datadir='$data'; output='$here/muf-vs-voacap.svg'" "$here/muf-vs-voacap.gp"
gnuplot -e "datadir='$data'; output='$here/rel-vs-voacap.svg'" "$here/rel-vs-voacap.gp"
echo "wrote $here/summary.md, $here/muf-vs-voacap.svg and $here/rel-vs-voacap.svg"
