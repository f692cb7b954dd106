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

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(dirname "$bench_dir")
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
if ! { cmake -S "$source_dir" -B "$build_dir" &&
       cmake --build "$build_dir" --target hfpath hfpath_peak_rss -j"$(nproc)"; } \
     >"$work/log" 2>&1; then
  cat "$work/log" >&2
  echo "map.sh: the build failed" >&2
  exit 1
fi
hfpath=$build_dir/hfpath
peak_rss=$build_dir/bench/hfpath_peak_rss

pin=()
command -v taskset >/dev/null && pin=(taskset -c 0,1)
base=(map --from FN20 --flux 150 --date 2026-06-21 --grid 1)
# No saved station of whoever runs it, where the program has one.
"$hfpath" map --help | grep -q -- --no-station && base+=(--no-station)
echo "cpu: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1); ${pin[*]:-no taskset}"

# measure NAME BUDGET_S ARGS...: the best, median and worst wall time of
# `runs` runs, and the peak memory of one more.
measure() {
  local name=$1 budget=$2
  shift 2
  local args=("${base[@]}" "$@" "${extra[@]}") times=() start end i
  "$hfpath" "${args[@]}" -o "$work/map.svg"
  for ((i = 0; i < runs; i++)); do
    start=$EPOCHREALTIME
    "${pin[@]}" "$hfpath" "${args[@]}" -o "$work/map.svg"
    end=$EPOCHREALTIME
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')")
  done
  local rss
  read -r rss _ _ < <("${pin[@]}" "$peak_rss" "$hfpath" "${args[@]}" -o "$work/map.svg" < /dev/null)
  printf '%s\n' "${times[@]}" | sort -n | awk -v name="$name" -v runs="$runs" \
      -v budget="$budget" -v rss="$rss" -v bytes="$(stat -c %s "$work/map.svg")" '
    { t[NR] = $1 }
    END { printf "%s: seconds over %d runs: best %.3f, median %.3f, worst %.3f (budget %s); peak memory %.1f MiB (budget 64); SVG %.0f KB\n",
          name, runs, t[1], t[int((NR + 1) / 2)], t[NR], budget, rss / 1024, bytes / 1000 }'
}

measure "one hour to SVG" 0.2 --utc 18
measure "24-hour sheet to SVG" 1.0 --utc all
