#!/usr/bin/env bash
# The engine as another project sees it: cmake --install of the build into
# a scratch prefix, then examples/ configured on its own against that prefix
# with find_package(hfpath), built, and run.  Its MUFs of the typical path
# are those the classic chart plots.
#
# Usage: installed_engine_test.sh <source-dir> <build-dir> [<sanitizers>]
# A build with sanitizers installs instrumented libraries, so the example
# links their runtimes too.
set -uo pipefail
SOURCE=$(realpath "${1:?usage: $0 <source-dir> <build-dir>}")
BUILD=$(realpath "${2:?usage: $0 <source-dir> <build-dir>}")
SANITIZE=${3:-}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/hfpath-example.XXXXXX")
MANIFEST=$BUILD/install_manifest.txt
[ -f "$MANIFEST" ] && cp -p "$MANIFEST" "$WORK/manifest.saved"
cleanup() {
  if [ -f "$WORK/manifest.saved" ]; then cp -p "$WORK/manifest.saved" "$MANIFEST"
  else rm -f "$MANIFEST"; fi
  rm -rf "$WORK"
}
trap cleanup EXIT
die() { echo "FAIL: $1"; [ -f "${2:-}" ] && sed 's/^/  | /' "$2"; exit 1; }

PREFIX=$WORK/prefix
cmake --install "$BUILD" --prefix "$PREFIX" > "$WORK/install.log" 2>&1 ||
  die "cmake --install failed" "$WORK/install.log"
for file in include/hfpath/hfpath.h lib/cmake/hfpath/hfpathConfig.cmake; do
  [ -f "$PREFIX/$file" ] || die "no $file under the prefix"
done

# Only the installed package is on the search path, none of the sources.
link_flags=()
[ -n "$SANITIZE" ] && link_flags=(-DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$SANITIZE")
cmake -S "$SOURCE/examples" -B "$WORK/example" -DCMAKE_PREFIX_PATH="$PREFIX" \
  -DCMAKE_BUILD_TYPE=Release "${link_flags[@]}" > "$WORK/configure.log" 2>&1 ||
  die "examples/ does not configure against the package" "$WORK/configure.log"
cmake --build "$WORK/example" > "$WORK/build.log" 2>&1 ||
  die "examples/ does not build against the package" "$WORK/build.log"
"$WORK/example/path_mufs" > "$WORK/out.txt" 2> "$WORK/err.txt" ||
  die "the example failed" "$WORK/err.txt"

[ "$(grep -c ' UTC  MUF ' "$WORK/out.txt")" = 24 ] ||
  die "not 24 hours" "$WORK/out.txt"
# Hours 0, 9 and 23 of the typical run: 19.23889, 14.52407, 19.44171 MHz.
for line in "00 UTC  MUF 19.24 MHz" "09 UTC  MUF 14.52 MHz" \
            "23 UTC  MUF 19.44 MHz" "2 hops"; do
  grep -qF "$line" "$WORK/out.txt" || die "no \"$line\"" "$WORK/out.txt"
done
# The engine alone: nothing of the console came along.
if nm -C "$PREFIX/lib/"*.a 2>/dev/null | grep -q 'hfpath::Console\b'; then
  die "the installed libraries hold console code"
fi
echo "ok: examples/ built against the installed package and printed the MUFs"
