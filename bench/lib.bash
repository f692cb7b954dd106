# What the bench/ scripts share.  Source it; it sets bench_dir and
# source_dir from its own place in the tree.

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(dirname "$bench_dir")

# bench_build BUILD_DIR TARGET...: configures BUILD_DIR and builds the
# targets, quietly; on a failure prints the build's output and exits 1.
bench_build() {
  local build_dir=$1 log
  shift
  log=$(mktemp)
  if ! { cmake -S "$source_dir" -B "$build_dir" &&
         cmake --build "$build_dir" --target "$@" -j"$(nproc)"; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "$(basename "$0"): the build failed" >&2
    exit 1
  fi
  rm -f "$log"
}

# cpu_line: the processor this runs on, for the record of a measurement.
cpu_line() {
  sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1
}

# seconds_of COMMAND...: runs COMMAND once, its standard output to
# /dev/null, and prints its wall time in seconds.
seconds_of() {
  local start=$EPOCHREALTIME
  "$@" > /dev/null
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.6f", b - a }'
}

# spread_of SECONDS...: "best B, median M, worst W" of the times given.
spread_of() {
  printf '%s\n' "$@" | sort -n | awk '
    { t[NR] = $1 }
    END { printf "best %.3f, median %.3f, worst %.3f", t[1], t[int((NR + 1) / 2)], t[NR] }'
}

# wall_seconds RUNS COMMAND...: runs COMMAND RUNS times, its standard output
# to /dev/null, and prints "best B, median M, worst W" in seconds.
wall_seconds() {
  local runs=$1 i times=()
  shift
  for ((i = 0; i < runs; i++)); do
    times+=("$(seconds_of "$@")")
  done
  spread_of "${times[@]}"
}
