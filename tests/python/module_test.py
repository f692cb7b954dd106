"""import hfpath against the command line: the module's dict of a path is
json.loads of what hfpath predict --format json writes for the same
arguments, for a table of paths; its errors are the command line's; the
area call lets other threads run while it computes.

Usage: PYTHONPATH=<where the module is> module_test.py HFPATH
"""

import datetime
import json
import os
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import hfpath

HFPATH = None
# The ITU-R files, where make test puts them (HFPATH_DATA); the module and
# the command line look for them alike, and both find only these.
DATA = os.environ.get("HFPATH_DATA")
DATA = DATA if DATA and os.path.isdir(DATA) else None
NOWHERE = tempfile.mkdtemp()
os.environ["XDG_DATA_HOME"] = NOWHERE
os.environ["XDG_DATA_DIRS"] = NOWHERE


def command_line(args):
    """hfpath predict --format json ARGS, no saved station of whoever runs it."""
    env = {"PATH": "/usr/bin:/bin", "XDG_CONFIG_HOME": NOWHERE,
           "XDG_DATA_HOME": NOWHERE, "XDG_DATA_DIRS": NOWHERE}
    if DATA:
        env["HFPATH_DATA"] = DATA
    run = subprocess.run([HFPATH, "predict", "--format", "json", *args],
                         capture_output=True, timeout=60, env=env)
    return run.returncode, run.stdout.decode(), run.stderr.decode()


def same_fields(test, module, cli, where):
    """Every field of the module's dict equals the command line's."""
    if isinstance(module, dict):
        test.assertIsInstance(cli, dict, where)
        for key, value in module.items():
            test.assertIn(key, cli, where)
            same_fields(test, value, cli[key], where + "." + key)
    elif isinstance(module, list):
        test.assertEqual(len(module), len(cli), where)
        for i, (m, c) in enumerate(zip(module, cli)):
            same_fields(test, m, c, "%s[%d]" % (where, i))
    else:
        test.assertEqual(module, cli, where)
        test.assertEqual(type(module), type(cli), where)


