# The typical run in a real terminal: openings "Y", Home at 75 W 40 N, June
# 21, flux 150, London, Enter, Exit.  At the end-of-run prompt the terminal
# must show exactly the screen of the model, cell for cell; the piped
# transcript of the same answers must agree with it; after choice 18 the
# terminal is back in its mode and muf.dat holds the openings and its end
# byte.  Then once more in a 100 x 40 terminal: the screen takes the top-left
# 80 x 25 and leaves everything else blank.
source "$(dirname "$0")/lib/e2e.bash" "$@"

expected=$E2E_DATA/typical_london_screen.txt
sed 's/$/\r/' "$E2E_DATA/typical_london_openings.txt" > "$E2E_WORK/openings.dat"
printf '\x1a' >> "$E2E_WORK/openings.dat"

# Piped: the page after the Enter shows the prediction one row higher.
mkdir -p "$E2E_WORK/piped"
printf 'Y\nHome\n75\n40\n6,21\nF\n150\n9\n\n18\n' > "$E2E_WORK/answers"
(cd "$E2E_WORK/piped" && "$HFPATH" < "$E2E_WORK/answers" > transcript)
status=$?
[ $status -eq 0 ] || fail "piped: exit status $status, expected 0"
screen_before_scroll "$E2E_WORK/piped/transcript" 3 > "$E2E_WORK/piped/screen"
compare_screen "piped: the transcript shows the screen of the model" \
  "$expected" "$E2E_WORK/piped/screen"
cmp -s "$E2E_WORK/openings.dat" "$E2E_WORK/piped/muf.dat" &&
  pass "piped: muf.dat holds the 24 openings and the end byte" ||
  fail "piped: muf.dat differs from the expected openings"

# run_in_terminal NAME COLS ROWS
run_in_terminal() {
  local name=$1 cols=$2 rows=$3 dir=$E2E_WORK/$1
  start_session "$name" "$cols" "$rows"
  typical_dialogue "$name" || return
  # The conversion line stays during the pause, then the menu comes.
  wait_for "$name" 'Equates to a Sunspot Number of 104\.96$' || return
  answer "$name" "$MENU_PROMPT" 9 || return
  wait_for "$name" "$RUN_END_PROMPT" || return

  pane "$name" > "$dir/pane"
  head -n 25 "$dir/pane" | cut -c 1-80 > "$dir/screen"
  compare_screen "$name: the terminal shows the screen of the model" \
    "$expected" "$dir/screen"
  # Outside the program's 80 x 25: nothing but blanks.
  if [ "$cols" -gt 80 ] || [ "$rows" -gt 25 ]; then
    local outside
    outside=$( (head -n 25 "$dir/pane" | cut -c 81-; tail -n +26 "$dir/pane") | tr -d ' \n')
    [ "$(wc -l < "$dir/pane")" -eq "$rows" ] || fail "$name: pane has $(wc -l < "$dir/pane") rows"
    [ -z "$outside" ] && pass "$name: nothing outside the top-left 80 x 25" ||
      fail "$name: text outside the top-left 80 x 25: '$outside'"
  fi
  # The cursor waits behind the prompt on row 25.
  local cursor
  cursor=$(t display-message -p -t "$name" '#{cursor_y},#{cursor_x}')
  [ "$cursor" = "24,45" ] && pass "$name: cursor behind the prompt" ||
    fail "$name: cursor at row,col (from 0) $cursor, expected 24,45"

  type_line "$name" ""
  answer "$name" "$MENU_PROMPT" 18 || return
  wait_exit "$name" || return
  check_status "$name" 0
  check_tty "$name"
  cmp -s "$E2E_WORK/openings.dat" "$dir/muf.dat" &&
    pass "$name: muf.dat holds the 24 openings and the end byte" ||
    fail "$name: muf.dat differs from the expected openings"
}

run_in_terminal term80x25 80 25
run_in_terminal term100x40 100 40
finish
