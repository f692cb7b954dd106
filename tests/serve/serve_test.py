"""hfpath serve, started and stopped by the test on 127.0.0.1 only.

The answers of /v1/predict against hfpath predict's JSON for the same
options, byte for byte; each error status; 64 clients at once; a second map
refused while a slowly read one runs, /v1/health still answering; malformed
HTTP on a server of one worker, which must still answer after; SIGTERM
under load ending with status 0.  Nothing here asserts a time: every wait
has a generous bound and only guards against a hang.

Usage: serve_test.py HFPATH
"""

import http.client
import json
import os
import re
import select
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

HFPATH = None
BOUND = 60  # seconds: a hang guard, never a measure


class Server:
    """hfpath serve on a free port of 127.0.0.1, with the data of DATA."""

    def __init__(self, *options):
        env = {"PATH": "/usr/bin:/bin", "XDG_DATA_HOME": "/nonexistent",
               "XDG_DATA_DIRS": "/nonexistent"}
        if DATA:
            env["HFPATH_DATA"] = DATA
        self.proc = subprocess.Popen(
            [HFPATH, "serve", "--listen", "127.0.0.1:0", *options],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, env=env)
        ready, _, _ = select.select([self.proc.stderr], [], [], BOUND)
        if not ready:
            self.proc.kill()
            raise AssertionError("the server said nothing")
        self.line = self.proc.stderr.readline().decode()
        prefix = "hfpath serve: listening on http://127.0.0.1:"
        if not self.line.startswith(prefix):
            self.proc.kill()
            raise AssertionError("first line: %r" % self.line)
        self.port = int(self.line[len(prefix):].rstrip("/\n"))

    def get(self, target, method="GET"):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=BOUND)
        try:
            conn.request(method, target)
            res = conn.getresponse()
            return res.status, res.read(), res
        finally:
            conn.close()

    def stop(self):
        """SIGTERM; returns the exit status and what followed the first line."""
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
        try:
            self.proc.wait(BOUND)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise AssertionError("the server did not end on SIGTERM")
        rest = self.proc.stderr.read().decode()
        self.proc.stdout.close()
        self.proc.stderr.close()
        return self.proc.returncode, rest


# Where the ITU-R files are, for the service and the command line alike
# (make test sets HFPATH_DATA); none: both use the classic model.
DATA = os.environ.get("HFPATH_DATA")
DATA = DATA if DATA and os.path.isdir(DATA) else None


def predict_json(query):
    """hfpath predict --format json for the options of `query`, with no
    saved station of whoever runs the test."""
    args = [HFPATH, "predict", "--format", "json"]
    for name, value in query:
        args.append("--%s=%s" % (name, value))
    with tempfile.TemporaryDirectory() as config:
        env = {"PATH": "/usr/bin:/bin", "XDG_CONFIG_HOME": config,
               "XDG_DATA_HOME": config, "XDG_DATA_DIRS": config}
        if DATA:
            env["HFPATH_DATA"] = DATA
        run = subprocess.run(args, capture_output=True, timeout=BOUND, env=env)
    return run.returncode, run.stdout


PATH_QUERIES = [
    [("from", "FN20"), ("to", "JO01"), ("ssn", "100"), ("date", "2026-06-21")],
    [("from", "Home=40.7,-74"), ("to", "Tokyo=35.7N,139.7E"), ("flux", "150"),
     ("date", "2026-12-01"), ("path", "long")],
    [("from", "FN31pr"), ("fixed", "9"), ("ssn", "80"), ("date", "2026-03-15"),
     ("power", "1000"), ("mode", "cw"), ("gain", "6")],
    [("from", "JO01"), ("to", "PF95"), ("ssn", "20"), ("date", "2026-09-30"),
     ("path", "both"), ("snr", "13")],
    [("from", "JO01"), ("to", "FN20"), ("ssn", "60"), ("date", "2026-09-30"),
     ("antenna", "yagi@15"), ("far-antenna", "vertical"), ("noise", "rural")],
]


