# scripts/get-itu-r-data.sh against a local HTTP server on 127.0.0.1 that
# serves the published coefficient files: a good run into DIR and into the
# XDG folder, a file whose sum is wrong, a server that stops mid-file, a
# server that is gone, and usage errors.  After every failure the folder
# holds what it held before, and no scratch file is left.
#
# Usage: get_itu_r_data_test.sh <get-itu-r-data.sh> [data folder]
# (the folder defaults to $HFPATH_DATA; without the files it is skipped)
set -uo pipefail
SCRIPT=${1:?usage: $0 <get-itu-r-data.sh> [data folder]}
DATA=${2:-${HFPATH_DATA:-}}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SUMS=$(cd "$(dirname "$SCRIPT")" && pwd)/itu-r.md5
if [ ! -f "$DATA/COEFF01W.txt" ]; then
  echo "no ITU-R coefficient files in '$DATA' (HFPATH_DATA): skipped"
  exit 77
fi
WORK=$(mktemp -d "${TMPDIR:-/tmp}/hfpath-get-itu.XXXXXX")
server_pid=
stop_server() { [ -z "$server_pid" ] || { kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; }; server_pid=; }
trap 'stop_server; rm -rf "$WORK"' EXIT
FAILURES=0
fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }
pass() { echo "ok: $*"; }
expect() {  # expect WHAT ACTUAL EXPECTED
  [ "$2" = "$3" ] && pass "$1" || { fail "$1"; echo "  got:      $2"; echo "  expected: $3"; }
}

# serve ROOT [--cut NAME]: starts the server, sets port.
serve() {
  stop_server
  coproc SERVER { exec /usr/bin/python3 "$HERE/serve_files.py" "$@"; }
  server_pid=$SERVER_PID
  read -r port <&"${SERVER[0]}"
}
run() {  # run ARGS...: sets rc and err
  err=$(env -u XDG_DATA_HOME HOME="$WORK/home" bash "$SCRIPT" "$@" 2>&1 >/dev/null)
  rc=$?
}
listing() { (cd "$1" 2>/dev/null && ls -A | sort | tr '\n' ' '); }
all_files="COEFF01W.txt COEFF02W.txt COEFF03W.txt COEFF04W.txt COEFF05W.txt COEFF06W.txt COEFF07W.txt COEFF08W.txt COEFF09W.txt COEFF10W.txt COEFF11W.txt COEFF12W.txt "

serve "$DATA"
run --base-url "http://127.0.0.1:$port" "$WORK/dir"
expect "good run: status 0" "$rc" 0
expect "good run: the twelve files and nothing else" "$(listing "$WORK/dir")" "$all_files"
expect "good run: the files are the published ones" \
  "$(cd "$WORK/dir" && md5sum -c --quiet "$SUMS" && echo same)" same

# Into the XDG folder, the base URL given with '='.
err=$(env XDG_DATA_HOME="$WORK/xdg" bash "$SCRIPT" --base-url="http://127.0.0.1:$port/" 2>&1 >/dev/null)
rc=$?
expect "XDG folder: status 0" "$rc" 0
expect "XDG folder: the files in \$XDG_DATA_HOME/hfpath/itu-r" "$(listing "$WORK/xdg/hfpath/itu-r")" "$all_files"

# A file whose sum is wrong: nothing moves in, the old files stay.
mkdir -p "$WORK/bad" "$WORK/keep"
cp "$DATA"/COEFF*.txt "$WORK/bad/"
chmod u+w "$WORK/bad/COEFF05W.txt"
printf 'x' >> "$WORK/bad/COEFF05W.txt"
echo "old" > "$WORK/keep/COEFF01W.txt"
serve "$WORK/bad"
run --base-url "http://127.0.0.1:$port" "$WORK/keep"
expect "bad sum: status 1" "$rc" 1
case $err in
  *"COEFF05W.txt from http://127.0.0.1:$port/COEFF05W.txt has MD5 "*", not 1b928bdf0526d9deeab3d03a567a4fd9; $WORK/keep is unchanged"*)
    pass "bad sum: the message names the file and both sums" ;;
  *) fail "bad sum: message"; echo "  got: $err" ;;
esac
expect "bad sum: the folder as it was" "$(listing "$WORK/keep")" "COEFF01W.txt "
expect "bad sum: the old file kept" "$(cat "$WORK/keep/COEFF01W.txt")" old

# A server that stops half way through a file.
serve "$DATA" --cut COEFF07W.txt
run --base-url "http://127.0.0.1:$port" "$WORK/keep"
expect "cut short: status 1" "$rc" 1
case $err in
  *"could not fetch http://127.0.0.1:$port/COEFF07W.txt; $WORK/keep is unchanged"*)
    pass "cut short: the message names the file" ;;
  *) fail "cut short: message"; echo "  got: $err" ;;
esac
expect "cut short: the folder as it was" "$(listing "$WORK/keep")" "COEFF01W.txt "

# No server at all.
stop_server
run --base-url "http://127.0.0.1:$port" "$WORK/keep"
expect "no server: status 1" "$rc" 1
expect "no server: the folder as it was" "$(listing "$WORK/keep")" "COEFF01W.txt "

# Usage errors: status 2, the two lines.
run --base-url
expect "--base-url without URL: status 2" "$rc" 2
expect "--base-url without URL: message" "$err" \
"get-itu-r-data.sh: option '--base-url' requires an argument
Try 'get-itu-r-data.sh --help' for more information."
run --bogus
expect "unknown option: status 2" "$rc" 2
run "$WORK/a" "$WORK/b"
expect "two folders: status 2" "$rc" 2
run --help
expect "--help: status 0" "$rc" 0

if [ $FAILURES -ne 0 ]; then
  echo "$FAILURES check(s) failed"
  exit 1
fi
echo "all checks passed"
