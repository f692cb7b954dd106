# hfpath map as a script meets it: usage errors (exit 2, nothing written),
# where the output goes (--output onto a new file, a regular file, a
# symbolic link, a FIFO; into a folder that does not exist; standard output
# on /dev/full), the points whose arithmetic fails, and figures that do not
# depend on the number of threads.  No --output of these tests names a
# device.
source "$(dirname "$0")/lib/e2e.bash" "$@"

# No saved station of whoever runs the tests is read, nor the ITU-R files
# of the machine: the classic model, named, but for the itu comparison
# below, which takes its files from HFPATH_DATA when that has them.
export XDG_CONFIG_HOME=$E2E_WORK/config
unset NO_COLOR COLORTERM
itu_data=${HFPATH_DATA:-}
unset HFPATH_DATA
export XDG_DATA_HOME=$E2E_WORK/data XDG_DATA_DIRS=$E2E_WORK/data
cd "$E2E_WORK" || exit 1
MAP=(map --model classic --from FN20 --flux 150 --date 2026-06-21 --utc 18)

# run NAME ARGS...: runs hfpath with ARGS, standard output in NAME.out,
# standard error in NAME.err, the status in $status.
run() {
  local name=$1
  shift
  "$HFPATH" "$@" > "$name.out" 2> "$name.err" < /dev/null
  status=$?
}

# expect NAME STATUS ERR: the status and the whole of standard error.
expect() {
  local name=$1 want_status=$2 want_err=$3
  if [ "$status" -ne "$want_status" ]; then
    fail "$name: exit status $status, expected $want_status"
  elif [ "$(cat "$name.err")" != "$want_err" ]; then
    fail "$name: standard error is"
    sed 's/^/  | /' "$name.err"
    echo "  expected"
    printf '%s\n' "$want_err" | sed 's/^/  | /'
  else
    pass "$name: status $status, standard error as expected"
  fi
}

run help map --help
if [ $status -eq 0 ] && grep -q -- '--output FILE' help.out; then
  pass "help: status 0, the options listed"
else
  fail "help: status $status"
fi

# A new file: the picture, with the mode a redirection gives (umask 022).
umask 022
run new "${MAP[@]}" -o new.svg
expect new 0 ""
[ -s new.out ] && fail "new: wrote to standard output besides the file"
if head -c 200 new.svg | grep -q '<svg' && [ "$(stat -c %a new.svg)" = 644 ]; then
  pass "new: an SVG picture, mode 644"
else
  fail "new: not an SVG of mode 644 ($(stat -c %a new.svg 2>&1))"
fi
ls -a | grep -q '^new\.svg\.' && fail "new: a temporary file was left"

# A regular file is replaced whole and keeps its mode.
printf 'old\n' > kept.svg
chmod 600 kept.svg
run replaced "${MAP[@]}" --output kept.svg
expect replaced 0 ""
if cmp -s new.svg kept.svg && [ "$(stat -c %a kept.svg)" = 600 ]; then
  pass "replaced: the same picture, mode 600 kept"
else
  fail "replaced: picture or mode differ ($(stat -c %a kept.svg))"
fi

# A symbolic link stays a link, with the picture in its target.
printf 'old\n' > target.svg
ln -s target.svg link.svg
run link "${MAP[@]}" --output=link.svg
expect link 0 ""
if [ -L link.svg ] && [ "$(readlink link.svg)" = target.svg ] &&
   cmp -s new.svg target.svg; then
  pass "link: still a link, the picture in its target"
else
  fail "link: link replaced or target wrong"
fi

# A FIFO stays a FIFO, and its reader gets the picture.
mkfifo pipe.svg
cat pipe.svg > from_pipe.svg &
reader=$!
run fifo "${MAP[@]}" --output pipe.svg
wait "$reader"
expect fifo 0 ""
if [ -p pipe.svg ] && cmp -s new.svg from_pipe.svg; then
  pass "fifo: still a FIFO, the picture read from it"
else
  fail "fifo: FIFO replaced or picture wrong"
fi

# A folder that does not exist: exit 1 with the reason, nothing made.
run missing "${MAP[@]}" --output nowhere/map.svg
expect missing 1 "hfpath: nowhere/map.svg: No such file or directory"
[ -e nowhere ] && fail "missing: something was made"

