#!/usr/bin/env bash
# Installs, from Debian's archive, what one kind of work on hfpath needs and
# this machine lacks.  Does nothing when everything is there.
#
#   scripts/install-deps.sh [GROUP...]     GROUP: run (the default), test,
#                                          fuzz, accuracy, igrf, deb
#
# As root it runs apt-get itself, otherwise through sudo when sudo exists;
# without either it prints the one apt-get line to run and exits 1.
# apt-get update runs only when a package is missing.
set -euo pipefail

# The packages of each group.  No name carries a compiler version, so the
# lists hold on later Debian releases.  A package goes into the group of the
# work that needs it; a group that needs another's packages names it in
# group_includes below.
#   run:      the compiler, CMake and what the programs link (hfpath-serve
#             links cpp-httplib, which Debian ships as a shared library)
#   test:     the unit tests, the benchmarks and the end-to-end scripts
#             (Python is Debian's own /usr/bin/python3), the Debian package's
#             test and the Python module's (pybind11, pip, setuptools)
#   fuzz:     clang and its libFuzzer and sanitizer runtimes
#   accuracy: the accuracy picture
#   igrf:     the magnetic field that scripts/make-igrf-table.py turns into
#             the engine's table (the build itself does not need it)
#   deb:      the Debian package (dpkg-shlibdeps computes its Depends)
group_run=(g++ cmake make pkgconf libutf8proc-dev nlohmann-json3-dev libcpp-httplib-dev)
group_test=(libgtest-dev libbenchmark-dev tmux python3 groff-base jq librsvg2-bin curl
            dpkg-dev pybind11-dev python3-pybind11 python3-setuptools python3-pip)
group_fuzz=(clang libclang-rt-dev)
group_accuracy=(gnuplot-nox)
group_igrf=(casacore-data-igrf)
group_deb=(dpkg-dev)

# Groups whose work builds the program too.
declare -A group_includes=([test]=run [fuzz]=run [accuracy]=run [deb]=run)

usage() {
  echo "usage: $0 [run|test|fuzz|accuracy|igrf|deb]..." >&2
  exit 2
}

[ $# -gt 0 ] || set -- run
wanted=()
for group in "$@"; do
  case $group in
    run | test | fuzz | accuracy | igrf | deb) ;;
    *) usage ;;
  esac
  for g in ${group_includes[$group]:-} "$group"; do
    declare -n list="group_$g"
    wanted+=("${list[@]}")
    unset -n list
  done
done

installed() {
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]
}

missing=()
for pkg in "${wanted[@]}"; do
  installed "$pkg" || [[ " ${missing[*]} " == *" $pkg "* ]] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "hfpath needs these Debian packages: ${missing[*]}" >&2
  echo "Install them as root, then try again:" >&2
  echo "apt-get install ${missing[*]}"
  exit 1
fi
echo "installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
