"""The reliability part of the accuracy page: hfpath's band reliability
against VOACAP's on voacap-rel.csv.gz (three receivers x the 15 fixed points
x January and June x sunspot numbers 60 and 160 x seven stations x 24 hours).

For every receiver, month, sunspot number and station of the table, one run
of `hfpath predict --fixed all --format jsonl --no-station --power P --snr S
--antenna isotrope --far-antenna isotrope --noise residential` (day 15) per
model; each band-hour of the bands 40 m to 10 m is compared with VOACAP's
reliability read between the table's whole MHz.  measure.py calls it.

Uses only Python's standard library.
"""

import csv
import gzip
import io
import json
import os
import subprocess
import sys
import tempfile

BANDS = (("40m", 7.1), ("30m", 10.12), ("20m", 14.1), ("17m", 18.1),
         ("15m", 21.2), ("12m", 24.93), ("10m", 28.5))
SYSTEMS = ("S1", "S2", "S3", "S4", "S5", "S6", "S7")
YEAR = 2025
DAY = 15

# The circuits of the picture: receiver, far end, month, sunspot number,
# station, UTC hour, title.
PLOT_CIRCUITS = (
    ("R1", "T09", 6, 160, "S1", 18, "US East to London, June, SSN 160, 18 UTC, 1 kW CW"),
    ("R2", "T05", 1, 160, "S1", 8, "Europe to Tokyo, January, SSN 160, 08 UTC, 1 kW CW"),
    ("R3", "T09", 6, 60, "S5", 8, "Sydney to London, June, SSN 60, 08 UTC, 1 kW SSB"),
    ("R1", "T01", 1, 60, "S2", 0, "R1-T01 (222 km), January, SSN 60, 00 UTC, 100 W CW"),
)


def west_to_east(lon_west):
    return lon_west[1:] if lon_west.startswith("-") else "-" + lon_west


def read_table(path):
    with gzip.open(path, "rt", newline="") as f:
        return list(csv.DictReader(f))


def voacap_at(row, mhz):
    """VOACAP's reliability at `mhz`, read between its whole MHz."""
    lo = int(mhz)
    a = float(row["rel_%02d" % lo])
    b = float(row["rel_%02d" % (lo + 1)])
    return a + (b - a) * (mhz - lo)


def run_predict(hfpath, model, data, row, env):
    place = "%s,%s" % (row["rx_lat"], west_to_east(row["rx_lon_west"]))
    power_w = "%g" % (1000.0 * float(row["power_kw"]))
    cmd = [hfpath, "predict", "--model", model, "--data", data, "--no-station",
           "--power", power_w, "--snr", row["snr_dbhz"],
           "--antenna", "isotrope", "--far-antenna", "isotrope", "--noise", "residential",
           "--format", "jsonl", "--fixed", "all", "--from", place,
           "--date", "%04d-%02d-%02d" % (YEAR, int(row["month"]), DAY), "--ssn", row["ssn"]]
    done = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          check=False)
    if done.returncode != 0:
        sys.exit("reliability.py: %s failed (%d): %s" %
                 (" ".join(cmd), done.returncode, done.stderr.decode().strip()))
    return [json.loads(line) for line in done.stdout.decode().splitlines()]


def measure(hfpath, model, data, table):
    """(system, rx, tx, month, ssn, utc, {band: rel}, row) for every table row."""
    groups = {}
    for row in table:
        key = (row["rx"], row["month"], row["ssn"], row["system"])
        groups.setdefault(key, []).append(row)
    out = []
    env = dict(os.environ)
    with tempfile.TemporaryDirectory() as config:
        env["XDG_CONFIG_HOME"] = config
        for key, rows in sorted(groups.items()):
            paths = run_predict(hfpath, model, data, rows[0], env)
            if len(paths) != 15:
                sys.exit("reliability.py: expected 15 paths, got %d" % len(paths))
            for row in rows:
                path = paths[int(row["tx"][1:]) - 1]
                hour = path["hours"][int(row["utc"])]
                rel = {f["band"]: f["rel"] for f in hour["band_figures"]}
                out.append((row["system"], row, rel))
    return out


def scores(results, keep):
    agree = n = 0
    diff = 0.0
    for system, row, rel in results:
        if not keep(system, row):
            continue
        for band, mhz in BANDS:
            ours = rel[band]
            theirs = voacap_at(row, mhz)
            agree += (ours >= 0.5) == (theirs >= 0.5)
            diff += abs(ours - theirs)
            n += 1
    return agree, n, diff


