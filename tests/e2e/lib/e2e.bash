# Helpers for the end-to-end scripts: the built hfpath driven inside tmux (a
# real terminal emulator) or through pipes, in a scratch directory.
#
# Usage in a script:  source "$(dirname "$0")/lib/e2e.bash" "$@"
# Every tmux session runs on a private server, so nothing of the user's own
# tmux is touched; the server and the scratch directory go at exit.

set -uo pipefail
# Lengths in the checks count characters, not bytes.
export LC_ALL=C.UTF-8

HFPATH=${1:?usage: $0 <path-to-hfpath>}
HFPATH=$(cd "$(dirname "$HFPATH")" && pwd)/$(basename "$HFPATH")
[ -x "$HFPATH" ] || { echo "FAIL: no executable at $HFPATH"; exit 1; }
E2E_DATA=$(cd "$(dirname "${BASH_SOURCE[0]}")/../data" && pwd)
# How long any one wait may last; sanitizer builds start and draw slower.
E2E_DEADLINE=${E2E_DEADLINE:-30}

if ! command -v tmux >/dev/null; then
  echo "FAIL: tmux is not installed (make deps installs it)"
  exit 1
fi

E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/hfpath-e2e.XXXXXX")
E2E_FAILURES=0
TMUX_CMD=(tmux -S "$E2E_WORK/tmux.sock" -f /dev/null)

# A program still waiting is ended with the break key before its terminal
# goes: a hang-up at exit can leave a sanitizer build's leak check waiting
# for ever.  What does not end is killed.
e2e_cleanup() {
  local dir pid end
  for dir in "$E2E_WORK"/*/; do
    [ -f "$dir/pid" ] && [ ! -f "$dir/status" ] || continue
    "${TMUX_CMD[@]}" send-keys -t "$(basename "$dir")" C-c >/dev/null 2>&1
  done
  for dir in "$E2E_WORK"/*/; do
    [ -f "$dir/pid" ] || continue
    pid=$(cat "$dir/pid")
    end=$((SECONDS + 10))
    while running "$pid" && [ $SECONDS -lt $end ]; do sleep 0.05; done
    running "$pid" && kill -KILL "$pid" 2>/dev/null
  done
  "${TMUX_CMD[@]}" kill-server >/dev/null 2>&1
  rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

# running PID: the process exists and is not a zombie (orphaned, it may
# wait for a parent that never collects it).
running() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null)
  [ -n "$state" ] && [ "${state#Z}" = "$state" ]
}

fail() {
  echo "FAIL: $*"
  E2E_FAILURES=$((E2E_FAILURES + 1))
}

pass() { echo "ok: $*"; }

# Ends the script: status 0 when no check failed.
finish() {
  if [ "$E2E_FAILURES" -ne 0 ]; then
    echo "$E2E_FAILURES check(s) failed"
    exit 1
  fi
  echo "all checks passed"
  exit 0
}

t() { "${TMUX_CMD[@]}" "$@"; }

# Printed by the shell right after the program, where its cursor is left.
EXIT_MARK='<shell>'

# start_session NAME COLS ROWS: a pane of that size running hfpath in the
# fresh directory $E2E_WORK/NAME.  A small shell around the program records
# the terminal mode before and after (stty -g), the program's pid and its
# exit status, prints EXIT_MARK, then stays so that the pane can still be
# read.  The shell's own note of a program killed by a signal is kept off
# the screen.
# The sanitizers' options reach the program; E2E_PROGRAM_ENV may add more
# assignments for one session.
start_session() {
  local name=$1 cols=$2 rows=$3 dir=$E2E_WORK/$1 env_args=() var
  mkdir -p "$dir"
  for var in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -n "${!var:-}" ] && env_args+=("$var=${!var}")
  done
  env_args+=(${E2E_PROGRAM_ENV:-})
  cat > "$dir/run.sh" <<EOF
cd '$dir'
stty -g > before
{ env ${env_args[*]@Q} sh -c 'echo \$\$ > pid; exec "\$0"' '$HFPATH' 2>&3 3>&-; } 3>&2 2>/dev/null
echo \$? > status.tmp
stty -g > after
printf '%s' '$EXIT_MARK'
mv status.tmp status
exec sleep 600
EOF
  t new-session -d -s "$name" -x "$cols" -y "$rows" \
    "env -i PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 bash --norc --noprofile '$dir/run.sh'"
  t set-option -t "$name" status off >/dev/null
  local size
  size=$(t display-message -p -t "$name" '#{pane_width}x#{pane_height}')
  if [ "$size" != "${cols}x${rows}" ]; then
    fail "$name: pane is $size, not ${cols}x${rows}"
  fi
}

dir_of() { echo "$E2E_WORK/$1"; }

# The pane's rows as text (trailing blanks dropped by tmux).
pane() { t capture-pane -p -t "$1"; }

# wait_for NAME PATTERN: polls the pane until a row matches the extended
# regular expression; on timeout shows the pane and returns 1.
wait_for() {
  local name=$1 pattern=$2 end=$((SECONDS + E2E_DEADLINE))
  while [ $SECONDS -lt $end ]; do
    pane "$name" | grep -Eq -- "$pattern" && return 0
    sleep 0.05
  done
  fail "$name: waited ${E2E_DEADLINE}s for /$pattern/; the pane shows:"
  pane "$name" | sed 's/^/  | /'
  return 1
}

# wait_exit NAME: waits until the program in the pane has ended.
wait_exit() {
  local name=$1 dir=$E2E_WORK/$1 end=$((SECONDS + E2E_DEADLINE))
  while [ $SECONDS -lt $end ]; do
    [ -f "$dir/status" ] && return 0
    sleep 0.05
  done
  fail "$name: the program did not end within ${E2E_DEADLINE}s; the pane shows:"
  pane "$name" | sed 's/^/  | /'
  return 1
}