class Service(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server("--max-maps", "1")

    @classmethod
    def tearDownClass(cls):
        status, rest = cls.server.stop()
        assert status == 0, status
        assert rest == "", "more than the one line on stderr: %r" % rest

    def test_predict_is_the_command_lines_json_byte_for_byte(self):
        # A value's '=' escaped or left as typed (from=Home=40.7,-74).
        for query in PATH_QUERIES:
            code, expected = predict_json(query)
            self.assertEqual(code, 0)
            for safe in ("", "=,"):
                with self.subTest(query=query, safe=safe):
                    status, body, res = self.server.get(
                        "/v1/predict?" + urllib.parse.urlencode(query, safe=safe))
                    self.assertEqual(status, 200, body)
                    self.assertEqual(res.getheader("Content-Type"), "application/json")
                    self.assertEqual(body, expected)

    def test_no_station_is_a_flag(self):
        query = "/v1/predict?from=FN20&to=JO01&ssn=100&date=2026-06-21"
        _, expected = predict_json([("from", "FN20"), ("to", "JO01"), ("ssn", "100"),
                                    ("date", "2026-06-21")])
        for flag in ("&no-station", "&no-station=true", "&no-station=1"):
            status, body, _ = self.server.get(query + flag)
            self.assertEqual(status, 200, body)
            self.assertIsNone(json.loads(body)[0]["station"], flag)
        self.assertEqual(self.server.get(query + "&no-station=false")[1], expected)

    def test_bands_are_predicts_band_figures(self):
        query = [("from", "FN31pr"), ("to", "JO01"), ("ssn", "110"),
                 ("date", "2026-03-15"), ("antenna", "yagi@15"), ("power", "1000")]
        status, body, _ = self.server.get("/v1/bands?" + urllib.parse.urlencode(query))
        self.assertEqual(status, 200, body)
        bands = json.loads(body)
        path = json.loads(predict_json(query)[1])[0]
        for key in ("model", "station", "from", "to", "date", "ssn"):
            self.assertEqual(bands[key], path[key], key)
        self.assertEqual(bands["station"]["antenna"], "yagi@15")
        names = [f["band"] for f in path["hours"][0]["band_figures"]]
        self.assertEqual(list(bands["hourly"]), names)
        for name in names:
            self.assertEqual(
                bands["hourly"][name],
                [{"utc": h["utc"], "rel": f["rel"], "snr_dbhz": f["snr_dbhz"],
                  "open": f["open"]}
                 for h in path["hours"] for f in h["band_figures"] if f["band"] == name])
        now = bands["current_utc"]
        self.assertIn(now, range(24))
        self.assertEqual(
            bands["current"],
            [{"band": f["band"], "mhz": f["mhz"], "rel": f["rel"],
              "snr_dbhz": f["snr_dbhz"], "open": f["open"]}
             for f in path["hours"][now]["band_figures"]])
        status, body, _ = self.server.get("/v1/bands?from=FN20&to=JO01&ssn=100&path=both")
        self.assertEqual(status, 400)
        self.assertIn("path 'both'", json.loads(body)["error"])

    def test_each_error_status_names_what_is_wrong(self):
        ok = "from=FN20&to=JO01&ssn=100"
        cases = [
            ("/v1/predict?from=FN20&to=JO01&ssn=0", 400,
             "--ssn '0': not a sunspot number above 0"),
            ("/v1/predict?from=FN20&to=XX99&ssn=100", 400,
             "--to 'XX99': not a locator or latitude,longitude"),
            ("/v1/predict?from=FN20&to=JO01", 400, "--ssn-table is required"),
            ("/v1/predict?" + ok + "&to-file=/etc/passwd", 400,
             "unknown parameter 'to-file'"),
            ("/v1/predict?" + ok + "&station=/etc/passwd", 400,
             "unknown parameter 'station'"),
            ("/v1/predict?" + ok + "&ssn-table=/etc/passwd", 400,
             "unknown parameter 'ssn-table'"),
            ("/v1/predict?" + ok + "&no-station=maybe", 400,
             "parameter 'no-station' 'maybe': not true or false"),
            ("/v1/predict?" + ok + "&ssn=90", 400,
             "parameter 'ssn' given more than once"),
            ("/v1/predict?from=FN20&fixed=all&ssn=100", 400, "fixed 'all'"),
            ("/v1/predict?" + ok + "&fixed=9", 400, "to and fixed: one far end"),
            ("/v1/bands?" + ok + "&fixed=9", 400, "to and fixed: one far end"),
            ("/v1/map?from=FN20&ssn=100&utc=all", 400, "utc 'all'"),
            ("/v1/map?from=FN20&ssn=100&format=term", 400,
             "format 'term': not json or svg"),
            ("/v1/map?from=FN20&ssn=100&grid=0.1", 400, "--grid '0.1'"),
            ("/v1/map?from=FN20&ssn=100&output=x.svg", 400,
             "unknown parameter 'output'"),
            ("/v1/nowhere", 404, "no such endpoint '/v1/nowhere'"),
            ("/", 404, "no such endpoint '/'"),
            ("/v1/predict?" + ok + "&from=" + "x" * 5000, 414, "query longer"),
        ]
        for target, want_status, want_text in cases:
            with self.subTest(target=target[:80]):
                status, body, _ = self.server.get(target)
                self.assertEqual(status, want_status, body)
                self.assertIn(want_text, json.loads(body)["error"])
        for method in ("POST", "PUT", "DELETE"):
            status, body, res = self.server.get("/v1/predict?" + ok, method)
            self.assertEqual(status, 405, method)
            self.assertEqual(res.getheader("Allow"), "GET, HEAD")
            self.assertIn("not allowed", json.loads(body)["error"])

    def test_health_and_map(self):
        status, body, _ = self.server.get("/v1/health")
        self.assertEqual(status, 200)
        health = json.loads(body)
        self.assertEqual(health["model"], "itu" if DATA else "classic")
        self.assertEqual(health["data"], {"folder": DATA} if DATA else None)
        run = subprocess.run([HFPATH, "--version"], capture_output=True, timeout=BOUND)
        self.assertEqual("hfpath " + health["version"] + "\n", run.stdout.decode())
        status, body, res = self.server.get(
            "/v1/map?from=FN20&ssn=100&date=2026-06-21&utc=14&format=svg")
        self.assertEqual(status, 200)
        self.assertEqual(res.getheader("Content-Type"), "image/svg+xml")
        self.assertTrue(body.startswith(b"<?xml"))
        status, body, _ = self.server.get(
            "/v1/map?from=FN20&ssn=100&date=2026-06-21&utc=14")
        records = json.loads(body)
        self.assertEqual(status, 200)
        self.assertEqual(len(records), 180 * 360)
        self.assertEqual(records[0]["utc"], 14)

    def test_the_manual_names_every_parameter_taken(self):
        # Each option of the command that the endpoint takes as a parameter
        # (its bad value answered otherwise than "unknown parameter") stands
        # in the endpoint's paragraph of the man page, or among the station
        # options of the help when the paragraph names those.
        page_path = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                 "..", "..", "docs", "hfpath.1")
        with open(page_path, encoding="utf-8") as page_file:
            page = page_file.read().replace("\\-", "-")
        for endpoint, command in (("/v1/predict", "predict"), ("/v1/map", "map")):
            paragraph = page.split("\n.B " + endpoint + "\n", 1)[1].split("\n.TP", 1)[0]
            words = set(re.findall(r"[a-z][a-z0-9-]*", paragraph))
            help_text = subprocess.run([HFPATH, command, "--help"], capture_output=True,
                                       timeout=BOUND).stdout.decode()
            if "the station options" in paragraph:
                station = help_text.split("\nStation (", 1)[1].split("\n\n", 1)[0]
                words |= set(re.findall(r"--([a-z][a-z0-9-]*)", station))
            for option in sorted(set(re.findall(r"--([a-z][a-z0-9-]*)", help_text))):
                status, body, _ = self.server.get(
                    "%s?from=FN20&ssn=100&%s=%%01" % (endpoint, option))
                error = json.loads(body).get("error", "") if status == 400 else ""
                if not error.startswith("unknown parameter"):
                    self.assertIn(option, words, "%s takes %s" % (endpoint, option))

    def test_64_clients_at_once(self):
        target = "/v1/predict?" + urllib.parse.urlencode(PATH_QUERIES[0])
        _, expected = predict_json(PATH_QUERIES[0])
        clients = 64
        connected = threading.Barrier(clients + 1, timeout=BOUND)
        stop = threading.Event()
        failures, counts = [], [0] * clients

        def client(i):
            conn = http.client.HTTPConnection("127.0.0.1", self.server.port,
                                              timeout=BOUND)
            try:
                # Each holds its connection open from here on: all 64 are
                # connected and answered before any goes on.
                conn.request("GET", target)
                first = conn.getresponse().read()
                connected.wait()
                if first != expected:
                    failures.append("client %d: a different answer" % i)
                while not stop.is_set():
                    conn.request("GET", target)
                    res = conn.getresponse()
                    body = res.read()
                    if res.status != 200 or body != expected:
                        failures.append("client %d: %d" % (i, res.status))
                        return
                    counts[i] += 1
            except Exception as e:  # noqa: BLE001 - any failure counts
                failures.append("client %d: %r" % (i, e))
                connected.abort()
            finally:
                conn.close()

        threads = [threading.Thread(target=client, args=(i,)) for i in range(clients)]
        for t in threads:
            t.start()
        connected.wait()
        time.sleep(5)
        stop.set()
        for t in threads:
            t.join(BOUND)
        self.assertEqual(failures, [])
        self.assertTrue(all(counts), counts)

    def test_a_second_map_is_refused_while_one_is_read_slowly(self):
        # The 0.5-degree records are tens of megabytes: the first answer is
        # still being written while its client reads a little at a time.
        slow = socket.create_connection(("127.0.0.1", self.server.port), BOUND)
        slow.sendall(b"GET /v1/map?from=FN20&ssn=100&utc=12&grid=0.5 HTTP/1.1\r\n"
                     b"Host: 127.0.0.1\r\n\r\n")
        head = b""
        while b"\r\n\r\n" not in head:
            piece = slow.recv(4096)
            self.assertTrue(piece, "the map's client was closed")
            head += piece
        self.assertTrue(head.startswith(b"HTTP/1.1 200"), head[:200])
        stop = threading.Event()

        def read_slowly():
            while not stop.is_set() and slow.recv(4096):
                time.sleep(0.01)

        reader = threading.Thread(target=read_slowly)
        reader.start()
        try:
            status, body, res = self.server.get("/v1/map?from=FN20&ssn=100&utc=12")
            self.assertEqual(status, 503, body[:200])
            self.assertIn("map requests are running", json.loads(body)["error"])
            self.assertEqual(self.server.get("/v1/health")[0], 200)
            self.assertEqual(self.server.get(
                "/v1/predict?from=FN20&to=JO01&ssn=100")[0], 200)
        finally:
            stop.set()
            reader.join(BOUND)
            slow.close()
        # Once its client is gone the place is free again.
        deadline = time.monotonic() + BOUND
        while True:
            status, _, _ = self.server.get("/v1/map?from=FN20&ssn=100&utc=12&format=svg")
            if status != 503 or time.monotonic() > deadline:
                break
            time.sleep(0.05)
        self.assertEqual(status, 200)


