# Every way the program ends, in a real terminal: the terminal comes back in
# the mode it was found in, the shell goes on below what the program left,
# and muf.dat (asked for with "Y") ends with its end byte.  Ctrl-C at a
# prompt and during the flux pause (130); SIGTERM (143), SIGHUP (129) and
# the window closed, at the menu after a run; the end of batch mode (0); a
# fatal error (1); a window too small from the start (2, muf.dat untouched);
# SIGQUIT, SIGABRT and SIGSEGV, after which the process still puts the
# terminal and the file right before it dies.  Piped, a standard output that
# goes away (SIGPIPE, 141) ends it as the break key does.
source "$(dirname "$0")/lib/e2e.bash" "$@"

# The common checks after an ending: status, terminal mode, openings file.
# check_ending NAME STATUS MIN_SIZE ROW: ROW, a pattern, must stay visible.
check_ending() {
  local name=$1 status=$2 min_size=$3 row=$4
  wait_exit "$name" || return
  check_status "$name" "$status"
  check_tty "$name"
  check_end_byte "$(dir_of "$name")/muf.dat" "$name" "$min_size"
  check_left_screen "$name" "$row"
}

# A run to London with the quick dialogue, then back at the menu.
to_menu_after_run() {
  quick_dialogue "$1" &&
  answer "$1" "$MENU_PROMPT" 9 &&
  wait_for "$1" "$RUN_END_PROMPT" &&
  type_line "$1" "" &&
  wait_for "$1" "$MENU_PROMPT"
}

# One opening record is 40-odd bytes; a run to London writes 24 of them.
RUN_BYTES=500

# Ctrl-C at a prompt: "*Break*" at the start of the next row.
start_session break_prompt 80 25
answer break_prompt 'disk \[Y,N\]\?$' Y &&
answer break_prompt '^Reciever Location\? ?$' Home &&
wait_for break_prompt '^In degrees\(W=\+/E=-\)\? ?$' &&
t send-keys -t break_prompt C-c &&
wait_for break_prompt '^\*Break\*$'
check_ending break_prompt 130 1 '^\*Break\*'

# Ctrl-C while the flux conversion line pauses.
start_session break_pause 80 25
typical_dialogue break_pause &&
wait_for break_pause 'Equates to a Sunspot Number of 104\.96$' &&
t send-keys -t break_pause C-c &&
wait_for break_pause '^\*Break\*$'
check_ending break_pause 130 1 '^\*Break\*'
pane break_pause | grep -q '^Path Options' &&
  fail "break_pause: the menu came after the break"

# Signals sent with kill while the program waits at the menu; SIGUSR1,
# SIGXCPU and SIGRTMIN stand for every other signal that ends a process.
for case in TERM:143 HUP:129 QUIT:131 ABRT:134 SEGV:139 USR1:138 XCPU:152 RTMIN:162; do
  sig=${case%:*} status=${case#*:} name=kill_${case%:*}
  start_session "$name" 80 25
  if to_menu_after_run "$name"; then
    kill -s "$sig" "$(cat "$(dir_of "$name")/pid")"
  fi
  check_ending "$name" "$status" "$RUN_BYTES" '^Path Options$'
done

# The window closed while the program waits at the menu: the terminal is
# gone (nothing to restore), but the program ends and completes muf.dat.
# A sanitizer build's leak check at exit can wait for ever on a hung-up
# terminal, so it is left out here.
E2E_PROGRAM_ENV="ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  start_session closed 80 25
if to_menu_after_run closed; then
  pid=$(cat "$(dir_of closed)/pid")
  t kill-window -t closed
  end=$((SECONDS + E2E_DEADLINE))
  while running "$pid" && [ $SECONDS -lt $end ]; do sleep 0.05; done
  if running "$pid"; then
    fail "closed: still running after its window was closed"
    kill -KILL "$pid"
  else
    pass "closed: ended with its window"
  fi
fi
check_end_byte "$(dir_of closed)/muf.dat" closed "$RUN_BYTES"

# A terminal too small from the start is refused before anything is done.
start_session small 79 25
wait_exit small && {
  check_status small 2
  check_tty small
  [ -e "$(dir_of small)/muf.dat" ] && fail "small: muf.dat was touched"
  # The reason names the program once, at the start of the line.
  pane small | grep -q '^hfpath needs a terminal of at least 80 columns and 25 rows' &&
    pass "small: told why on standard error" ||
    fail "small: no reason given, or not at the start of the line"
}

# Batch mode ends by itself, the fifteenth report left on the screen.
start_session batch 80 25
quick_dialogue batch && answer batch "$MENU_PROMPT" 19
check_ending batch 0 $((15 * RUN_BYTES / 2)) '^From Home  To S.Africa \(Lusaka, Zambia\)'

# A sunspot number that overflows the model: the fatal error report.
start_session fatal 80 25
answer fatal 'disk \[Y,N\]\?$' Y &&
answer fatal '^Reciever Location\? ?$' Home &&
answer fatal '^In degrees\(W=\+/E=-\)\? ?$' 75 &&
answer fatal '^In degrees\(N=\+/S=-\)\? ?$' 40 &&
answer fatal '^Number of month,day\? ?$' 6,21 &&
answer fatal 'Solar Flux: ?$' S &&
answer fatal '^3-Day Smoothed International Sunspot Number: ?$' 1E22 &&
answer fatal "$MENU_PROMPT" 9 &&
wait_for fatal '^Overflow at address [0-9A-F:]+$'
check_ending fatal 1 1 '^Overflow at address [0-9A-F:]+$'

# Piped into a reader that stops after one line.  The answers go through a
# fifo, so that the rest of them are sent only once no reader is left.
dir=$E2E_WORK/pipe
mkdir -p "$dir"
mkfifo "$dir/in"
(
  cd "$dir" || exit
  "$HFPATH" < in | { head -n 1 > head.out; exec 0<&-; touch reader.gone; }
  echo "${PIPESTATUS[0]}" > status
) &
exec 3> "$dir/in"
# Up to the menu, whose clearing writes the first page.
printf 'Y\nHome\n75\n40\n6,21\nS\n100\n' >&3
end=$((SECONDS + E2E_DEADLINE))
while [ ! -f "$dir/reader.gone" ] && [ $SECONDS -lt $end ]; do sleep 0.05; done
# The program may end after any of these lines, and a write after that
# meets a fifo without a reader: a subshell that ignores SIGPIPE sends
# them, so that the script itself never dies of it.
( trap '' PIPE; printf '9\n\n9\n\n18\n' >&3 ) 2>/dev/null
exec 3>&-
end=$((SECONDS + E2E_DEADLINE))
while [ ! -s "$dir/status" ] && [ $SECONDS -lt $end ]; do sleep 0.05; done
check_status pipe 141
check_end_byte "$dir/muf.dat" pipe 1

finish