# type_line NAME TEXT: types TEXT literally, then Enter.
type_line() {
  t send-keys -t "$1" -l -- "$2"
  t send-keys -t "$1" Enter
}

# answer NAME PATTERN TEXT: waits for the prompt, then types the answer.
answer() {
  wait_for "$1" "$2" && type_line "$1" "$3"
}

# The typical dialogue up to the menu: openings "Y", the station Home at
# 75 W 40 N, June 21, a flux of 150 (with the conversion line and its pause).
typical_dialogue() {
  local name=$1
  answer "$name" 'disk \[Y,N\]\?$' Y &&
  answer "$name" '^Reciever Location\? ?$' Home &&
  answer "$name" '^In degrees\(W=\+/E=-\)\? ?$' 75 &&
  answer "$name" '^In degrees\(N=\+/S=-\)\? ?$' 40 &&
  answer "$name" '^Number of month,day\? ?$' 6,21 &&
  answer "$name" 'Solar Flux: ?$' F &&
  answer "$name" '^Smoothed Mean 10.7cm Solar Flux: ?$' 150
}

# The same dialogue on the quick path: a sunspot number, no pause.
quick_dialogue() {
  local name=$1
  answer "$name" 'disk \[Y,N\]\?$' Y &&
  answer "$name" '^Reciever Location\? ?$' Home &&
  answer "$name" '^In degrees\(W=\+/E=-\)\? ?$' 75 &&
  answer "$name" '^In degrees\(N=\+/S=-\)\? ?$' 40 &&
  answer "$name" '^Number of month,day\? ?$' 6,21 &&
  answer "$name" 'Solar Flux: ?$' S &&
  answer "$name" '^3-Day Smoothed International Sunspot Number: ?$' 100
}

MENU_PROMPT='^ Your Choice: ?$'
RUN_END_PROMPT='^Computations Completed, press enter for menu\.$'

# check_status NAME EXPECTED: the program's exit status as the shell saw it.
check_status() {
  local name=$1 want=$2 got
  got=$(cat "$E2E_WORK/$name/status" 2>/dev/null)
  if [ "$got" = "$want" ]; then pass "$name: exit status $want"
  else fail "$name: exit status ${got:-<none>}, expected $want"; fi
}

# check_tty NAME: the terminal mode after the program is the one before.
check_tty() {
  local dir=$E2E_WORK/$1
  if [ -s "$dir/before" ] && cmp -s "$dir/before" "$dir/after"; then
    pass "$1: terminal mode restored"
  else
    fail "$1: terminal mode before '$(cat "$dir/before" 2>/dev/null)'" \
      "after '$(cat "$dir/after" 2>/dev/null)'"
  fi
}

# check_left_screen NAME PATTERN: after the program, the shell goes on at
# the program's cursor or below the lowest row it wrote (no row under the
# shell's mark holds text), and the row matching PATTERN is still there.
check_left_screen() {
  local name=$1 file=$E2E_WORK/$1/final mark_row last_row
  pane "$name" > "$file"
  mark_row=$(grep -nF -- "$EXIT_MARK" "$file" | tail -n 1 | cut -d: -f1)
  last_row=$(grep -n . "$file" | tail -n 1 | cut -d: -f1)
  if [ -n "$mark_row" ] && [ "$mark_row" = "$last_row" ] &&
     grep -Eq -- "$2" "$file"; then
    pass "$name: the shell goes on below what the program left"
  else
    fail "$name: shell mark on row ${mark_row:-<none>}, last text on row $last_row," \
      "/$2/ expected to stay; the pane shows:"
    sed 's/^/  | /' "$file"
  fi
}

# check_end_byte FILE LABEL [MIN_SIZE]: the openings file exists, holds at
# least MIN_SIZE bytes and its last byte is 0x1A.
check_end_byte() {
  local file=$1 label=$2 min=${3:-1} size last
  if [ ! -f "$file" ]; then fail "$label: $file missing"; return; fi
  size=$(stat -c %s "$file")
  last=$(tail -c 1 "$file" | od -An -tx1 | tr -d ' \n')
  if [ "$size" -ge "$min" ] && [ "$last" = 1a ]; then
    pass "$label: muf.dat ($size bytes) ends with its end byte"
  else
    fail "$label: muf.dat has $size bytes (at least $min expected), last byte 0x$last"
  fi
}

# compare_screen LABEL EXPECTED_FILE ACTUAL_FILE: line by line, with a diff.
compare_screen() {
  if diff -u "$2" "$3" > "$E2E_WORK/diff.txt"; then
    pass "$1"
  else
    fail "$1; expected (-) and shown (+):"
    sed 's/^/  | /' "$E2E_WORK/diff.txt"
  fi
}

# transcript_page FILE N: the lines between the (N-1)th and the Nth line
# holding only a form feed, i.e. the rows scrolled off since the last page
# followed by the Nth page of the transcript.
transcript_page() {
  awk -v n="$2" '$0 == "\f" { k++; next } k == n - 1' "$1"
}

# The screen at the end-of-run prompt, rebuilt from the transcript page that
# follows it: the Enter on row 25 scrolled rows 1 to 24 up by one, so the
# page (25 rows, the prompt's row 25 being never blank) comes right after
# the row that went off the top, and holds rows 2 to 24, the row left blank
# by the scroll, and row 25.  Prints rows 1 to 25.
screen_before_scroll() {
  transcript_page "$1" "$2" | tail -n 26 | awk '{ line[NR] = $0 }
    END { for (i = 1; i <= 24; i++) print line[i]; print line[26] }'
}