class MalformedHttp(unittest.TestCase):
    """One worker: a request that holds it for good would stop the server."""

    def test_one_worker_survives_malformed_requests(self):
        server = Server("--threads", "1")
        try:
            def raw(data, close_write=True):
                s = socket.create_connection(("127.0.0.1", server.port), BOUND)
                try:
                    s.sendall(data)
                except (BrokenPipeError, ConnectionResetError):
                    pass
                if close_write:
                    try:
                        s.shutdown(socket.SHUT_WR)
                    except OSError:
                        pass
                answer = b""
                try:
                    while True:
                        piece = s.recv(65536)
                        if not piece:
                            break
                        answer += piece
                except (ConnectionResetError, socket.timeout):
                    pass
                s.close()
                return answer

            # Each is refused (the connection closed, or a status 400 or
            # 431), never answered as a request.
            for request in [
                    b"GET /v1/hea",  # a request line cut short
                    b"GET /v1/health\r\n\r\n",  # without its version
                    b"GARBAGE\r\n\r\n",
                    b"GET /v1/health HTTP/1.1\r\nX-Big: " + b"x" * (1 << 20) +
                    b"\r\n\r\n"]:  # a header of a megabyte
                answer = raw(request)
                self.assertFalse(answer.startswith(b"HTTP/1.1 2"), request[:40])
            # A client that starts a request and never finishes it, holding
            # the one worker until the server gives up on it.
            slow = socket.create_connection(("127.0.0.1", server.port), BOUND)
            slow.sendall(b"GET /v1/health HTTP/1.1\r\nHost: x")
            status, body, _ = server.get("/v1/health")
            self.assertEqual(status, 200)
            slow.close()
            self.assertEqual(server.get("/v1/predict?from=FN20&to=JO01&ssn=100")[0], 200)
        finally:
            status, _ = server.stop()
        self.assertEqual(status, 0)


