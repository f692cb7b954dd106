#!/usr/bin/env python3
"""Measures how close hfpath's MUF comes to VOACAP's on the reference table.

Runs `hfpath predict --format csv --fixed all` once per receiver, month and
sunspot number of the table (day 15), for each of the two models (itu, with
the ITU-R coefficient files of --data or HFPATH_DATA, and classic), joins
every hour with the table's row for the same circuit, and writes a Markdown
summary of the differences.  With --check it compares the summary it would
write with a committed one instead, and exits 1 when they differ; without
the ITU-R files it says so and exits 77 (skipped).

Uses only Python's standard library.
"""

import argparse
import csv
import io
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reliability  # noqa: E402  (beside this script)

MONTHS = (1, 3, 6, 9, 12)
MONTH_NAMES = {1: "January", 3: "March", 6: "June", 9: "September", 12: "December"}
YEAR = 2025  # any year: only the month and the day enter the model
DAY = 15

# The circuits drawn in the picture: receiver, transmitter, description.
PLOT_CIRCUITS = (
    ("R1", "T01", "R1-T01, 222 km"),
    ("R1", "T09", "R1-T09, US East to London"),
    ("R2", "T05", "R2-T05, Europe to Tokyo"),
    ("R3", "T09", "R3-T09, Sydney to London"),
    ("R4", "T13", "R4-T13, Rio to Lagos"),
)
PLOT_MONTHS = (6, 12)
PLOT_SSN = 110

# 1000-km bands up to 10,000 km, then 10,000 km and beyond as one.
DISTANCE_BANDS = tuple(
    ("%s to %s km" % (format(lo, ","), format(lo + 1000, ",")),
     lambda km, lo=lo: lo <= km < lo + 1000.0)
    for lo in range(0, 10000, 1000)) + (
    ("10,000 km and beyond", lambda km: km >= 10000.0),)

# The models compared, the default first.
MODELS = ("itu", "classic")


def west_to_east(lon_west):
    """The East-positive text of a West-positive longitude text, exactly."""
    return lon_west[1:] if lon_west.startswith("-") else "-" + lon_west


