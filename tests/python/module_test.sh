# The Python module as a user installs it: pip install --no-build-isolation
# of a copy of python/ (offline: Debian's pybind11 and setuptools) into a
# scratch folder, linked against this build's engine; then its tests under
# Debian's /usr/bin/python3 against this build's hfpath.
#
# Usage: module_test.sh <source-dir> <build-dir>
set -uo pipefail
SOURCE=$(realpath "${1:?usage: $0 <source-dir> <build-dir>}")
BUILD=$(realpath "${2:?usage: $0 <source-dir> <build-dir>}")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/hfpath-python.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

if ! /usr/bin/python3 -c 'import pybind11, setuptools' 2>/dev/null ||
   ! /usr/bin/python3 -m pip --version >/dev/null 2>&1; then
  echo "skipped: Debian's python3-pybind11, python3-setuptools or python3-pip missing"
  exit 0
fi
cp -r "$SOURCE/python" "$WORK/src"
rm -rf "$WORK/src/build" "$WORK/src/"*.egg-info
if ! (cd "$WORK/src" && HFPATH_BUILD=$BUILD PIP_NO_INPUT=1 /usr/bin/python3 -m pip \
      install --no-build-isolation --no-index --no-deps --disable-pip-version-check \
      --root-user-action=ignore --target "$WORK/site" .) > "$WORK/pip.log" 2>&1; then
  echo "FAIL: pip install of the module"
  sed 's/^/  | /' "$WORK/pip.log"
  exit 1
fi
echo "ok: pip install --no-build-isolation, offline"
cd "$WORK" && PYTHONPATH=$WORK/site exec /usr/bin/python3 \
  "$SOURCE/tests/python/module_test.py" "$BUILD/hfpath"
