# make install and make uninstall on a configured build, staged under a
# scratch DESTDIR: the program, its manual page and the engine's library,
# header and CMake package land under the prefix and nowhere else, and
# uninstall removes every file the install manifest lists.  The build's own
# install_manifest.txt is put back after.
#
# Usage: install_test.sh <source-dir> <build-dir>
set -uo pipefail
SOURCE=$(realpath "${1:?usage: $0 <source-dir> <build-dir>}")
BUILD=$(realpath "${2:?usage: $0 <source-dir> <build-dir>}")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/hfpath-install.XXXXXX")
MANIFEST=$BUILD/install_manifest.txt
[ -f "$MANIFEST" ] && cp -p "$MANIFEST" "$WORK/manifest.saved"
restore() {
  if [ -f "$WORK/manifest.saved" ]; then cp -p "$WORK/manifest.saved" "$MANIFEST"
  else rm -f "$MANIFEST"; fi
  rm -rf "$WORK"
}
trap restore EXIT
FAILURES=0
fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }
pass() { echo "ok: $*"; }

STAGE=$WORK/stage
PREFIX=/opt/hfpath-test
DESTDIR=$STAGE cmake --install "$BUILD" --prefix "$PREFIX" > "$WORK/install.log" 2>&1 ||
  { fail "cmake --install failed"; sed 's/^/  | /' "$WORK/install.log"; }

for file in bin/hfpath bin/hfpath-serve share/man/man1/hfpath.1 lib/libhfpath.a \
    include/hfpath/hfpath.h lib/cmake/hfpath/hfpathConfig.cmake; do
  [ -f "$STAGE$PREFIX/$file" ] && pass "installed $PREFIX/$file under DESTDIR" ||
    fail "no $PREFIX/$file under DESTDIR"
done
[ -x "$STAGE$PREFIX/bin/hfpath" ] && pass "the program is executable" ||
  fail "bin/hfpath is not executable"
# hfpath serve runs the hfpath-serve beside it, where it was installed.
"$STAGE$PREFIX/bin/hfpath" serve --version > "$WORK/serve.out" 2>&1 &&
  [ "$(cat "$WORK/serve.out")" = "hfpath-serve $("$STAGE$PREFIX/bin/hfpath" --version | cut -d' ' -f2)" ] &&
  pass "the installed hfpath serve runs the installed hfpath-serve" ||
  fail "the installed hfpath serve: $(cat "$WORK/serve.out")"
[ -e "$PREFIX" ] && fail "the install wrote outside DESTDIR, into $PREFIX"
grep -qxF "$PREFIX/bin/hfpath" "$MANIFEST" && pass "the manifest lists the program" ||
  fail "the manifest does not list $PREFIX/bin/hfpath"

make -s -C "$SOURCE" uninstall BUILD="$BUILD" DESTDIR="$STAGE" > "$WORK/uninstall.log" 2>&1 ||
  { fail "make uninstall failed"; sed 's/^/  | /' "$WORK/uninstall.log"; }
left=$(find "$STAGE" -type f -o -type l)
[ -z "$left" ] && pass "make uninstall removes every installed file" ||
  fail "make uninstall left: $left"

if [ $FAILURES -ne 0 ]; then
  echo "$FAILURES check(s) failed"
  exit 1
fi
echo "all checks passed"