def held_out(calibrate, data, table_path):
    """Each receiver against a spread fitted on the other two: for R1, R2
    and R3, hfpath_calibrate_reliability --muf itu --fit --fit-on (the
    others), and its figures on the rows not fitted on.  A list of
    (receiver, agreement share, mean absolute difference, band-hours)."""
    with open(table_path, "rb") as f:
        table = gzip.decompress(f.read())
    out = []
    receivers = ("R1", "R2", "R3")
    for rx in receivers:
        others = ",".join(r for r in receivers if r != rx)
        done = subprocess.run([calibrate, "--muf", "itu", "--data", data, "--fit",
                               "--fit-on", others], input=table,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
        if done.returncode != 0:
            sys.exit("reliability.py: %s failed: %s" % (calibrate, done.stderr.decode()))
        for line in done.stdout.decode().splitlines():
            if line.startswith("not fitted on: agreement "):
                # "not fitted on: agreement 91.1 %, MAD 0.079 (70560 band-hours)"
                words = line.replace(",", " ").replace("(", " ").split()
                out.append((rx, float(words[4]) / 100.0, float(words[7]), int(words[8])))
                break
        else:
            sys.exit("reliability.py: no held-out figures from %s" % calibrate)
    return out


def section(results_by_model, models, held=None):
    """The Markdown lines of the reliability section; `held`: held_out's
    figures, when measured."""
    out = [
        "## Reliability",
        "",
        "The reliability of each amateur band 40 m to 10 m in every hour (the share of the "
        "month's days on which the SNR at the far end reaches the station's required SNR) "
        "against VOACAP's on `voacap-rel.csv.gz` (receivers R1, R2, R3 x the 15 fixed "
        "points x January and June x sunspot numbers 60 and 160 x seven stations x 24 "
        "hours; isotropes at both ends, residential noise), VOACAP's read between its "
        "whole MHz at each band's frequency. A band is open at 0.5 or more. The spread "
        "of the reliability (four widths) was fitted on this table with the itu model, "
        "so the itu figures show how well the fit holds. No receiver outside the table "
        "was available; instead each receiver is checked against a spread fitted on the "
        "other two (below)." if held else
        "of the reliability (four widths) was fitted on this table with the itu model, "
        "so the itu figures show how well the fit holds; receivers outside the table "
        "were not available to check it.",
        "",
        "| station | " + " | ".join("%s open/closed agree | %s mean abs. difference" % (m, m)
                                   for m in models) + " |",
        "|---|" + "---:|---:|" * len(models),
    ]
    names = {"S1": "S1 1 kW, 24 dB-Hz", "S2": "S2 100 W, 24 dB-Hz", "S3": "S3 10 W, 24 dB-Hz",
             "S4": "S4 10 kW, 24 dB-Hz", "S5": "S5 1 kW, 44 dB-Hz", "S6": "S6 1 kW, 13 dB-Hz",
             "S7": "S7 1 kW, 34 dB-Hz"}
    rows = [(names[s], lambda system, row, s=s: system == s) for s in SYSTEMS]
    rows.append(("all seven", lambda system, row: True))
    for title, keep in rows:
        cells = []
        for m in models:
            agree, n, diff = scores(results_by_model[m], keep)
            cells += ["%.1f %%" % (100.0 * agree / n), "%.3f" % (diff / n)]
        out.append("| %s | %s |" % (title, " | ".join(cells)))
    out += [
        "",
        "By receiver (all seven stations):",
        "",
        "| receiver | " + " | ".join("%s agree | %s MAD" % (m, m) for m in models) + " |",
        "|---|" + "---:|---:|" * len(models),
    ]
    for rx in ("R1", "R2", "R3"):
        cells = []
        for m in models:
            agree, n, diff = scores(results_by_model[m], lambda s, row, rx=rx: row["rx"] == rx)
            cells += ["%.1f %%" % (100.0 * agree / n), "%.3f" % (diff / n)]
        out.append("| %s | %s |" % (rx, " | ".join(cells)))
    if held:
        out += [
            "",
            "Each receiver against the spread fitted on the other two "
            "(`hfpath_calibrate_reliability --muf itu --fit --fit-on`, the itu model, all "
            "seven stations; the fit starts from the published spread):",
            "",
            "| receiver held out | agree | MAD | band-hours |",
            "|---|---:|---:|---:|",
        ]
        for rx, agree, mad, n in held:
            out.append("| %s | %.1f %% | %.3f | %d |" % (rx, 100.0 * agree, mad, n))
    out += [
        "",
        "`rel-vs-voacap.svg`: reliability against frequency for four circuits, VOACAP's "
        "at every whole MHz beside hfpath's at the amateur bands, both models.",
        "",
    ]
    return out


def write_plot_data(results_by_model, models, table, folder):
    by_key = {(r["rx"], r["tx"], int(r["month"]), int(r["ssn"]), r["system"], int(r["utc"])): r
              for r in table}
    for i, (rx, tx, month, ssn, system, utc, title) in enumerate(PLOT_CIRCUITS, 1):
        row = by_key[(rx, tx, month, ssn, system, utc)]
        with open(os.path.join(folder, "rel%d-voacap.dat" % i), "w") as f:
            f.write("# %s\n" % title)
            for mhz in range(2, 31):
                f.write("%d %s\n" % (mhz, row["rel_%02d" % mhz]))
        for m in models:
            for system_, r, rel in results_by_model[m]:
                if r is row:
                    break
            with open(os.path.join(folder, "rel%d-%s.dat" % (i, m)), "w") as f:
                for band, mhz in (("160m", 1.85), ("80m", 3.6), ("60m", 5.36)) + BANDS:
                    f.write("%g %g\n" % (mhz, rel[band]))
        with open(os.path.join(folder, "rel%d-title.txt" % i), "w") as f:
            f.write(title)
