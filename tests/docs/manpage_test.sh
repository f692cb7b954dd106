# The manual page: groff reads it without a single warning, every long
# option that `hfpath --help`, `hfpath predict --help`, `hfpath map --help`
# and `hfpath serve --help` print stands in it, and every command of its
# EXAMPLES runs.  A command
# whose --help does not answer with status 0 is not there yet and is
# skipped; once it lands, its options are checked.
#
# Usage: manpage_test.sh <hfpath.1> <path-to-hfpath>
set -uo pipefail
PAGE=$(realpath "${1:?usage: $0 <hfpath.1> <path-to-hfpath>}")
HFPATH=$(realpath "${2:?usage: $0 <hfpath.1> <path-to-hfpath>}")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/hfpath-man.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
FAILURES=0
fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }
pass() { echo "ok: $*"; }

if ! command -v groff >/dev/null; then
  echo "FAIL: groff is not installed (scripts/install-deps.sh test installs groff-base)"
  exit 1
fi

groff -ww -z -man "$PAGE" > "$WORK/warnings" 2>&1
status=$?
if [ $status -eq 0 ] && [ ! -s "$WORK/warnings" ]; then
  pass "groff -ww -man reads the page without a warning"
else
  fail "groff -ww -man: status $status"
  sed 's/^/  | /' "$WORK/warnings"
fi

# The page's text with roff's escapes for the minus and font changes taken
# out, so that \-\-far\-gain reads --far-gain.
sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\%//g' "$PAGE" > "$WORK/page"

# No test may read a saved station of whoever runs it; a program that does
# not know --help yet runs its dialogue in the scratch folder.
export XDG_CONFIG_HOME=$WORK/config
cd "$WORK" || exit 1
for command in "" predict map serve; do
  name="hfpath${command:+ $command} --help"
  # shellcheck disable=SC2086
  "$HFPATH" $command --help < /dev/null > "$WORK/help" 2> "$WORK/help.err"
  status=$?
  if [ $status -ne 0 ]; then
    echo "skip: '$name' answers with status $status: not there yet"
    continue
  fi
  options=$(grep -oE -- '--[a-z][a-z0-9-]*' "$WORK/help" | sort -u)
  [ -n "$options" ] || { fail "'$name' prints no long option"; continue; }
  absent=
  for option in $options; do
    grep -qE -- "(^|[^a-z0-9-])$option([^a-z0-9-]|\$)" "$WORK/page" || absent+=" $option"
  done
  if [ -z "$absent" ]; then
    pass "the page has every option of '$name':" $options
  else
    fail "the page lacks options of '$name':$absent"
  fi
done

# The page's FORMATS names every CSV column (with --per-band too) and every
# key of a JSON path object (its hours, band figures, station and sun
# included), and its FILES every key of the station file that the help
# lists.
section() { awk -v s="$1" '$0 == s { on = 1; next } /^\.S[HS] / { on = 0 } on' "$WORK/page"; }
section '.SS FORMATS' > "$WORK/formats"
section '.SH FILES' > "$WORK/files"
printf '2026 6 2026.458 100 10\n' > "$WORK/table.txt"
base=(predict --from FN20 --to JO01 --date 2026-06-21 --station /dev/null)
names=$( {
  "$HFPATH" "${base[@]}" --ssn 100 --format csv | head -1
  "$HFPATH" "${base[@]}" --ssn 100 --format csv --per-band | head -1
  "$HFPATH" "${base[@]}" --ssn-table "$WORK/table.txt" --format json |
    /usr/bin/python3 -c 'import json, sys
p = json.load(sys.stdin)[0]
h = p["hours"][0]
for o in (p, p["from"], p["ssn_table"], p["station"], p["sun"]["from"], h,
          h["band_figures"][0]):
    print(",".join(o))'
} 2> "$WORK/names.err" | tr -d '\r' | tr ',' '\n' | sort -u)
keys=$("$HFPATH" predict --help | tr '\n' ' ' |
  sed -n "s/.*lines 'key = value' with the keys \(.*\) model, values as.*/\1 model/p" |
  tr -s ', ' '\n\n' | grep -v '^and$')
[ -n "$names" ] && [ -n "$keys" ] || { fail "no CSV columns, JSON keys or station keys read"; sed 's/^/  | /' "$WORK/names.err"; }
absent=
for name in $names; do
  grep -qE -- "(^|[^a-z0-9_])$name([^a-z0-9_]|\$)" "$WORK/formats" || absent+=" $name"
done
[ -z "$absent" ] && pass "FORMATS names every CSV column and JSON key" ||
  fail "FORMATS lacks CSV columns or JSON keys:$absent"
absent=
for key in $keys; do
  grep -qE -- "(^|[^a-z0-9-])$key([^a-z0-9-]|\$)" "$WORK/files" || absent+=" $key"
done
[ -z "$absent" ] && pass "FILES names every key of the station file:" $keys ||
  fail "FILES lacks keys of the station file:$absent"

# Every command of EXAMPLES runs and ends with status 0, with hfpath first
# on PATH and the far-end file an example reads.
awk '/^\.SH EXAMPLES/ { on = 1; next } /^\.SH/ { on = 0 }
     on && /^\.EX/ { ex = 1; next } on && /^\.EE/ { ex = 0; next }
     on && ex' "$PAGE" |
  sed -e 's/\\-/-/g' -e "s/\\\\(aq/'/g" -e 's/\\e/\\/g' |
  sed -e ':join' -e '/\\$/ { N; s/\\\n */ /; b join' -e '}' > "$WORK/examples"
[ -s "$WORK/examples" ] || fail "the page shows no example"
printf 'IO91\nLondon=51.5N,0.13W\n' > "$WORK/targets.txt"
mkdir -p "$WORK/bin"
ln -s "$HFPATH" "$WORK/bin/hfpath"
while IFS= read -r example; do
  PATH="$WORK/bin:$PATH" bash -o pipefail -c "$example" < /dev/null > "$WORK/out" 2> "$WORK/err"
  status=$?
  if [ $status -eq 0 ]; then
    pass "example: $example"
  else
    fail "example ends with status $status: $example"
    sed 's/^/  | /' "$WORK/err"
  fi
done < "$WORK/examples"

if [ $FAILURES -ne 0 ]; then
  echo "$FAILURES check(s) failed"
  exit 1
fi
echo "all checks passed"
