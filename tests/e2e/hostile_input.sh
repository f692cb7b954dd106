# Hostile and foreign input.  Typed into a real terminal, escape sequences,
# arrow and function keys and other control keys in an answer neither move
# the cursor, clear the screen nor change colours: the screen is the one the
# plain answer gives.  Backspace goes back across a row the answer wrapped
# onto, and keys typed during a pause are kept for the next question.
# Piped, control sequences are taken out whole (ESC [ 2 J, and the C1 CSI
# with its final byte), other control characters are dropped, a Tab is a
# blank and bytes that are not UTF-8 show as "?".  Letters beyond ASCII take one cell each, count
# as one in the 255-character limit, and reach muf.dat in UTF-8, typed or
# piped alike.
source "$(dirname "$0")/lib/e2e.bash" "$@"

# pad25 FILE: the rows of a transcript page, padded to the 25 rows of a pane.
pad25() {
  awk '{ print } END { for (i = NR; i < 25; i++) print "" }' "$1"
}

# --- Typed control keys ---------------------------------------------------
# "ABC D" reaches the program as A, ESC [ 2 J (clear screen), ESC [ 31 m
# (red), B, Left, F5, X, Backspace, C, Tab, Up, D, ESC [ H (cursor home).
name=typed
start_session "$name" 80 25
answer "$name" 'disk \[Y,N\]\?$' N &&
wait_for "$name" '^Reciever Location\? ?$' && {
  t send-keys -t "$name" -l A
  t send-keys -t "$name" -H 1b 5b 32 4a 1b 5b 33 31 6d
  t send-keys -t "$name" -l B
  t send-keys -t "$name" Left F5
  t send-keys -t "$name" -l X
  t send-keys -t "$name" BSpace
  t send-keys -t "$name" -l C
  t send-keys -t "$name" Tab Up
  t send-keys -t "$name" -l D
  t send-keys -t "$name" -H 1b 5b 48
  t send-keys -t "$name" Enter
} &&
answer "$name" '^In degrees\(W=\+/E=-\)\? ?$' 75 &&
answer "$name" '^In degrees\(N=\+/S=-\)\? ?$' 40 &&
wait_for "$name" '^Number of month,day\? ?$' && {
  dir=$(dir_of "$name")
  pane "$name" > "$dir/pane"
  t capture-pane -p -e -t "$name" > "$dir/pane.attrs"
  # The plain answer, piped, ends at the same question (input runs out).
  printf 'N\nABC D\n75\n40\n' > "$dir/answers"
  (cd "$dir" && "$HFPATH" < answers > transcript)
  transcript_page "$dir/transcript" 1 > "$dir/page"
  pad25 "$dir/page" > "$dir/expected"
  compare_screen "$name: control keys left the screen as the plain answer does" \
    "$dir/expected" "$dir/pane"
  if grep -q $'\e' "$dir/pane.attrs"; then
    fail "$name: the pane holds colours or attributes:"
    grep $'\e' "$dir/pane.attrs" | cat -v | sed 's/^/  | /'
  else
    pass "$name: no colour or attribute on the screen"
  fi
  cursor=$(t display-message -p -t "$name" '#{cursor_y},#{cursor_x}')
  [ "$cursor" = "17,21" ] && pass "$name: cursor behind the month prompt" ||
    fail "$name: cursor at row,col (from 0) $cursor, expected 17,21"
}

# --- A long answer edited back across the row it wrapped onto -------------
# 70 letters from column 20 wrap onto the next row; 15 Backspaces take the
# cursor back onto the first row.  Then, during the flux pause, the menu
# choice is typed ahead: it is kept for the menu that follows.
name=editing
long=$(printf 'x%.0s' {1..70})
start_session "$name" 80 25
answer "$name" 'disk \[Y,N\]\?$' N &&
wait_for "$name" '^Reciever Location\? ?$' && {
  t send-keys -t "$name" -l "$long"
  wait_for "$name" '^x{9}$' && {
    for i in {1..15}; do t send-keys -t "$name" BSpace; done
    t send-keys -t "$name" -l END
    t send-keys -t "$name" Enter
  }
} &&
answer "$name" '^In degrees\(W=\+/E=-\)\? ?$' 75 &&
answer "$name" '^In degrees\(N=\+/S=-\)\? ?$' 40 &&
answer "$name" '^Number of month,day\? ?$' 6,21 &&
answer "$name" 'Solar Flux: ?$' F &&
answer "$name" '^Smoothed Mean 10.7cm Solar Flux: ?$' 150 &&
wait_for "$name" 'Equates to a Sunspot Number of 104\.96$' &&
type_line "$name" 9 &&
wait_for "$name" "$RUN_END_PROMPT" && {
  dir=$(dir_of "$name")
  pane "$name" > "$dir/pane"
  printf 'N\n%s\n75\n40\n6,21\nF\n150\n9\n\n18\n' "${long:0:55}END" > "$dir/answers"
  (cd "$dir" && "$HFPATH" < answers > transcript)
  screen_before_scroll "$dir/transcript" 3 > "$dir/expected"
  compare_screen "$name: the edited answer and the choice typed ahead" \
    "$dir/expected" "$dir/pane"
}