class Predict(unittest.TestCase):
    def test_paths_are_the_command_lines(self):
        # (module arguments, the same as options)
        paths = [
            # The default station, as the command line assumes it.
            (dict(frm="FN20", to="JO01", date="2026-06-21", ssn=100),
             ["--from", "FN20", "--to", "JO01", "--date", "2026-06-21", "--ssn", "100"]),
            # No station: the plain LUF.
            (dict(frm=(40.5, -75.25), to=(35.75, 139.5), date=datetime.date(2026, 12, 1),
                  flux=150, path="long", station=False),
             ["--from", "40.5,-75.25", "--to", "35.75,139.5", "--date", "2026-12-01",
              "--flux", "150", "--path", "long", "--no-station"]),
            (dict(frm="fn31pr", to="PF95", date="2026-03-15", ssn=80,
                  station={"power_w": 1000, "mode": "cw", "gain_dbi": 6}),
             ["--from", "fn31pr", "--to", "PF95", "--date", "2026-03-15", "--ssn", "80",
              "--power", "1000", "--mode", "cw", "--gain", "6"]),
            (dict(frm="JO01", to=(-33.875, 151.25), date="2026-09-30", ssn=20,
                  station={"snr_dbhz": 13, "far_gain_dbi": -3.5, "noise": "quiet"}),
             ["--from", "JO01", "--to", "-33.875,151.25", "--date", "2026-09-30",
              "--ssn", "20", "--snr", "13", "--far-gain", "-3.5", "--noise", "quiet"]),
            (dict(frm=(78.25, 15.5), to="KP20", date="2026-06-21", ssn=150,
                  station={"antenna": "yagi@15", "far_antenna": "vertical",
                           "mode": "ft8", "power_w": 5}),
             ["--from", "78.25,15.5", "--to", "KP20", "--date", "2026-06-21",
              "--ssn", "150", "--antenna", "yagi@15", "--far-antenna", "vertical",
              "--mode", "ft8", "--power", "5"]),
        ]
        # Each with the default model, and with the classic one.
        paths += [(dict(kwargs, model="classic"), options + ["--model", "classic"])
                  for kwargs, options in paths[:2]]
        for kwargs, options in paths:
            with self.subTest(options=" ".join(options)):
                status, out, err = command_line(options)
                self.assertEqual(status, 0, err)
                cli = json.loads(out)[0]
                module = hfpath.predict(**kwargs)
                same_fields(self, module, cli, "path")
                # What the module leaves out of the command line's record.
                missing = {key for key in cli if key not in module}
                self.assertEqual(missing, set())

    def test_errors_are_the_command_lines(self):
        cases = [
            (dict(frm="FN20", to="XX99", date="2026-06-21", ssn=100),
             ["--from", "FN20", "--to", "XX99", "--date", "2026-06-21", "--ssn", "100"]),
            (dict(frm="FN20", to="JO01", date="2026-06-21", ssn=0),
             ["--from", "FN20", "--to", "JO01", "--date", "2026-06-21", "--ssn", "0"]),
            (dict(frm="FN20", to="JO01", date="2026-06-21", flux=64.5),
             ["--from", "FN20", "--to", "JO01", "--date", "2026-06-21", "--flux", "64.5"]),
            (dict(frm="FN20", to="JO01", date="2026-06-21", ssn=100, flux=150),
             ["--from", "FN20", "--to", "JO01", "--date", "2026-06-21", "--ssn", "100",
              "--flux", "150"]),
            (dict(frm="FN20", to="JO01", date="2026-06-21", ssn=100,
                  station={"mode": "am"}),
             ["--from", "FN20", "--to", "JO01", "--date", "2026-06-21", "--ssn", "100",
              "--mode", "am"]),
            (dict(frm="FN20", to="JO01", date="2026-06-21", ssn=100,
                  station={"antenna": "dipole@1"}),
             ["--from", "FN20", "--to", "JO01", "--date", "2026-06-21", "--ssn", "100",
              "--antenna", "dipole@1"]),
            (dict(frm="FN20", to="JO01", date="2026-06-21", ssn=100,
                  station={"gain_dbi": 3, "antenna": "vertical"}),
             ["--from", "FN20", "--to", "JO01", "--date", "2026-06-21", "--ssn", "100",
              "--gain", "3", "--antenna", "vertical"]),
            (dict(frm="FN20", to="JO01", date="2026-06-21", ssn=100,
                  station={"power_w": 0}),
             ["--from", "FN20", "--to", "JO01", "--date", "2026-06-21", "--ssn", "100",
              "--power", "0"]),
        ]
        for kwargs, options in cases:
            with self.subTest(options=" ".join(options)):
                status, _, err = command_line(options)
                self.assertEqual(status, 2)
                message = err.splitlines()[0].removeprefix("hfpath: ")
                with self.assertRaises(ValueError) as caught:
                    hfpath.predict(**kwargs)
                self.assertEqual(str(caught.exception), message)
        with tempfile.TemporaryDirectory() as empty:
            status, _, err = command_line(["--from", "FN20", "--to", "JO01", "--ssn", "100",
                                           "--model", "itu", "--data", empty + "/none"])
            self.assertEqual(status, 1)
            with self.assertRaises(ValueError) as caught:
                hfpath.predict("FN20", "JO01", "2026-06-21", ssn=100, model="itu",
                               data=empty + "/none")
            self.assertEqual(str(caught.exception),
                             err.splitlines()[0].removeprefix("hfpath: "))
        self.assertEqual(hfpath.predict("FN20", "JO01", "2026-06-21", ssn=100)["model"],
                         "itu" if DATA else "classic")
        with self.assertRaises(ValueError):
            hfpath.predict("FN20", (95, 0), "2026-06-21", ssn=100)
        with self.assertRaises(ValueError):
            hfpath.predict("FN20", "JO01", "2026-02-30", ssn=100)


class PredictArea(unittest.TestCase):
    def test_the_area_is_predict_at_each_far_end(self):
        far_ends = ["JO01", (35.75, 139.5), "PF95"]
        area = hfpath.predict_area("FN20", "2026-06-21", ssn=100, to=far_ends, utc=14)
        self.assertEqual([h["utc"] for h in area["hours"]], [14])
        for i, to in enumerate(far_ends):
            path = hfpath.predict("FN20", to, "2026-06-21", ssn=100)
            self.assertEqual(area["distance_km"][i], path["distance_km"])
            self.assertEqual(area["hours"][0]["hops"][i], path["hours"][14]["hops"])
            self.assertEqual(area["hours"][0]["muf_mhz"][i], path["hours"][14]["muf_mhz"])
            self.assertEqual(area["hours"][0]["luf_mhz"][i], path["hours"][14]["luf_mhz"])
        grid = hfpath.predict_area("FN20", "2026-06-21", ssn=100, utc=0)
        self.assertEqual(len(grid["lat"]), 180 * 360)
        self.assertEqual((grid["lat"][0], grid["lon"][0]), (-89.5, -179.5))
        with self.assertRaises(ValueError):
            hfpath.predict_area("FN20", "2026-06-21", ssn=100, grid=2)

    def test_other_threads_run_during_an_area_call(self):
        # While one thread is inside the call, this one goes on counting.
        # Were the interpreter's lock held, it could count only before the
        # call began and after it ended: the call takes its lock once.
        inside = []
        def area():
            inside.append(time.monotonic())
            hfpath.predict_area("FN20", "2026-06-21", ssn=100, utc=None)
            inside.append(time.monotonic())
        stamps = []
        worker = threading.Thread(target=area)
        worker.start()
        while worker.is_alive():
            stamps.append(time.monotonic())
        worker.join()
        start, end = inside
        during = sum(1 for t in stamps if start < t < end)
        self.assertGreater(during, 1000)


if __name__ == "__main__":
    HFPATH = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
