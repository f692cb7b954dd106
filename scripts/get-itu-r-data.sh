#!/usr/bin/env bash
# Downloads the monthly ITU-R P.1239 coefficient files COEFF01W.txt ..
# COEFF12W.txt that `hfpath predict` and `hfpath map` read for the itu
# model, checks each against its MD5 sum (scripts/itu-r.md5) and puts them
# in DIR, by default $XDG_DATA_HOME/hfpath/itu-r (~/.local/share/hfpath/itu-r).
#
#   scripts/get-itu-r-data.sh [--base-url URL] [DIR]
#
# Installed, it is hfpath-get-itu-r-data, its sums in ../share/hfpath.
#
# All twelve are fetched into a scratch folder beside DIR and checked first;
# only then are they moved in, each by a rename, so DIR never holds a file cut
# short or one that fails its sum.  Needs curl and md5sum.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
me=$(basename "$0")
# Beside the script in the source tree; installed, under share/hfpath.
sums="$here/itu-r.md5"
[ -f "$sums" ] || sums="$here/../share/hfpath/itu-r.md5"
# Where ITU-R Study Group 3 publishes them with its P.533 software.
base_url="https://raw.githubusercontent.com/ITU-R-Study-Group-3/ITU-R-HF/master/P533/Data"

usage() {
  cat <<USAGE
Usage: $me [--base-url URL] [DIR]
Downloads the ITU-R P.1239 coefficient files COEFF01W.txt .. COEFF12W.txt,
checks their MD5 sums and puts them in DIR
(default: \${XDG_DATA_HOME:-~/.local/share}/hfpath/itu-r).

  --base-url URL  fetch URL/COEFF01W.txt and so on instead of
                  $base_url
  -h, --help      show this help and exit
USAGE
}

usage_error() {
  echo "$me: $1" >&2
  echo "Try '$me --help' for more information." >&2
  exit 2
}

dir=
while [ $# -gt 0 ]; do
  case $1 in
    -h | --help) usage; exit 0 ;;
    --base-url) [ $# -ge 2 ] || usage_error "option '--base-url' requires an argument"
                base_url=$2; shift 2 ;;
    --base-url=*) base_url=${1#--base-url=}; shift ;;
    --) shift; break ;;
    -*) usage_error "unrecognized option '$1'" ;;
    *) [ -z "$dir" ] || usage_error "more than one folder: '$dir' and '$1'"
       dir=$1; shift ;;
  esac
done
if [ $# -gt 0 ]; then
  [ -z "$dir" ] && [ $# -eq 1 ] || usage_error "more than one folder"
  dir=$1
fi
[ -n "$base_url" ] || usage_error "the base URL is empty"
base_url=${base_url%/}
if [ -z "$dir" ]; then
  data_home=${XDG_DATA_HOME:-}
  # A relative XDG_DATA_HOME is not valid and is ignored.
  [[ $data_home == /* ]] || data_home="${HOME:?HOME is not set}/.local/share"
  dir="$data_home/hfpath/itu-r"
fi

for tool in curl md5sum; do
  command -v "$tool" >/dev/null || {
    echo "$me: needs $tool (Debian: apt-get install ${tool/md5sum/coreutils})" >&2
    exit 1
  }
done

mkdir -p -- "$dir"
dir=$(cd -- "$dir" && pwd)
scratch=$(mktemp -d "$dir/.get-itu-r-data.XXXXXX")
trap 'rm -rf -- "$scratch"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

files=()
while read -r sum name; do
  [ -n "$name" ] || continue
  files+=("$name")
  url="$base_url/$name"
  echo "fetching $url" >&2
  if ! curl --fail --silent --show-error --location --proto '=http,https' \
      --connect-timeout 20 --max-time 300 --output "$scratch/$name" -- "$url"; then
    echo "$me: could not fetch $url; $dir is unchanged" >&2
    exit 1
  fi
  got=$(md5sum < "$scratch/$name")
  got=${got%% *}
  if [ "$got" != "$sum" ]; then
    echo "$me: $name from $url has MD5 $got, not $sum; $dir is unchanged" >&2
    exit 1
  fi
done < "$sums"

chmod 644 -- "$scratch"/*
for name in "${files[@]}"; do
  mv -f -- "$scratch/$name" "$dir/$name"
done
echo "put ${#files[@]} files in $dir" >&2
