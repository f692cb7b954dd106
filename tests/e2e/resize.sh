# A terminal resized while the program waits.  Shrunk below 80 x 25 it is
# told so on the screen and keeps it told; keys typed meanwhile are kept; at
# 80 x 25 again (or larger) the whole screen is drawn back, equal to what it
# was, and the run goes on as if nothing had happened.
source "$(dirname "$0")/lib/e2e.bash" "$@"

name=resize
dir=$(dir_of "$name")
TOO_SMALL='[Tt]oo small'

# resize COLS ROWS: the window, and with it the pane.
resize() {
  t resize-window -t "$name" -x "$1" -y "$2"
  local end=$((SECONDS + E2E_DEADLINE))
  while [ $SECONDS -lt $end ]; do
    [ "$(t display-message -p -t "$name" '#{pane_width}x#{pane_height}')" = "$1x$2" ] && return 0
    sleep 0.05
  done
  fail "the pane did not become $1x$2"
  return 1
}

# wait_screen EXPECTED LABEL: polls until the top-left 80 x 25 of the pane
# equals the file, and nothing shows outside it.
wait_screen() {
  local end=$((SECONDS + E2E_DEADLINE))
  while [ $SECONDS -lt $end ]; do
    pane "$name" > "$dir/now"
    head -n 25 "$dir/now" | cut -c 1-80 > "$dir/now80"
    outside=$( (head -n 25 "$dir/now" | cut -c 81-; tail -n +26 "$dir/now") | tr -d ' \n')
    cmp -s "$1" "$dir/now80" && [ -z "$outside" ] && { pass "$2"; return 0; }
    sleep 0.05
  done
  compare_screen "$2" "$1" "$dir/now80"
  [ -z "$outside" ] || fail "$2: text outside the top-left 80 x 25: '$outside'"
  return 1
}

start_session "$name" 80 25
typical_dialogue "$name" && wait_for "$name" "$MENU_PROMPT" || finish
pane "$name" > "$dir/menu"

# Shrunk at the menu: the note, and it stays while the window is small.
resize 70 20 && wait_for "$name" "$TOO_SMALL" &&
  pass "shrunk to 70x20: the window is told it is too small"
resize 79 25 && wait_for "$name" "$TOO_SMALL" &&
  pass "shrunk to 79x25: still told"
# A choice typed while the window is too small is not lost.
t send-keys -t "$name" -l 9
resize 80 24 && wait_for "$name" "$TOO_SMALL" &&
  pass "80x24: still told"

resize 80 25
sed 's/^ Your Choice: *$/ Your Choice: 9/' "$dir/menu" > "$dir/menu9"
wait_screen "$dir/menu9" "back to 80x25: the menu drawn whole, with the 9 typed meanwhile"

# The run goes on with the choice typed while the window was small.
t send-keys -t "$name" Enter
wait_for "$name" "$RUN_END_PROMPT" || finish
wait_screen "$E2E_DATA/typical_london_screen.txt" "the prediction as the model has it"

# At the end-of-run prompt: shrunk, then grown past 80 x 25 and back.
resize 60 30 && wait_for "$name" "$TOO_SMALL" &&
  pass "shrunk to 60x30 at the end-of-run prompt: told"
resize 80 25
wait_screen "$E2E_DATA/typical_london_screen.txt" "back to 80x25: the prediction drawn whole"
# Cells spoiled behind the program's back (as another program writing to
# the terminal would) are drawn again at the next resize.
printf '\033[5;5HSPOILED\033[20;30HSPOILED' > "$(t display-message -p -t "$name" '#{pane_tty}')"
wait_for "$name" SPOILED
resize 100 40
wait_screen "$E2E_DATA/typical_london_screen.txt" "grown to 100x40: the prediction drawn whole in the top-left 80 x 25"
resize 80 25
wait_screen "$E2E_DATA/typical_london_screen.txt" "back to 80x25: the prediction drawn whole"

type_line "$name" ""
answer "$name" "$MENU_PROMPT" 18 && wait_exit "$name" && {
  check_status "$name" 0
  check_tty "$name"
  check_end_byte "$dir/muf.dat" "$name" 500
}
finish