# Standard output on /dev/full: exit 1 with the reason.
"$HFPATH" "${MAP[@]}" --format csv > /dev/full 2> full.err
status=$?
expect full 1 "hfpath: standard output: No space left on device"

# A usage error (here a sunspot number above the highest taken) leaves the
# old file as it was.
printf 'old\n' > kept.csv
run refused map --from FN20 --ssn 1e30 --date 2026-06-21 --utc 3 -o kept.csv
expect refused 2 "hfpath: --ssn '1e30': a sunspot number above 300, the highest taken (the highest smoothed one on record is 285)
Try 'hfpath map --help'."
[ "$(cat kept.csv)" = old ] || fail "refused: the old file was touched"

# CSV and JSON read back by real readers hold the same records.
run csv "${MAP[@]}" --format csv -o map.csv
run json "${MAP[@]}" --format json -o map.json
if /usr/bin/python3 - map.csv map.json <<'PY'
import csv, json, struct, sys
rows = list(csv.DictReader(open(sys.argv[1], newline="")))
records = json.load(open(sys.argv[2]))
def f32(x):  # the float a text reads back to
    return struct.unpack("f", struct.pack("f", float(x)))[0]
keys = ["lat", "lon", "utc", "distance_km", "azimuth_deg", "hops", "muf_mhz",
        "luf_mhz", "station_luf_mhz", "band", "model"]
assert len(rows) == len(records) == 64800, (len(rows), len(records))
assert all(list(r.keys()) == keys for r in records)
for row, rec in zip(rows, records):
    for k in keys:
        if rec[k] is None:
            assert row[k] == "", (k, row, rec)
        elif isinstance(rec[k], str):
            assert row[k] == rec[k], (k, row, rec)
        else:
            assert f32(row[k]) == f32(rec[k]), (k, row, rec)
    assert rec["utc"] == 18 and isinstance(rec["hops"], int)
assert any(r["band"] == "20m" for r in records)
PY
then
  pass "csv, json: 64800 records, the same in both"
else
  fail "csv, json: not read back alike"
fi

# Each point's MUF and LUF (and station LUF) are those of hfpath predict
# for the same two places, given as the text of the point's latitude and
# longitude: a sample of 60 points, the antipode's neighbourhood among them,
# on the short path, with a station, and on the long path.
compare_with_predict() {
  local name=$1
  shift
  run "$name" "${MAP[@]}" --format csv -o "$name.csv" "$@"
  if /usr/bin/python3 - "$name.csv" "$HFPATH" "$@" <<'PY'
import csv, subprocess, sys
rows = list(csv.DictReader(open(sys.argv[1], newline="")))
sample = rows[::1620] + rows[179::180][:20]
args = [sys.argv[2], "predict", "--model", "classic", "--from", "FN20", "--flux", "150",
        "--date", "2026-06-21", "--format", "csv"] + sys.argv[3:]
for r in sample:
    args += ["--to", r["lat"] + "," + r["lon"]]
run = subprocess.run(args, capture_output=True, text=True, check=True)
hours = [h for h in csv.DictReader(run.stdout.splitlines()) if h["utc"] == "18"]
assert len(hours) == len(sample) == 60, (len(hours), len(sample))
stationed = 0
for r, h in zip(sample, hours):
    assert (r["lat"], r["lon"]) == (h["to_lat"], h["to_lon"]), (r, h)
    for k in ("muf_mhz", "luf_mhz", "station_luf_mhz", "distance_km",
              "azimuth_deg", "hops"):
        assert r[k] == h[k], (k, r, h)
    stationed += r["station_luf_mhz"] != ""
    assert r["model"] == h["model"], (r, h)
assert ("--power" in sys.argv) == (stationed > 0), stationed
PY
  then
    pass "$name: 60 points of the map give the same figures in hfpath predict"
  else
    fail "$name: the map's figures differ from hfpath predict's"
  fi
}
compare_with_predict predict --no-station

