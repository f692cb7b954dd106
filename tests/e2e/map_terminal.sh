# hfpath map in a real terminal at two window sizes: the picture fits the
# window (no line wraps, nothing scrolls off, the last row is left for the
# prompt), in 24-bit and in 256 colours, and its last line ends in a reset.
# The program's bytes are recorded by script(1), which runs it on a
# terminal of the pane's size and passes them on to the pane.
source "$(dirname "$0")/lib/e2e.bash" "$@"

MAP_ARGS="map --model classic --from FN20 --ssn 100 --date 2026-06-21 --utc 18"

# map_session NAME COLS ROWS COLORTERM: the map drawn in a fresh pane.
map_session() {
  local name=$1 cols=$2 rows=$3 colorterm=$4 dir=$E2E_WORK/$1
  mkdir -p "$dir"
  cat > "$dir/run.sh" <<SCRIPT
cd '$dir'
script -q -e -c '$HFPATH $MAP_ARGS' raw
echo \$? > status.tmp
printf '%s' '$EXIT_MARK'
mv status.tmp status
exec sleep 600
SCRIPT
  t new-session -d -s "$name" -x "$cols" -y "$rows" \
    "env -i PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 COLORTERM=$colorterm XDG_CONFIG_HOME='$dir' bash --norc --noprofile '$dir/run.sh'"
  t set-option -t "$name" status off >/dev/null
}

check_map() {
  local name=$1 cols=$2 rows=$3 depth=$4 dir=$E2E_WORK/$1
  wait_exit "$name" || return 1
  check_status "$name" 0
  # The recorded bytes: at most ROWS - 1 lines of at most COLS cells, the
  # colours of the depth asked for, a reset ending the last line.
  local verdict
  verdict=$(/usr/bin/python3 - "$dir/raw" "$cols" "$rows" "$depth" <<'PY'
import re, sys
data = open(sys.argv[1], "rb").read().decode("utf-8")
# script(1) puts a line before and after what the program wrote.
data = data[data.index("\n") + 1:data.rindex("\nScript done")].replace("\r\n", "\n")
cols, rows, depth = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
problems = []
if not data.endswith("\x1b[0m\n"):
    problems.append("the last line does not end in ESC[0m: %r" % data[-20:])
lines = data[:-1].split("\n")
if len(lines) > rows - 1:
    problems.append("%d lines for %d rows" % (len(lines), rows))
for i, line in enumerate(lines):
    width = len(re.sub("\x1b\\[[0-9;]*m", "", line))
    if width > cols:
        problems.append("line %d is %d cells wide" % (i + 1, width))
colours = set(re.findall("\x1b\\[[34]8;([25]);", data))
if colours != {depth}:
    problems.append("colour sequences of kinds %s, not %s" % (sorted(colours), depth))
print("; ".join(problems) if problems else "ok")
PY
)
  [ "$verdict" = ok ] && pass "$name: fits ${cols}x${rows}, ends in a reset" ||
    fail "$name: $verdict"
  # The pane: the title still on the first row, and the prompt after the
  # picture on the screen.
  local screen
  screen=$(pane "$name")
  [ "$(printf '%s\n' "$screen" | head -n 1 | cut -c 1-10)" = "From FN20 " ] &&
    printf '%s\n' "$screen" | grep -q -- "$EXIT_MARK" &&
    pass "$name: nothing scrolled off the ${cols}x${rows} window" ||
    { fail "$name: the window shows:"; printf '%s\n' "$screen" | sed 's/^/  | /'; }
}

map_session small 80 24 truecolor
map_session large 132 43 ""
check_map small 80 24 2
check_map large 132 43 5
finish
