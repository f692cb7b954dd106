# The batch run of fifteen predictions, piped, answers Y, Home, 75, 40,
# 6,21, F, 150, 19: the whole transcript and muf.dat must be byte for byte
# the ones kept in data/.  The unit tests link the program's code
# dynamically; this checks what the installed executable itself writes.
# When the build links it statically (HFPATH_EXPECT_STATIC=1, set by CMake),
# it also checks that the executable asks for no program interpreter.
source "$(dirname "$0")/lib/e2e.bash" "$@"

dir=$E2E_WORK/batch
mkdir -p "$dir"
printf 'Y\nHome\n75\n40\n6,21\nF\n150\n19\n' > "$E2E_WORK/answers"
(cd "$dir" && "$HFPATH" < "$E2E_WORK/answers" > transcript)
status=$?
[ $status -eq 0 ] && pass "batch: exit status 0" ||
  fail "batch: exit status $status, expected 0"

# compare_golden WHAT EXPECTED ACTUAL
compare_golden() {
  if cmp -s "$2" "$3"; then
    pass "batch: $1 is byte for byte the kept one"
  else
    fail "batch: $1 differs from $(basename "$2"):"
    cmp "$2" "$3" | head -n 1
    diff <(cat -v "$2") <(cat -v "$3") | head -n 20
  fi
}
compare_golden transcript "$E2E_DATA/batch_transcript.txt" "$dir/transcript"
compare_golden muf.dat "$E2E_DATA/batch_muf.dat" "$dir/muf.dat"

if [ "${HFPATH_EXPECT_STATIC:-0}" = 1 ]; then
  if LC_ALL=C readelf -lW "$HFPATH" | grep -q INTERP; then
    fail "the executable is linked dynamically"
  else
    pass "the executable is linked statically"
  fi
fi
finish