# The JSON numbers are predict's JSON numbers, digit for digit.
if /usr/bin/python3 - map.json "$HFPATH" <<'PY'
import json, subprocess, sys
records = json.load(open(sys.argv[1]))[::1080]
args = [sys.argv[2], "predict", "--model", "classic", "--from", "FN20", "--flux", "150",
        "--date", "2026-06-21", "--format", "json", "--no-station"]
for r in records:
    args += ["--to", repr(r["lat"]) + "," + repr(r["lon"])]
run = subprocess.run(args, capture_output=True, text=True, check=True)
paths = json.loads(run.stdout)
assert len(paths) == len(records) == 60
text = lambda x: json.dumps(x)
for r, p in zip(records, paths):
    h = p["hours"][18]
    assert (text(r["muf_mhz"]), text(r["luf_mhz"]), text(r["distance_km"]),
            text(r["azimuth_deg"])) == (text(h["muf_mhz"]), text(h["luf_mhz"]),
            text(p["distance_km"]), text(p["azimuth_deg"])), (r, p)
PY
then
  pass "predict_json: 60 points, the same JSON numbers as hfpath predict's"
else
  fail "predict_json: the map's JSON numbers differ from hfpath predict's"
fi
compare_with_predict predict_station --no-station --power 1000 --mode cw
compare_with_predict predict_long --no-station --path long
if [ -f "$itu_data/COEFF06W.txt" ]; then
  compare_with_predict predict_itu --no-station --model itu --data "$itu_data"
  compare_with_predict predict_itu_station --no-station --model itu --data "$itu_data" \
    --power 1000 --mode cw
else
  echo "skipped: the itu model's figures against predict (no ITU-R files in HFPATH_DATA)"
fi

# The saved station stands in for --from and puts its station in effect;
# --no-station reads none.
mkdir -p "$XDG_CONFIG_HOME/hfpath"
printf 'from = FN20\npower = 5\nmode = ft8\n' > "$XDG_CONFIG_HOME/hfpath/station"
run saved map --flux 150 --date 2026-06-21 --utc 18 -o saved.svg
if [ $status -eq 0 ] && grep -q '>From FN20 (' saved.svg &&
   grep -q 'grid 1 degree;  station 5 W, dipole@10 / dipole@10, FT8 (13 dB-Hz), residential noise<' saved.svg; then
  pass "saved: the station file's place and station in the title and the line under it"
else
  fail "saved: status $status, no such title in the picture"
fi
run no_station map --flux 150 --date 2026-06-21 --utc 18 --no-station
expect no_station 2 "hfpath: --from is required
Try 'hfpath map --help'."
rm "$XDG_CONFIG_HOME/hfpath/station"

# The figures never depend on the number of threads.
run jobs1 "${MAP[@]}" --format json --jobs 1 --grid 0.5 --projection world -o jobs1.json
run jobs4 "${MAP[@]}" --format json --jobs 4 --grid 0.5 --projection world -o jobs4.json
if [ "$(wc -l < jobs1.json)" -eq $((720 * 360 + 2)) ] && cmp -s jobs1.json jobs4.json; then
  pass "jobs: 1 and 4 threads write the same records of a 0.5 degree grid"
else
  fail "jobs: 1 and 4 threads differ"
fi
rm -f jobs1.json jobs4.json

# A day of records comes out hour after hour, each hour's grid in the same
# order, and as JSON lines the same records as in the JSON array.
run day_json "${MAP[@]}" --utc all --grid 1 --projection world -o day.json
run day_lines "${MAP[@]}" --utc all --grid 1 --projection world -o day.jsonl
if /usr/bin/python3 - day.json day.jsonl <<'PY'
import json, sys
records = json.load(open(sys.argv[1]))
lines = [json.loads(l) for l in open(sys.argv[2])]
assert records == lines, "json and jsonl differ"
n = 360 * 180
assert len(records) == 24 * n, len(records)
for h in range(24):
    hour = records[h * n:(h + 1) * n]
    assert all(r["utc"] == h for r in hour), h
    assert [(r["lat"], r["lon"]) for r in hour] == \
           [(r["lat"], r["lon"]) for r in records[:n]], h
PY
then
  pass "day: 24 hours one after another, the same in JSON and JSON lines"
else
  fail "day: the records of --utc all are not hour after hour"
fi
rm -f day.json day.jsonl

finish