class Stopping(unittest.TestCase):
    def test_sigterm_under_load_ends_with_status_0(self):
        server = Server()
        target = "/v1/predict?" + urllib.parse.urlencode(PATH_QUERIES[1])
        _, expected = predict_json(PATH_QUERIES[1])
        answered = threading.Barrier(17, timeout=BOUND)
        bad = []

        def client():
            conn = http.client.HTTPConnection("127.0.0.1", server.port, timeout=BOUND)
            first = True
            while True:
                try:
                    conn.request("GET", target)
                    res = conn.getresponse()
                    body = res.read()
                except (ConnectionError, http.client.RemoteDisconnected,
                        http.client.CannotSendRequest, BrokenPipeError):
                    break  # the server closed the connection: it is ending
                except http.client.IncompleteRead as e:
                    bad.append("cut off: %r" % e)
                    break
                if res.status != 200 or body != expected:
                    bad.append("%d %r" % (res.status, body[:80]))
                    break
                if first:
                    first = False
                    answered.wait()
            conn.close()

        threads = [threading.Thread(target=client) for _ in range(16)]
        for t in threads:
            t.start()
        answered.wait()
        status, rest = server.stop()
        for t in threads:
            t.join(BOUND)
        self.assertEqual(status, 0)
        self.assertEqual(rest, "")
        self.assertEqual(bad, [])


