#!/usr/bin/env bash
# Times hfpath map on 2 cores (taskset -c 0,1), the whole process, on the
# 1 degree azimuthal grid (64,800 far ends), and gives its peak memory:
#   - the one-hour map on 1, 2 and 8 cores, and its speed-ups,
#   - one hour to SVG (budget 0.2 s),
#   - the 24-hour sheet to SVG, 1,555,200 point-hours (budget 1.0 s),
#   - the peak resident memory of either (budget 64 MiB);
# and on the 0.5 degree grid (259,200 far ends) a day of JSON records,
# 6,220,800 of them, with its peak memory (budget 40 MiB: the records are
# written as the hours are computed) and the time its first byte takes to
# come out, against the time of one hour alone.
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
# --no-station: no saved station of whoever runs it; --model classic: the
# same model whether the ITU-R data are found or not.
base=(map --from FN20 --flux 150 --date 2026-06-21 --grid 1 --no-station --model classic)
echo "cpu: $(cpu_line); ${pin[*]:-no taskset}"

# measure NAME BUDGET_S MIB FILE ARGS...: the best, median and worst wall
# time of `runs` runs writing FILE in the scratch folder, and the peak
# memory of one more (budget MIB).
measure() {
  local name=$1 budget=$2 mib=$3 file=$work/$4
  shift 4
  local args=("${base[@]}" "$@" "${extra[@]}") seconds rss
  "$hfpath" "${args[@]}" -o "$file"
  seconds=$(wall_seconds "$runs" "${pin[@]}" "$hfpath" "${args[@]}" -o "$file")
  read -r rss _ _ < <("${pin[@]}" "$peak_rss" "$hfpath" "${args[@]}" -o "$file" < /dev/null)
  awk -v name="$name" -v runs="$runs" -v seconds="$seconds" -v budget="$budget" \
      -v rss="$rss" -v mib="$mib" -v bytes="$(stat -c %s "$file")" 'BEGIN {
    printf "%s: seconds over %d runs: %s (budget %s); peak memory %.1f MiB (budget %s); %.0f KB\n",
           name, runs, seconds, budget, rss / 1024, mib, bytes / 1000 }'
}

# first_byte ARGS...: the seconds until the first byte of the map on
# standard output reaches a reader, and until the last.
first_byte() {
  "${pin[@]}" "$hfpath" "${base[@]}" "$@" "${extra[@]}" -o - | /usr/bin/python3 -c '
import sys, time
start = time.monotonic()
first = sys.stdin.buffer.read(1)
at_first = time.monotonic() - start
while sys.stdin.buffer.read(1 << 20):
    pass
print("%.3f %.3f" % (at_first, time.monotonic() - start))'
}

# scaling MODEL: the one-hour map with one job on one core, two jobs on two
# cores and eight on eight (where the machine has them), best of `runs`
# each, the three interleaved run by run so that a change in the machine's
# load falls on all three alike; and the speed-ups (targets 1.85 and 5).
scaling() {
  local model=$1 cpus one=() two=() eight=() i
  cpus=$(nproc)
  local args=("${base[@]/classic/$model}" --utc 18 "${extra[@]}" -o "$work/scaling.svg")
  for ((i = 0; i < runs; i++)); do
    one+=("$(seconds_of taskset -c 0 "$hfpath" "${args[@]}" --jobs 1)")
    two+=("$(seconds_of taskset -c 0,1 "$hfpath" "${args[@]}" --jobs 2)")
    if ((cpus >= 8)); then
      eight+=("$(seconds_of taskset -c 0-7 "$hfpath" "${args[@]}" --jobs 8)")
    fi
  done
  local best1 best2 best8=""
  best1=$(printf '%s\n' "${one[@]}" | sort -n | head -n 1)
  best2=$(printf '%s\n' "${two[@]}" | sort -n | head -n 1)
  ((cpus >= 8)) && best8=$(printf '%s\n' "${eight[@]}" | sort -n | head -n 1)
  awk -v m="$model" -v a="$best1" -v b="$best2" -v c="$best8" 'BEGIN {
    printf "one hour to SVG, %s model: 1 job on 1 core %.4f s; 2 jobs on 2 cores %.4f s (%.2fx, target 1.85)", m, a, b, a / b
    if (c != "") printf "; 8 jobs on 8 cores %.4f s (%.2fx, target 5)", c, a / c
    printf "\n" }'
}

if command -v taskset >/dev/null; then
  scaling classic
  # The itu model where its data are found (HFPATH_DATA or the XDG folders).
  if "$hfpath" "${base[@]/classic/itu}" --utc 18 -o "$work/probe.svg" 2>/dev/null; then
    scaling itu
  fi
fi
measure "one hour to SVG" 0.2 64 map.svg --utc 18
measure "24-hour sheet to SVG" 1.0 64 map.svg --utc all
runs=1
measure "0.5 degree day to JSON" - 40 map.json --grid 0.5 --utc all
read -r first last < <(first_byte --grid 0.5 --utc all --format json)
hour=$(wall_seconds 3 "${pin[@]}" "$hfpath" "${base[@]}" --grid 0.5 --utc 0 \
       --format csv -o /dev/null "${extra[@]}")
echo "0.5 degree day to JSON on a pipe: first byte after $first s, last after $last s; one hour alone to CSV: $hour"