# --- The 255-character limit counts letters, not bytes ---------------------
name=limit
start_session "$name" 80 25
answer "$name" 'disk \[Y,N\]\?$' N &&
wait_for "$name" '^Reciever Location\? ?$' && {
  t send-keys -t "$name" -l "$(printf 'ü%.0s' {1..300})"
  t send-keys -t "$name" Enter
} &&
wait_for "$name" '^In degrees\(W=\+/E=-\)\? ?$' && {
  letters=$(pane "$name" | grep -o 'ü' | wc -l)
  [ "$letters" -eq 255 ] && pass "$name: 300 letters typed, 255 taken" ||
    fail "$name: $letters of 300 letters taken, expected 255"
}

# --- Piped control characters ---------------------------------------------
dir=$E2E_WORK/piped
mkdir -p "$dir"
printf 'N\nA\e[2J\aB\001\177C\tD\302\233E\377F\r\n75\n40\n' > "$dir/answers"
(cd "$dir" && "$HFPATH" < answers > transcript)
status=$?
[ $status -eq 3 ] && pass "piped: input ended mid-dialogue, status 3" ||
  fail "piped: exit status $status, expected 3"
controls=$(LC_ALL=C tr -d '\n\f\040-\176\200-\377' < "$dir/transcript" | wc -c)
if [ "$controls" -ne 0 ] || LC_ALL=C grep -q $'\xc2[\x80-\x9f]' "$dir/transcript"; then
  fail "piped: control characters reached the transcript:"
  cat -v "$dir/transcript" | sed 's/^/  | /'
else
  pass "piped: no control character in the transcript"
fi
for row in 'Reciever Location? ABC D?F' \
           'Your Location is            ABC D?F'; do
  grep -qxF -- "$row" "$dir/transcript" && pass "piped: row '$row'" ||
    fail "piped: no row '$row' in the transcript"
done

# --- Letters beyond ASCII -------------------------------------------------
# Receiver Zürich, transmitter São Paulo typed in (menu choice 16): its
# label is what each opening record carries.
name=utf8
answers=(Y Zürich -8.5 47.4 6,21 S 100 16 "São Paulo" 46.6 -23.5)
dir=$E2E_WORK/utf8-piped
mkdir -p "$dir"
printf '%s\n' "${answers[@]}" "" 18 > "$dir/answers"
(cd "$dir" && "$HFPATH" < answers > transcript)
screen_before_scroll "$dir/transcript" 3 > "$dir/expected"
start_session "$name" 80 25
answer "$name" 'disk \[Y,N\]\?$' Y &&
answer "$name" '^Reciever Location\? ?$' Zürich &&
answer "$name" '^In degrees\(W=\+/E=-\)\? ?$' -8.5 &&
answer "$name" '^In degrees\(N=\+/S=-\)\? ?$' 47.4 &&
answer "$name" '^Number of month,day\? ?$' 6,21 &&
answer "$name" 'Solar Flux: ?$' S &&
answer "$name" '^3-Day Smoothed International Sunspot Number: ?$' 100 &&
answer "$name" "$MENU_PROMPT" 16 &&
answer "$name" '^Transmitter Location\? ?$' "São Paulo" &&
answer "$name" '^In degrees\(W=\+/E=-\)\? ?$' 46.6 &&
answer "$name" '^In degrees\(N=\+/S=-\)\? ?$' -23.5 &&
wait_for "$name" "$RUN_END_PROMPT" && {
  pane "$name" > "$(dir_of "$name")/pane"
  compare_screen "$name: the terminal shows the screen of the model" \
    "$dir/expected" "$(dir_of "$name")/pane"
  # The sun block starts in column 40 behind the header's "F-Hops".
  row1=$(sed -n 1p "$(dir_of "$name")/pane")
  row3=$(sed -n 3p "$(dir_of "$name")/pane")
  before_block=${row3%%Sunset, Sunrise for Zürich:*}
  [ "$row1" = "From Zürich  São Paulo" ] && [ ${#before_block} -eq 39 ] &&
    pass "$name: one cell per letter: '$row1', '$row3'" ||
    fail "$name: header rows '$row1', '$row3'"
  type_line "$name" ""
  answer "$name" "$MENU_PROMPT" 18
  wait_exit "$name" && check_status "$name" 0
}
muf=$(dir_of "$name")/muf.dat
records=$(grep -c $'^[0-9]*,[0-9.]*,[0-9.]*,"S\xc3\xa3o Paulo"\r$' "$muf")
[ "$records" -gt 0 ] && pass "$name: $records openings labelled São Paulo in UTF-8" ||
  fail "$name: no opening labelled São Paulo in UTF-8 in muf.dat"
cmp -s "$muf" "$dir/muf.dat" && pass "$name: typed and piped muf.dat agree" ||
  fail "$name: muf.dat typed differs from piped"

finish
