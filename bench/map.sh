#!/usr/bin/env bash
# Times hfpath map on 2 cores (taskset -c 0,1), the whole process, on the
# 1 degree azimuthal grid (64,800 far ends), and gives its peak memory:
#   - one hour to SVG (budget 0.2 s),
#   - the 24-hour sheet to SVG, 1,555,200 point-hours (budget 1.0 s),
#   - the peak resident memory of either (budget 64 MiB).
# The output goes to a file in a scratch folder, as a user would write it.
#
#   bash bench/map.sh [BUILD_DIR] [--runs N] [-- EXTRA MAP OPTIONS]
#
# BUILD_DIR defaults to build/ at the top of the source tree.  A measurement,
# not a test: exits 0 whatever the figures, non-zero only when the program
# cannot be built or fails.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"
build_dir=$source_dir/build
runs=7
if [[ $# -gt 0 && $1 != -* ]]; then
  build_dir=$1
  shift
fi
extra=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    *) echo "usage: $0 [BUILD_DIR] [--runs N] [-- OPTIONS]" >&2; exit 2 ;;
  esac
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench_build "$build_dir" hfpath hfpath_peak_rss
hfpath=$build_dir/hfpath
peak_rss=$build_dir/bench/hfpath_peak_rss

pin=()
command -v taskset >/dev/null && pin=(taskset -c 0,1)
# --no-station: no saved station of whoever runs it.
base=(map --from FN20 --flux 150 --date 2026-06-21 --grid 1 --no-station)
echo "cpu: $(cpu_line); ${pin[*]:-no taskset}"

# measure NAME BUDGET_S ARGS...: the best, median and worst wall time of
# `runs` runs, and the peak memory of one more.
measure() {
  local name=$1 budget=$2
  shift 2
  local args=("${base[@]}" "$@" "${extra[@]}") seconds rss
  "$hfpath" "${args[@]}" -o "$work/map.svg"
  seconds=$(wall_seconds "$runs" "${pin[@]}" "$hfpath" "${args[@]}" -o "$work/map.svg")
  read -r rss _ _ < <("${pin[@]}" "$peak_rss" "$hfpath" "${args[@]}" -o "$work/map.svg" < /dev/null)
  awk -v name="$name" -v runs="$runs" -v seconds="$seconds" -v budget="$budget" \
      -v rss="$rss" -v bytes="$(stat -c %s "$work/map.svg")" 'BEGIN {
    printf "%s: seconds over %d runs: %s (budget %s); peak memory %.1f MiB (budget 64); SVG %.0f KB\n",
           name, runs, seconds, budget, rss / 1024, bytes / 1000 }'
}

measure "one hour to SVG" 0.2 --utc 18
measure "24-hour sheet to SVG" 1.0 --utc all
