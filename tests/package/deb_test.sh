# make deb's package, built from a configured build into a scratch folder:
# its metadata and file list as dpkg-deb reads them, then the package
# extracted (not installed) and its programs run from there.
#
# Usage: deb_test.sh <build-dir> <version>
set -uo pipefail
BUILD=$(realpath "${1:?usage: $0 <build-dir> <version>}")
VERSION=${2:?usage: $0 <build-dir> <version>}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/hfpath-deb.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
FAILURES=0
fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }
pass() { echo "ok: $*"; }

if ! command -v dpkg-deb >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
  echo "skipped: dpkg-deb or dpkg-shlibdeps missing (Debian package dpkg-dev)"
  exit 0
fi

(cd "$WORK" && cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/out") \
  > "$WORK/cpack.log" 2>&1 ||
  { fail "cpack failed"; sed 's/^/  | /' "$WORK/cpack.log"; exit 1; }
debs=("$WORK"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] ||
  { fail "not one .deb in the output: ${debs[*]}"; exit 1; }
DEB=${debs[0]}
ARCH=$(dpkg --print-architecture)
[ "$(basename "$DEB")" = "hfpath_${VERSION}_$ARCH.deb" ] &&
  pass "the file is named hfpath_${VERSION}_$ARCH.deb" ||
  fail "the file is named $(basename "$DEB")"

field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = hfpath ] && pass "Package: hfpath" || fail "Package: $(field Package)"
[ "$(field Version)" = "$VERSION" ] && pass "Version: the project's, $VERSION" ||
  fail "Version: $(field Version), the project's is $VERSION"
[ "$(field Architecture)" = "$ARCH" ] && pass "Architecture: $ARCH" ||
  fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] &&
  pass "a maintainer and a description" || fail "no maintainer or no description"

# The service is linked against Debian's shared cpp-httplib: the Depends
# that dpkg-shlibdeps computed names its package and the C library's.
depends=$(field Depends)
for lib in libcpp-httplib libc6 libstdc++6; do
  [[ $depends == *"$lib"* ]] && pass "Depends names $lib" ||
    fail "Depends lacks $lib: '$depends'"
done

dpkg-deb -c "$DEB" | awk '{print $6}' | sed 's|^\./|/|' > "$WORK/files"
for file in /usr/bin/hfpath /usr/bin/hfpath-serve /usr/share/man/man1/hfpath.1 \
    /usr/bin/hfpath-get-itu-r-data /usr/share/hfpath/itu-r.md5 \
    /usr/include/hfpath/hfpath.h /usr/lib/libhfpath.a \
    /usr/lib/cmake/hfpath/hfpathConfig.cmake /usr/lib/cmake/hfpath/hfpathTargets.cmake; do
  grep -qxF "$file" "$WORK/files" && pass "the package holds $file" ||
    fail "the package lacks $file"
done
outside=$(grep -v -E '^/(usr(/.*)?)?/?$' "$WORK/files")
[ -z "$outside" ] && pass "nothing outside /usr" || fail "files outside /usr: $outside"

ROOT=$WORK/root
dpkg-deb -x "$DEB" "$ROOT"
version=$("$ROOT/usr/bin/hfpath" --version)
[ "$version" = "hfpath $VERSION" ] && pass "the extracted hfpath --version says $VERSION" ||
  fail "the extracted hfpath --version says '$version'"
serve=$("$ROOT/usr/bin/hfpath" serve --version 2>&1)
[ "$serve" = "hfpath-serve $VERSION" ] &&
  pass "the extracted hfpath serve runs the hfpath-serve beside it" ||
  fail "the extracted hfpath serve --version says '$serve'"
json=$("$ROOT/usr/bin/hfpath" predict --from FN20 --to JO01 --ssn 100 \
  --date 2026-06-21 --no-station --format json 2> "$WORK/predict.err") ||
  fail "the extracted hfpath predict failed"
[[ $json == *'"distance_km"'* && $json == *'"hours"'* ]] &&
  pass "the extracted hfpath predicts a path" || fail "the prediction: $json"

# The fetcher the notice names runs from the package and finds its sums.
fetch_help=$("$ROOT/usr/bin/hfpath-get-itu-r-data" --help 2>&1)
[[ $fetch_help == "Usage: hfpath-get-itu-r-data "* ]] &&
  pass "the extracted hfpath-get-itu-r-data --help names itself" ||
  fail "hfpath-get-itu-r-data --help says '$fetch_help'"
fetched=$(HOME=$WORK "$ROOT/usr/bin/hfpath-get-itu-r-data" --base-url http://127.0.0.1:9 \
  "$WORK/itu" 2>&1)
[[ $fetched == *"could not fetch http://127.0.0.1:9/COEFF01W.txt"* ]] &&
  pass "the extracted hfpath-get-itu-r-data reads its sums and fetches" ||
  fail "hfpath-get-itu-r-data without a server says '$fetched'"

if [ $FAILURES -ne 0 ]; then
  echo "$FAILURES check(s) failed"
  exit 1
fi
echo "all checks passed"
