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

source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"
build_dir=$source_dir/build
if [[ $# -gt 0 && $1 != --* ]]; then
  build_dir=$1
  shift
fi

bench_build "$build_dir" hfpath hfpath_floor hfpath_floor_c hfpath_peak_rss

build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
sanitize=$(sed -n 's/^HFPATH_SANITIZE:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
echo "build: $build_dir (${build_type:-RelWithDebInfo, the default}${sanitize:+, sanitizers $sanitize})"
echo "cpu: $(cpu_line)," \
  "$(nproc) threads; $(uname -sr)"

/usr/bin/python3 "$bench_dir/ratio.py" "$build_dir/hfpath" \
  "$build_dir/bench/hfpath_floor_c" "$build_dir/bench/hfpath_floor" \
  "$build_dir/bench/hfpath_peak_rss" "$@" || true
exit 0
