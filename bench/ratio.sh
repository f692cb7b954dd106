#!/usr/bin/env bash
# Builds hfpath, the one-line floor programs (bench/floor.c, statically
# linked, and bench/floor.cc with <iostream>) and the statically linked
# peak-memory tool, then measures them side by side with /bin/true: wall
# time and peak memory of the batch run, and the terminal bytes of a
# prediction screen.
#
#   bash bench/ratio.sh [BUILD_DIR] [--runs N] [--no-pty] [--compare HFPATH]
#
# BUILD_DIR defaults to build/ at the top of the source tree.  A measurement,
# not a test: exits 0 whatever the figures, non-zero only when the programs
# cannot be built.
set -euo pipefail

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(dirname "$bench_dir")
build_dir=$source_dir/build
if [[ $# -gt 0 && $1 != --* ]]; then
  build_dir=$1
  shift
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake -S "$source_dir" -B "$build_dir" &&
       cmake --build "$build_dir" --target hfpath hfpath_floor hfpath_floor_c \
         hfpath_peak_rss \
         -j"$(nproc)"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "ratio.sh: the build failed" >&2
  exit 1
fi

build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
sanitize=$(sed -n 's/^HFPATH_SANITIZE:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
echo "build: $build_dir (${build_type:-RelWithDebInfo, the default}${sanitize:+, sanitizers $sanitize})"
echo "cpu: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)," \
  "$(nproc) threads; $(uname -sr)"

/usr/bin/python3 "$bench_dir/ratio.py" "$build_dir/hfpath" \
  "$build_dir/bench/hfpath_floor_c" "$build_dir/bench/hfpath_floor" \
  "$build_dir/bench/hfpath_peak_rss" "$@" || true
exit 0
