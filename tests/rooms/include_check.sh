#!/usr/bin/env bash
# Compiles one line, #include "HEADER", as a source of ROOM is compiled
# (the compiler and the include directories the build gives that room), and
# checks the outcome: "compiles", or "fails" because HEADER is not found.
# So a room that reaches into a room it does not link fails to build.
#
# Usage: include_check.sh compiles|fails HEADER COMPILER [-I DIR]...
set -uo pipefail
expect=${1:?usage: $0 compiles|fails HEADER COMPILER [-IDIR]...}
header=${2:?}
compiler=${3:?}
shift 3
work=$(mktemp -d "${TMPDIR:-/tmp}/hfpath-include.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '#include "%s"\n' "$header" > "$work/stray.cc"
if "$compiler" -std=c++20 -fsyntax-only "$@" "$work/stray.cc" 2> "$work/err.txt"; then
  outcome=compiles
else
  outcome=fails
  if ! grep -qF "$header: No such file or directory" "$work/err.txt"; then
    echo "FAIL: \"$header\" did not compile, but not for want of the header:"
    sed 's/^/  | /' "$work/err.txt"
    exit 1
  fi
fi
if [ "$outcome" != "$expect" ]; then
  echo "FAIL: #include \"$header\" $outcome, expected it to be $expect"
  sed 's/^/  | /' "$work/err.txt"
  exit 1
fi
echo "ok: #include \"$header\" $outcome"
