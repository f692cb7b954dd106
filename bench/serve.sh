#!/usr/bin/env bash
# Requests per second of hfpath serve's /v1/predict, the service on two
# cores (taskset -c 0,1), side by side with the same prediction made by one
# hfpath predict process per request on the same two cores, two at a time
# (the way a back-end that runs a prediction program per request works).
# The load client runs on other cores: CONNECTIONS keep-alive connections,
# each sending its next request when its answer is in.  Both use the itu
# model when its files are in $HFPATH_DATA (default ../shared/data/itu-r),
# else the classic model.
#
# The two are measured in turns, RUNS times (default 3), each turn of the
# service followed by one of the processes, so that a machine busy with
# other work weighs on both alike; each turn's figures are printed, then
# the medians and the median of the turns' ratios.
#
#   bash bench/serve.sh [BUILD_DIR] [--seconds S] [--connections N]
#                       [--spawns N] [--runs N]
#
# A measurement, not a test: exits 0 whatever the figures, non-zero only
# when something cannot be built or fails.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib.bash"
build_dir=$source_dir/build
seconds=5
connections=64
spawns=2000
runs=3
if [[ $# -gt 0 && $1 != -* ]]; then
  build_dir=$1
  shift
fi
while [[ $# -gt 0 ]]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --connections) connections=$2; shift 2 ;;
    --spawns) spawns=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    *) echo "usage: $0 [BUILD_DIR] [--seconds S] [--connections N] [--spawns N] [--runs N]" >&2
       exit 2 ;;
  esac
done
if [[ $(nproc) -lt 4 ]]; then
  echo "$(basename "$0"): needs 4 processors (2 for the service, the rest for the load)" >&2
  exit 1
fi

work=$(mktemp -d)
server=
cleanup() {
  [[ -n $server ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
bench_build "$build_dir" hfpath hfpath-serve hfpath_serve_load
hfpath=$build_dir/hfpath
last_core=$(($(nproc) - 1))

query='from=FN20&to=JO01&ssn=100&date=2026-06-21'
options=(--from FN20 --to JO01 --ssn 100 --date 2026-06-21 --format json)
data=${HFPATH_DATA:-$source_dir/../shared/data/itu-r}
if [[ -d $data ]]; then
  data=$(cd "$data" && pwd)
  model=itu
else
  data=/nonexistent
  model=classic
fi

echo "$(cpu_line); service and processes on cores 0,1, load on 2-$last_core;" \
  "the $model model"

env HFPATH_DATA="$data" XDG_DATA_DIRS="$work" XDG_DATA_HOME="$work" \
  XDG_CONFIG_HOME="$work" taskset -c 0,1 \
  "$build_dir/hfpath-serve" --listen 127.0.0.1:0 2> "$work/serve.err" &
server=$!
for _ in $(seq 100); do
  grep -q listening "$work/serve.err" && break
  sleep 0.05
done
port=$(sed -n 's|.*http://127.0.0.1:\([0-9]*\)/$|\1|p' "$work/serve.err")
[[ -n $port ]] || { cat "$work/serve.err" >&2; exit 1; }

# The processes: two loops of hfpath predict, each loop on its own core.
spawn_loop() {
  local n=$1 i
  for ((i = 0; i < n; i++)); do
    env HFPATH_DATA="$data" XDG_DATA_DIRS="$work" XDG_DATA_HOME="$work" \
      XDG_CONFIG_HOME="$work" "$hfpath" predict "${options[@]}" > /dev/null 2>&1
  done
}
loop="$(declare -f spawn_loop); work=$work hfpath=$hfpath data=$data"
loop+="; options=(${options[*]}); spawn_loop $((spawns / 2))"

# median FORMAT: the middle of the numbers on standard input (the mean of
# the two middle ones for an even count), printed with FORMAT.
median() {
  sort -g | awk -v f="$1" '{ v[NR] = $1 }
    END { printf f, NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

service_rates=() process_rates=() ratios=() p99s=()
for ((run = 1; run <= runs; run++)); do
  service=$(taskset -c 2-"$last_core" "$build_dir/bench/hfpath_serve_load" "$port" \
    "/v1/predict?$query" "$connections" "$seconds")
  echo "turn $run: service, $connections connections: $service"
  start=$EPOCHREALTIME
  taskset -c 0 bash -c "$loop" &
  first=$!
  taskset -c 1 bash -c "$loop" &
  second=$!
  wait "$first" "$second"
  end=$EPOCHREALTIME
  process_rate=$(awk -v n="$spawns" -v a="$start" -v b="$end" \
    'BEGIN { printf "%.0f", n / (b - a) }')
  echo "turn $run: processes: $spawns hfpath predict runs: $process_rate requests/s"
  service_rate=$(sed -n 's/.*: \([0-9]*\) requests\/s.*/\1/p' <<< "$service")
  service_rates+=("$service_rate")
  process_rates+=("$process_rate")
  p99s+=("$(sed -n 's/.*p99 \([0-9]*\) us.*/\1/p' <<< "$service")")
  ratios+=("$(awk -v s="$service_rate" -v p="$process_rate" 'BEGIN { print s / p }')")
done
echo "medians of $runs turns: service" \
  "$(printf '%s\n' "${service_rates[@]}" | median %.0f) requests/s," \
  "p99 $(printf '%s\n' "${p99s[@]}" | median %.0f) us;" \
  "processes $(printf '%s\n' "${process_rates[@]}" | median %.0f) requests/s;" \
  "service / processes: $(printf '%s\n' "${ratios[@]}" | median %.1f)x"