def read_table(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def receivers(table):
    seen = {}
    for row in table:
        seen.setdefault(row["rx"], (row["rx_lat"], row["rx_lon_west"]))
    return seen


def run_predict(hfpath, model, data, lat, lon_west, month, ssn, env):
    place = "%s,%s" % (lat, west_to_east(lon_west))
    cmd = [hfpath, "predict", "--model", model, "--data", data,
           "--no-station", "--power", "1000", "--mode", "cw",
           "--antenna", "isotrope", "--far-antenna", "isotrope",
           "--format", "csv", "--fixed", "all",
           "--from", place, "--date", "%04d-%02d-%02d" % (YEAR, month, DAY),
           "--ssn", str(ssn)]
    done = subprocess.run(cmd, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, check=False)
    if done.returncode != 0:
        sys.exit("measure.py: %s failed (%d): %s" %
                 (" ".join(cmd), done.returncode, done.stderr.decode().strip()))
    return list(csv.DictReader(io.StringIO(done.stdout.decode())))


def join(hfpath, model, data, table):
    """Every table row with hfpath's MUF and LUF for the same circuit and hour."""
    by_key = {(r["rx"], r["tx"], int(r["month"]), int(r["ssn"]), int(r["utc"])): r
              for r in table}
    ssns = sorted({int(r["ssn"]) for r in table})
    env = dict(os.environ)
    joined = []
    with tempfile.TemporaryDirectory() as config:
        env["XDG_CONFIG_HOME"] = config  # no one's saved station enters
        for rx, (lat, lon_west) in receivers(table).items():
            for month in MONTHS:
                for ssn in ssns:
                    rows = run_predict(hfpath, model, data, lat, lon_west, month, ssn, env)
                    if len(rows) != 15 * 24:
                        sys.exit("measure.py: expected 360 rows, got %d" % len(rows))
                    for i, row in enumerate(rows):
                        tx = "T%02d" % (i // 24 + 1)
                        ref = by_key[(rx, tx, month, ssn, int(row["utc"]))]
                        if abs(float(row["to_lat"]) - float(ref["tx_lat"])) > 1e-3:
                            sys.exit("measure.py: path %d is not %s" % (i // 24 + 1, tx))
                        joined.append((ref, row))
    if len(joined) != len(table):
        sys.exit("measure.py: joined %d of %d rows" % (len(joined), len(table)))
    return joined


def quantile(values, q):
    """The q-quantile by linear interpolation between order statistics."""
    s = sorted(values)
    pos = q * (len(s) - 1)
    lo = int(pos)
    hi = min(lo + 1, len(s) - 1)
    return s[lo] + (s[hi] - s[lo]) * (pos - lo)


def muf_stats(pairs):
    diffs = [float(h["muf_mhz"]) - float(r["voacap_muf_mhz"]) for r, h in pairs]
    absd = [abs(d) for d in diffs]
    n = len(diffs)
    return (n, sum(absd) / n, sum(diffs) / n, quantile(absd, 0.5),
            quantile(absd, 0.9), 100.0 * sum(1 for d in absd if d <= 2.0) / n)


def voacap_open(ref):
    luf = ref["voacap_luf50_mhz"]
    return luf != "" and float(luf) < float(ref["voacap_muf_mhz"])


def hfpath_open(row):
    return float(row["luf_mhz"]) < float(row["muf_mhz"])


def station_open(row):
    return row["station_luf_mhz"] != ""


def muf_table(title, joined, groups):
    """One row per group and model: `groups` is (name, test on a table row)."""
    lines = ["### " + title, "",
             "| %s | model | hours | mean abs. diff. | mean (bias) | median abs. diff. "
             "| 90th percentile | within 2 MHz |" % title.split(" by ")[-1],
             "|---|---|---:|---:|---:|---:|---:|---:|"]
    for name, test in groups:
        for model in MODELS:
            pairs = [p for p in joined[model] if test(p[0])]
            n, mad, bias, med, p90, within = muf_stats(pairs)
            lines.append("| %s | %s | %d | %.2f MHz | %+.2f MHz | %.2f MHz | %.2f MHz "
                         "| %.1f %% |" % (name, model, n, mad, bias, med, p90, within))
    return lines + [""]


def summary(joined):
    """`joined`: per model, every table row with hfpath's row."""
    first = joined[MODELS[0]]
    rx_names = {}
    for ref, _ in first:
        rx_names.setdefault(ref["rx"], "%s (%s, %s)" % (
            ref["rx"], latitude_text(ref["rx_lat"]), longitude_text(ref["rx_lon_west"])))
    out = [
        "# hfpath against VOACAP",
        "",
        "Written by `docs/accuracy/measure.sh` from `voacap-muf.csv` and "
        "`hfpath predict --model M --format csv --fixed all --no-station "
        "--power 1000 --mode cw --antenna isotrope --far-antenna isotrope` "
        "(day 15 of each month) for the two models: "
        "`itu` (the ITU-R maps, the default where their files are found) and "
        "`classic`; do not edit by hand.",
        "",
        "## MUF",
        "",
        "Difference of hfpath's path MUF minus VOACAP's median circuit MUF, "
        "per hour (%d hours: 5 receivers, 15 far ends, 5 months, 4 sunspot "
        "numbers, 24 hours). The median and the 90th percentile interpolate "
        "between neighbouring hours." % len(first),
        "",
    ]
    out += muf_table("Overall", joined, [("all hours", lambda r: True)])
    out += muf_table("MUF by distance", joined, [
        (name, lambda r, test=test: test(float(r["distance_km"])))
        for name, test in DISTANCE_BANDS])
    out += muf_table("MUF by month", joined, [
        (MONTH_NAMES[m], lambda r, m=m: int(r["month"]) == m) for m in MONTHS])
    out += muf_table("MUF by sunspot number", joined, [
        ("SSN %d" % n, lambda r, n=n: int(r["ssn"]) == n)
        for n in sorted({int(r["ssn"]) for r, _ in first})])
    out += muf_table("MUF by receiver", joined, [
        (rx_names[rx], lambda r, rx=rx: r["rx"] == rx) for rx in sorted(rx_names)])

    # The LUF is the classic absorption LUF in both models; whether an hour
    # is open depends on the model's MUF.
    classic = joined["classic"]
    empty = sum(1 for r, _ in classic if r["voacap_luf50_mhz"] == "")
    at_two = sum(1 for r, _ in classic if r["voacap_luf50_mhz"] == "2")
    both = [(r, h) for r, h in classic if r["voacap_luf50_mhz"] not in ("", "2")]
    luf_diff = [float(h["luf_mhz"]) - float(r["voacap_luf50_mhz"]) for r, h in both]
    agree = {m: sum(1 for r, h in joined[m] if voacap_open(r) == hfpath_open(h))
             for m in MODELS}
    out += [
        "## LUF, as a trend",
        "",
        "The two LUFs measure different things. VOACAP's LUF50 is the lowest "
        "whole MHz at which a 1 kW CW station with isotropic antennas reaches "
        "the far end on at least half the days; hfpath's LUF is an absorption "
        "index of the path that knows no power, antenna or mode, the same in "
        "both models. Compare them as trends, not figure for figure.",
        "",
        "| figure | value |",
        "|---|---:|",
    ] + [
        "| hours where hfpath's open (LUF < MUF) agrees with VOACAP's "
        "(LUF50 below its MUF; an empty LUF50 counts as closed), %s | %.1f %% |"
        % (m, 100.0 * agree[m] / len(joined[m])) for m in MODELS
    ] + [
        "| hours with an empty LUF50 | %d |" % empty,
        "| mean of hfpath's LUF minus LUF50, where LUF50 is given and above 2 MHz "
        "| %+.2f MHz (%d hours) |" % (sum(luf_diff) / len(luf_diff), len(luf_diff)),
        "| hours left out because LUF50 = 2 (\"2 MHz or lower\") | %d |" % at_two,
        "",
    ]
    out += station_section(joined, agree)
    return "\n".join(out)


def station_section(joined, plain_agree):
    """The station LUF for VOACAP's station against VOACAP's LUF50."""
    rows = {}
    for m in MODELS:
        agree = sum(1 for r, h in joined[m] if voacap_open(r) == station_open(h))
        both = [(r, h) for r, h in joined[m] if voacap_open(r) and station_open(h)]
        # LUF50 is a whole MHz and 2 means "2 or lower": a station LUF below
        # 2 counts as 2.
        diffs = [max(float(h["station_luf_mhz"]), 2.0) - float(r["voacap_luf50_mhz"])
                 for r, h in both]
        n = len(diffs)
        rows[m] = ["%d" % n,
                   "%.2f MHz" % (sum(abs(d) for d in diffs) / n),
                   "%+.2f MHz" % (sum(diffs) / n),
                   "%.1f %%" % (100.0 * sum(1 for d in diffs if abs(d) <= 2.0) / n),
                   "%.1f %%" % (100.0 * agree / len(joined[m])),
                   "%.1f %%" % (100.0 * plain_agree[m] / len(joined[m]))]
    names = ["hours that both call open",
             "mean abs. difference, station LUF minus LUF50, in those hours",
             "mean (bias) in those hours",
             "within 2 MHz in those hours",
             "hours where open or closed agrees with VOACAP: station LUF",
             "the same for the plain LUF (above)"]
    return [
        "## Station LUF",
        "",
        "The station LUF of `hfpath predict` for VOACAP's station (`--power 1000 "
        "--mode cw`, isotropes at both ends: SNR 24 dB-Hz) against LUF50. An hour "
        "is open for VOACAP when its LUF50 lies below its MUF, for hfpath when "
        "the station LUF lies below hfpath's MUF. LUF50 is a whole MHz and 2 "
        "means \"2 MHz or lower\", so a station LUF below 2 MHz counts as 2. "
        "The law that turns hfpath's absorption sum into decibels (K = 1374 "
        "S^0.73 + 197 n) was fitted on this table with the classic model, so "
        "these figures show how well the fit holds, not an independent test.",
        "",
        "| figure | " + " | ".join(MODELS) + " |",
        "|---|" + "---:|" * len(MODELS),
    ] + ["| %s | %s |" % (name, " | ".join(rows[m][i] for m in MODELS))
         for i, name in enumerate(names)] + [""]


def latitude_text(lat):
    v = float(lat)
    return "%g %s" % (abs(v), "S" if v < 0 else "N")


def longitude_text(lon_west):
    v = float(lon_west)
    return "%g %s" % (abs(v), "E" if v < 0 else "W")


def write_plot_data(joined, folder):
    """One data file per panel of the picture: hour, the itu model's MUF,
    VOACAP's MUF, the classic model's MUF."""
    def panel(model, rx, tx, month):
        return {int(r["utc"]): (h["muf_mhz"], r["voacap_muf_mhz"])
                for r, h in joined[model]
                if r["rx"] == rx and r["tx"] == tx and
                int(r["month"]) == month and int(r["ssn"]) == PLOT_SSN}
    for rx, tx, _ in PLOT_CIRCUITS:
        for month in PLOT_MONTHS:
            itu = panel("itu", rx, tx, month)
            classic = panel("classic", rx, tx, month)
            with open(os.path.join(folder, "%s-%s-%02d.dat" % (rx, tx, month)), "w") as f:
                for utc in sorted(itu):
                    f.write("%d %s %s %s\n" % (utc, itu[utc][0], itu[utc][1], classic[utc][0]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--hfpath", required=True, help="the hfpath executable")
    parser.add_argument("--table", required=True, help="voacap-muf.csv")
    parser.add_argument("--summary", help="write the summary to this file")
    parser.add_argument("--check", help="compare the summary with this file")
    parser.add_argument("--plot-data", help="write the picture's data files here")
    parser.add_argument("--rel-table",
                        default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                             "voacap-rel.csv.gz"),
                        help="voacap-rel.csv.gz (default: the one beside this script)")
    parser.add_argument("--calibrate",
                        help="hfpath_calibrate_reliability, for the held-out receivers")
    parser.add_argument("--data", default=os.environ.get("HFPATH_DATA", ""),
                        help="the ITU-R coefficient files (default: $HFPATH_DATA)")
    args = parser.parse_args()

    if not os.path.isfile(os.path.join(args.data, "COEFF01W.txt")):
        sys.stderr.write("measure.py: no ITU-R coefficient files in '%s' (--data or "
                         "HFPATH_DATA): skipped\n" % args.data)
        return 77
    table = read_table(args.table)
    joined = {model: join(args.hfpath, model, args.data, table) for model in MODELS}
    text = summary(joined)
    rel_table = reliability.read_table(args.rel_table)
    rel = {model: reliability.measure(args.hfpath, model, args.data, rel_table)
           for model in MODELS}
    held = (reliability.held_out(args.calibrate, args.data, args.rel_table)
            if args.calibrate else None)
    text += "\n" + "\n".join(reliability.section(rel, MODELS, held))
    if args.plot_data:
        write_plot_data(joined, args.plot_data)
        reliability.write_plot_data(rel, MODELS, rel_table, args.plot_data)
    if args.summary:
        with open(args.summary, "w") as f:
            f.write(text)
    if args.check:
        with open(args.check) as f:
            committed = f.read()
        if committed != text:
            sys.stderr.write(
                "measure.py: %s is out of date; run docs/accuracy/measure.sh\n" % args.check)
            for old, new in zip(committed.splitlines(), text.splitlines()):
                if old != new:
                    sys.stderr.write("- %s\n+ %s\n" % (old, new))
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
