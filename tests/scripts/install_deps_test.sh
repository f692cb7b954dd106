# scripts/install-deps.sh on a machine made up of stubs: dpkg-query answers
# from a list of installed packages, apt-get and sudo only log how they were
# called, id says who runs.  Checked: nothing runs when nothing is missing;
# root runs apt-get itself, update first; a user goes through sudo; a user
# without sudo gets the one apt-get line and status 1; the groups ask for
# what their work needs and no name is pinned to a compiler version.
#
# Usage: install_deps_test.sh <path-to-install-deps.sh>
set -uo pipefail
SCRIPT=${1:?usage: $0 <path-to-install-deps.sh>}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/hfpath-deps.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
FAILURES=0
fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }
pass() { echo "ok: $*"; }

# stub_machine DIR UID WITH_SUDO INSTALLED...: a bin folder that is the
# script's whole PATH.
stub_machine() {
  local dir=$1 uid=$2 with_sudo=$3
  shift 3
  mkdir -p "$dir/bin"
  printf '%s\n' "$@" > "$dir/installed"
  : > "$dir/log"
  ln -s "$(command -v env)" "$dir/bin/env"
  cat > "$dir/bin/dpkg-query" <<EOF
#!$BASH
name=\${!#}
$(command -v grep) -qxF -- "\$name" '$dir/installed' && { printf installed; exit 0; }
exit 1
EOF
  cat > "$dir/bin/apt-get" <<EOF
#!$BASH
echo "apt-get \$* [DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-}]" >> '$dir/log'
EOF
  printf '#!%s\necho %s\n' "$BASH" "$uid" > "$dir/bin/id"
  if [ "$with_sudo" = yes ]; then
    cat > "$dir/bin/sudo" <<EOF
#!$BASH
echo "sudo \$1" >> '$dir/log'
exec "\$@"
EOF
  fi
  chmod +x "$dir/bin/"*
}

# run_script DIR ARGS...: runs the script on that machine; sets out, err, rc.
run_script() {
  local dir=$1
  shift
  env -u DEBIAN_FRONTEND PATH="$dir/bin" "$BASH" "$SCRIPT" "$@" > "$dir/out" 2> "$dir/err"
  rc=$?
  out=$(cat "$dir/out")
  err=$(cat "$dir/err")
}

expect() {  # expect WHAT ACTUAL EXPECTED
  [ "$2" = "$3" ] && pass "$1" || { fail "$1"; echo "  got:      $2"; echo "  expected: $3"; }
}

RUN_PACKAGES="g++ cmake make pkgconf libutf8proc-dev nlohmann-json3-dev libcpp-httplib-dev"
ALL_PACKAGES="$RUN_PACKAGES libgtest-dev libbenchmark-dev tmux python3 groff-base jq librsvg2-bin curl dpkg-dev pybind11-dev python3-pybind11 python3-setuptools python3-pip clang libclang-rt-dev gnuplot-nox casacore-data-igrf"

# Everything there: no apt-get at all, whoever runs.
m=$WORK/complete
stub_machine "$m" 1000 no $ALL_PACKAGES
run_script "$m" run test fuzz accuracy igrf
expect "nothing missing: status 0" "$rc" 0
expect "nothing missing: apt-get is not called" "$(cat "$m/log")" ""

# Root, tmux and jq missing: update, then install just those two.
m=$WORK/root
stub_machine "$m" 0 yes $RUN_PACKAGES libgtest-dev libbenchmark-dev python3 groff-base librsvg2-bin curl \
  dpkg-dev pybind11-dev python3-pybind11 python3-setuptools python3-pip
run_script "$m" test
expect "root: status 0" "$rc" 0
expect "root: apt-get itself, update first, only the missing packages" "$(cat "$m/log")" \
"apt-get update -qq [DEBIAN_FRONTEND=noninteractive]
apt-get install -y -qq tmux jq [DEBIAN_FRONTEND=noninteractive]"

# A user with sudo.
m=$WORK/sudo
stub_machine "$m" 1000 yes g++ cmake make pkgconf libutf8proc-dev libcpp-httplib-dev
run_script "$m"
expect "user with sudo: status 0" "$rc" 0
expect "user with sudo: both apt-get calls through sudo" "$(cat "$m/log")" \
"sudo env
apt-get update -qq [DEBIAN_FRONTEND=noninteractive]
sudo env
apt-get install -y -qq nlohmann-json3-dev [DEBIAN_FRONTEND=noninteractive]"

# A user without sudo: the line to run, status 1, nothing installed.
m=$WORK/nosudo
stub_machine "$m" 1000 no g++ cmake make pkgconf libcpp-httplib-dev
run_script "$m" run
expect "user without sudo: status 1" "$rc" 1
expect "user without sudo: the one apt-get line on standard output" "$out" \
  "apt-get install libutf8proc-dev nlohmann-json3-dev"
[ -n "$err" ] && pass "user without sudo: a note on standard error" ||
  fail "user without sudo: nothing on standard error"
expect "user without sudo: apt-get is not called" "$(cat "$m/log")" ""

# On a bare machine each group asks for the program's own packages and for
# what its work runs (the lists may grow; these must stay).
m=$WORK/bare
stub_machine "$m" 1000 no
run_script "$m" run
run_line=" ${out#apt-get install } "
while read -r group needs; do
  run_script "$m" $group
  line=" ${out#apt-get install } "
  absent=
  for pkg in ${run_line} $needs; do
    [[ $line == *" $pkg "* ]] || absent+=" $pkg"
  done
  expect "group '$group' asks for the program's packages and $needs" "${absent# }" ""
done <<EOF
run g++ cmake pkgconf libutf8proc-dev nlohmann-json3-dev libcpp-httplib-dev
test libgtest-dev libbenchmark-dev tmux python3 groff-base jq librsvg2-bin curl dpkg-dev pybind11-dev python3-pybind11 python3-setuptools
fuzz clang libclang-rt-dev
accuracy gnuplot-nox
deb dpkg-dev
EOF

# The field table's group asks for the field alone: the build does not
# need it.
run_script "$m" igrf
expect "group 'igrf' asks for the field's package" "$out" "apt-get install casacore-data-igrf"

# No group but run and test names a fuzzing package; no name anywhere ends
# in a version (clang-14, libclang-rt-14-dev, python3.11).
run_script "$m" run test
case " $out " in
  *clang*) fail "run and test ask for a fuzzing package: $out" ;;
  *) pass "run and test ask for nothing of fuzzing" ;;
esac
run_script "$m" run test fuzz accuracy igrf deb
pinned=$(tr ' ' '\n' <<< "${out#apt-get install }" | grep -E -- '-[0-9]+(\.[0-9]+)*(-|$)|[0-9]\.[0-9]')
expect "no package name pinned to a version" "$pinned" ""

# A group the script does not know is a usage error.
run_script "$m" tests
expect "unknown group: status 2" "$rc" 2

if [ $FAILURES -ne 0 ]; then
  echo "$FAILURES check(s) failed"
  exit 1
fi
echo "all checks passed"
