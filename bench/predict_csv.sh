#!/usr/bin/env bash
# Times hfpath predict over 10,000 far ends to CSV (240,000 rows), the whole
# process on one core (taskset -c 0), output to /dev/null.  The far ends are
# random positions between 70 S and 70 N from a seeded generator, so every
# run predicts the same paths.
#
#   bash bench/predict_csv.sh [BUILD_DIR] [--runs N] [--ends N] [-- EXTRA PREDICT OPTIONS]
#
# Without EXTRA PREDICT OPTIONS it times three runs side by side, in turns
# run by run: the plain prediction (--no-station), the same with the
# default station (dipoles at both ends: each band's SNR and reliability,
# and the station LUF, of every hour), and with 1 kW CW between isotropes;
# and gives the default station's time against the plain one's (target at
# most 1.5 times).  With them, it times the one run they make (add
# --no-station or --station FILE to keep out a saved station).
#
# BUILD_DIR defaults to build/ at the top of the source tree.  A measurement,
# not a test: exits 0 whatever the figures, non-zero only when the program
# cannot be built or fails.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"
build_dir=$source_dir/build
runs=7
ends=10000
if [[ $# -gt 0 && $1 != -* ]]; then
  build_dir=$1
  shift
fi
extra=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --ends) ends=$2; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    *) echo "usage: $0 [BUILD_DIR] [--runs N] [--ends N] [-- OPTIONS]" >&2; exit 2 ;;
  esac
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench_build "$build_dir" hfpath
hfpath=$build_dir/hfpath

/usr/bin/python3 - "$ends" > "$work/ends.txt" <<'PY'
import random, sys
rng = random.Random(20261222)
for _ in range(int(sys.argv[1])):
    print(f"{rng.uniform(-70, 70):.4f},{rng.uniform(-180, 180):.4f}")
PY

pin=()
command -v taskset >/dev/null && pin=(taskset -c 0)
# --no-station or --station /dev/null: no saved station of whoever runs it.
args=(predict --from FN20 --to-file "$work/ends.txt" --ssn 100 --date 2026-06-21
      --format csv)
echo "cpu: $(cpu_line); ${pin[*]:-no taskset}"

# The run of `args` plus the options given, with a title: its line count.
count_rows() {
  local title=$1
  shift
  echo "$title: far ends: $ends, output lines: $("$hfpath" "${args[@]}" "$@" | wc -l) (header included)"
}

if [[ ${#extra[@]} -gt 0 ]]; then
  count_rows "with ${extra[*]}" "${extra[@]}"
  echo "  seconds over $runs runs: $(wall_seconds "$runs" "${pin[@]}" "$hfpath" "${args[@]}" "${extra[@]}")"
  exit 0
fi

# The three runs in turns, run by run, so that a change in the machine's
# load falls on all three alike.
plain=(--no-station)
default_station=(--station /dev/null)
strong=(--no-station --power 1000 --mode cw --antenna isotrope --far-antenna isotrope)
count_rows "no station" "${plain[@]}"
count_rows "the default station" "${default_station[@]}"
count_rows "station 1 kW CW, isotropes" "${strong[@]}"
plain_s=() default_s=() strong_s=()
for ((i = 0; i < runs; i++)); do
  plain_s+=("$(seconds_of "${pin[@]}" "$hfpath" "${args[@]}" "${plain[@]}")")
  default_s+=("$(seconds_of "${pin[@]}" "$hfpath" "${args[@]}" "${default_station[@]}")")
  strong_s+=("$(seconds_of "${pin[@]}" "$hfpath" "${args[@]}" "${strong[@]}")")
done
echo "seconds over $runs runs in turns:"
echo "  no station: $(spread_of "${plain_s[@]}")"
echo "  the default station: $(spread_of "${default_s[@]}")"
echo "  station 1 kW CW, isotropes: $(spread_of "${strong_s[@]}")"
best() { printf '%s\n' "$@" | sort -n | head -n 1; }
awk -v a="$(best "${plain_s[@]}")" -v b="$(best "${default_s[@]}")" 'BEGIN {
  printf "the default station against no station, best against best: %.3fx (target at most 1.5)\n", b / a }'
