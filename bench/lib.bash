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

# wall_seconds RUNS COMMAND...: runs COMMAND RUNS times, its standard output
# to /dev/null, and prints "best B, median M, worst W" in seconds.
wall_seconds() {
  local runs=$1 start end i times=()
  shift
  for ((i = 0; i < runs; i++)); do
    start=$EPOCHREALTIME
    "$@" > /dev/null
    end=$EPOCHREALTIME
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '
    { t[NR] = $1 }
    END { printf "best %.3f, median %.3f, worst %.3f", t[1], t[int((NR + 1) / 2)], t[NR] }'
}
