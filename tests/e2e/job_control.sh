# Job control in a real terminal.  Ctrl-Z in the middle of an answer (the
# unit tests send SIGTSTP too): the program stops with the terminal in the mode
# it was found in; SIGCONT takes raw mode again and redraws the whole
# screen (whatever was written over it meanwhile goes), with the answer
# being typed intact, and typing goes on where it stopped.
source "$(dirname "$0")/lib/e2e.bash" "$@"

# process_state PID: the state letter of a process (T when stopped).
process_state() { ps -o stat= -p "$1" 2>/dev/null | cut -c1; }

# wait_state NAME PID STATE: polls until the process is in STATE.
wait_state() {
  local end=$((SECONDS + E2E_DEADLINE))
  while [ "$(process_state "$2")" != "$3" ] && [ $SECONDS -lt $end ]; do
    sleep 0.05
  done
  [ "$(process_state "$2")" = "$3" ] ||
    { fail "$1: process state $(process_state "$2"), expected $3"; return 1; }
}

# A session whose shell has job control, as a user's has (an interactive
# bash, with no prompt): the program runs as a job of its own; when it
# stops, the shell takes the terminal back and waits until the test asks
# for "fg" (the file "resume").
name=stop
dir=$(dir_of "$name")
mkdir -p "$dir"
cat > "$dir/run.sh" <<RUN
set -m
cd '$dir'
stty -g > before
sh -c 'echo \$\$ > pid; exec "\$0" 2>/dev/null' '$HFPATH'
while [ \$? -eq 148 ]; do
  while [ ! -f resume ]; do sleep 0.05; done
  rm -f resume
  fg >/dev/null 2>&1
done
stty -g > after
echo done > status
exec sleep 600
RUN
t new-session -d -s "$name" -x 80 -y 25 \
  "env -i PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 PS1= bash --norc --noprofile -i '$dir/run.sh'"
t set-option -t "$name" status off >/dev/null
answer "$name" 'disk \[Y,N\]\?$' Y &&
wait_for "$name" '^Reciever Location\? ?$' && {
  pid=$(cat "$dir/pid")
  tty=$(t display-message -p -t "$name" '#{pane_tty}')
  for how in key; do
    t send-keys -t "$name" -l "Ho$how"
    wait_for "$name" "^Reciever Location\\? ?Ho$how\$" || break
    t send-keys -t "$name" C-z
    wait_state "$name" "$pid" T || break
    if [ "$(stty -g -F "$tty")" = "$(cat "$dir/before")" ]; then
      pass "$name ($how): stopped with the terminal mode it was found in"
    else
      fail "$name ($how): stopped with the terminal mode $(stty -g -F "$tty")"
    fi
    # Something else writes over the screen while the program is stopped.
    printf '\033[2J\033[5;1HWRITTEN WHILE STOPPED' > "$tty"
    wait_for "$name" 'WRITTEN WHILE STOPPED' || break
    touch "$dir/resume"  # fg
    wait_state "$name" "$pid" S || break
    wait_for "$name" "^Reciever Location\\? ?Ho$how\$" || break
    if pane "$name" | grep -q 'WRITTEN WHILE STOPPED'; then
      fail "$name ($how): the screen was not redrawn"
    else
      pass "$name ($how): the whole screen redrawn, the answer intact"
    fi
    stty -F "$tty" -a | grep -q -- '-icanon' &&
      pass "$name ($how): raw mode again" ||
      fail "$name ($how): not in raw mode after SIGCONT"
    # Erase what was typed, ready for the next round.
    for i in 1 2 3 4 5; do t send-keys -t "$name" BSpace; done
  done
  t send-keys -t "$name" -l Home
  t send-keys -t "$name" Enter
  answer "$name" '^In degrees\(W=\+/E=-\)\? ?$' 75 &&
  answer "$name" '^In degrees\(N=\+/S=-\)\? ?$' 40 &&
  wait_for "$name" '^Your Location is +Home$' &&
    pass "$name: the answer typed around the stops is Home"
  t send-keys -t "$name" C-c
  wait_exit "$name" && check_tty "$name"
}

finish