class SsnTable(unittest.TestCase):
    def test_a_query_without_a_solar_level_takes_the_servers_table(self):
        with tempfile.TemporaryDirectory() as folder:
            table = os.path.join(folder, "prediML.txt")
            with open(table, "w") as f:
                f.write("2026   6 2026.453   92.8  10.4\n2026   7 2026.538   89.5  11.0\n")
            server = Server("--ssn-table", table)
            try:
                query = [("from", "FN20"), ("to", "JO01"), ("date", "2026-07-04")]
                status, body, _ = server.get("/v1/predict?" + urllib.parse.urlencode(query))
                code, expected = predict_json(query + [("ssn-table", table)])
                self.assertEqual((status, code), (200, 0))
                self.assertEqual(body, expected)
                self.assertEqual(json.loads(body)[0]["ssn"], 89.5)
                # A solar level of the query's own wins; a month the table
                # lacks is the query's error.
                status, body, _ = server.get("/v1/predict?from=FN20&to=JO01&ssn=50")
                self.assertEqual(json.loads(body)[0]["ssn"], 50.0)
                status, body, _ = server.get("/v1/predict?from=FN20&to=JO01&date=2027-01-01")
                self.assertEqual(status, 400)
                self.assertIn("no figure for 2027-01", json.loads(body)["error"])
            finally:
                self.assertEqual(server.stop()[0], 0)
            with open(table, "a") as f:
                f.write("2026 8 x 1 2\n")
            run = subprocess.run([HFPATH, "serve", "--ssn-table", table],
                                 capture_output=True, timeout=BOUND)
            self.assertEqual(run.returncode, 2)
            self.assertIn(table + ":3: not a row", run.stderr.decode())


class DataFolder(unittest.TestCase):
    def test_a_folder_without_the_files_fails_the_itu_queries_only(self):
        with tempfile.TemporaryDirectory() as empty:
            server = Server("--data", empty)
            try:
                health = json.loads(server.get("/v1/health")[1])
                self.assertEqual((health["model"], health["data"]),
                                 ("itu", {"folder": empty}))
                query = "/v1/predict?from=FN20&to=JO01&ssn=100&date=2026-06-21"
                status, body, _ = server.get(query)
                self.assertEqual(status, 422, body)
                self.assertIn("COEFF06W.txt", json.loads(body)["error"])
                status, body, _ = server.get(query + "&model=classic")
                self.assertEqual(status, 200, body)
                self.assertEqual(json.loads(body)[0]["model"], "classic")
            finally:
                self.assertEqual(server.stop()[0], 0)
        run = subprocess.run([HFPATH, "serve", "--data", "/nonexistent"],
                             capture_output=True, timeout=BOUND)
        self.assertEqual(run.returncode, 2)
        self.assertIn("--data '/nonexistent': not a folder", run.stderr.decode())


class CommandLine(unittest.TestCase):
    def test_usage_errors_and_help(self):
        for args, message in [
            (["--threads", "0"], "--threads '0': not a number of threads 1 to 1024"),
            (["--listen", "localhost:80"], "--listen 'localhost:80': not ADDR:PORT"),
            (["--max-maps", "65"], "--max-maps '65': not a number of maps 1 to 64"),
            (["--colour"], "unknown option '--colour'"),
        ]:
            run = subprocess.run([HFPATH, "serve", *args], capture_output=True,
                                 timeout=BOUND)
            self.assertEqual(run.returncode, 2, args)
            self.assertIn(message, run.stderr.decode(), args)
            self.assertEqual(run.stdout, b"")
        run = subprocess.run([HFPATH, "serve", "--help"], capture_output=True,
                             timeout=BOUND)
        self.assertEqual(run.returncode, 0)
        for option in ("--listen", "--threads", "--max-maps", "/v1/predict"):
            self.assertIn(option, run.stdout.decode())
        # An answer that cannot be written is a failure that says why.
        for args in (["--help"], ["--version"]):
            with open("/dev/full", "wb") as full:
                run = subprocess.run([HFPATH, "serve", *args], stdout=full,
                                     stderr=subprocess.PIPE, timeout=BOUND)
            self.assertEqual(run.returncode, 1, args)
            self.assertEqual(run.stderr.decode(),
                             "hfpath: standard output: No space left on device\n")


if __name__ == "__main__":
    HFPATH = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
