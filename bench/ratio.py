#!/usr/bin/env python3
"""Measures hfpath against the floors: the least any process costs here.

  (a) wall time of the batch run of fifteen predictions with openings, in
      piped mode from a file of answers, beside /bin/true, a statically
      linked C program that prints one line (bench/floor.c) and, for
      comparison, the same line printed with <iostream> (bench/floor.cc);
  (b) peak memory (max RSS) of the same runs, measured by a statically
      linked tool (bench/peak_rss.cc);
  (c) the bytes the terminal backend sends for the prediction screen of the
      typical run, from the clear of the screen to the end-of-run prompt,
      against the screen's plain text (rows with trailing blanks removed,
      joined by CR LF), on a pseudo-terminal of 80 x 25.

Usage: ratio.py HFPATH FLOOR_C FLOOR_CXX PEAK_RSS [--runs N] [--no-pty]
                [--compare OTHER_HFPATH]

With --compare, a second hfpath (an earlier build, say) is measured in the
same interleaved runs, so that the two can be set side by side.

A measurement, not a test: it prints the figures and PASS or OVER for each
target and exits 0 unless the programs cannot be run at all.
"""

import argparse
import fcntl
import os
import pty
import re
import select
import signal
import statistics
import subprocess
import struct
import sys
import tempfile
import termios
import time

# Against /bin/true.
WALL_TARGET = 1.35
WALL_STRETCH = 1.25
MEMORY_TARGET = 1.1
BYTES_TARGET = 1.1
TRUE = "/bin/true"

BATCH_ANSWERS = ["Y", "Home", "75", "40", "6,21", "F", "150", "19"]
# The typical run: London from the menu, Enter at the prompt, then 18 ends.
TYPICAL_ANSWERS = ["Y", "Home", "75", "40", "6,21", "F", "150", "9", "", "18"]

WIPE = b"\x1b[H\x1b[2J"
HIDE_CURSOR = b"\x1b[?25l"
ROWS, COLS = 25, 80


def verdict(ratio, target):
    return "PASS" if ratio <= target else "OVER"


def spawn_and_wait(path, stdin_fd, stdout_fd):
    """Runs `path` once; returns (wall seconds, exit status, rusage).

    The rusage's max RSS is of no use here: started through vfork from this
    interpreter, the child's peak counts the interpreter's memory too."""
    actions = [
        (os.POSIX_SPAWN_DUP2, stdin_fd, 0),
        (os.POSIX_SPAWN_DUP2, stdout_fd, 1),
        (os.POSIX_SPAWN_DUP2, stdout_fd, 2),
    ]
    os.lseek(stdin_fd, 0, os.SEEK_SET)
    start = time.perf_counter_ns()
    pid = os.posix_spawn(path, [path], os.environ, file_actions=actions)
    _, status, usage = os.wait4(pid, 0)
    wall = (time.perf_counter_ns() - start) * 1e-9
    return wall, os.waitstatus_to_exitcode(status), usage


def describe(name, values, unit, scale):
    values = sorted(values)
    p10 = values[len(values) // 10]
    p90 = values[(len(values) * 9) // 10]
    print(f"  {name:<7} median {statistics.median(values) * scale:8.3f} {unit}"
          f"  min {values[0] * scale:8.3f}  p10 {p10 * scale:8.3f}"
          f"  p90 {p90 * scale:8.3f}")


def check_batch(hfpath, answers_fd, workdir):
    """One run with the transcript kept: fifteen predictions, openings."""
    transcript_path = os.path.join(workdir, "transcript.txt")
    out = os.open(transcript_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    try:
        _, status, _ = spawn_and_wait(hfpath, answers_fd, out)
    finally:
        os.close(out)
    with open(transcript_path, "rb") as f:
        transcript = f.read()
    predictions = transcript.count(b"From Home")
    with open(os.path.join(workdir, "muf.dat"), "rb") as f:
        records = f.read().count(b"\r\n")
    print(f"  check: exit status {status}, {predictions} predictions, "
          f"{records} opening records, transcript {len(transcript)} bytes")
    if status != 0 or predictions != 15 or records == 0:
        print("  WARNING: the batch run did not do what it should; "
              "the figures below do not measure it")


def peak_rss(peak_tool, path, stdin_fd):
    """(peak RSS KiB of one run of `path`, exit status, the tool's own)."""
    os.lseek(stdin_fd, 0, os.SEEK_SET)
    result = subprocess.run([peak_tool, path], stdin=stdin_fd,
                            capture_output=True, check=True, timeout=30)
    child, status, own = (int(x) for x in result.stdout.split())
    return child, status, own


def measure_batch(programs, peak_tool, runs, workdir):
    """Wall time and peak memory of each of `programs` (name -> path), all
    reading the batch answers; returns {name: (median wall, median rss)}."""
    answers_path = os.path.join(workdir, "answers.txt")
    with open(answers_path, "w") as f:
        f.write("\n".join(BATCH_ANSWERS) + "\n")
    answers = os.open(answers_path, os.O_RDONLY)
    null = os.open(os.devnull, os.O_WRONLY)
    names = list(programs)
    try:
        for name in names:
            if name.startswith("hfpath"):
                check_batch(programs[name], answers, workdir)
        for _ in range(max(5, runs // 20)):  # warm the page cache
            for name in names:
                spawn_and_wait(programs[name], answers, null)
        walls = {name: [] for name in names}
        failures = 0
        for i in range(runs):
            # Rotate which goes first, so that drift hits all alike.
            k = i % len(names)
            for name in names[k:] + names[:k]:
                wall, status, _ = spawn_and_wait(programs[name], answers, null)
                if status != 0:
                    failures += 1
                walls[name].append(wall)
        rss = {name: [] for name in names}
        tool_peak = 0
        for i in range(max(10, runs // 10)):
            for name in names:
                child, status, own = peak_rss(peak_tool, programs[name], answers)
                if status != 0:
                    failures += 1
                rss[name].append(child)
                tool_peak = max(tool_peak, own)
    finally:
        os.close(answers)
        os.close(null)

    base_wall = statistics.median(walls["true"])
    base_rss = statistics.median(rss["true"])
    print(f"(a) wall time, {runs} runs of each, interleaved"
          f"{f', {failures} runs failed' if failures else ''};"
          f" (b) peak memory, {len(rss['true'])} runs of each:")
    print(f"  {'program':<18} {'median ms':>9} {'min ms':>8} {'p90 ms':>8}"
          f" {'x true':>7} {'peak KiB':>9} {'x true':>7}")
    results = {}
    for name in names:
        values = sorted(walls[name])
        median = statistics.median(values)
        p90 = values[(len(values) * 9) // 10]
        peak = statistics.median(rss[name])
        results[name] = (median, peak)
        print(f"  {LABELS.get(name, name):<18} {median * 1e3:9.3f}"
              f" {values[0] * 1e3:8.3f} {p90 * 1e3:8.3f}"
              f" {median / base_wall:7.3f} {peak:9.0f} {peak / base_rss:7.3f}")
    if min(min(v) for v in rss.values()) <= tool_peak:
        print(f"  note: a peak is at or below the measuring tool's own"
              f" ({tool_peak} KiB), which it may then be")
    return results


LABELS = {
    "true": TRUE,
    "floor_c": "C one-liner",
    "floor_cxx": "iostream one-liner",
    "hfpath": "hfpath",
    "hfpath_compare": "hfpath (compare)",
}


class Terminal:
    """Enough of a VT100 to replay what the terminal backend sends."""

    CSI = re.compile(rb"\x1b\[([?]?)([0-9;]*)([@-~])")

    def __init__(self):
        self.cells = [[" "] * COLS for _ in range(ROWS)]
        self.row, self.col = 0, 0
        self.wrap_pending = False

    def _line_feed(self):
        if self.row == ROWS - 1:
            self.cells.pop(0)
            self.cells.append([" "] * COLS)
        else:
            self.row += 1

    def _put(self, ch):
        if self.wrap_pending:
            self.col = 0
            self._line_feed()
            self.wrap_pending = False
        self.cells[self.row][self.col] = ch
        if self.col == COLS - 1:
            self.wrap_pending = True
        else:
            self.col += 1

    def _csi(self, private, params, final):
        if private:
            return  # cursor shown or hidden
        numbers = [int(p) if p else 0 for p in params.split(";")] if params else []
        n = numbers[0] if numbers and numbers[0] else 1
        self.wrap_pending = False
        if final in "Hf":
            row = numbers[0] if len(numbers) > 0 and numbers[0] else 1
            col = numbers[1] if len(numbers) > 1 and numbers[1] else 1
            self.row, self.col = min(row, ROWS) - 1, min(col, COLS) - 1
        elif final == "A":
            self.row = max(0, self.row - n)
        elif final == "B":
            self.row = min(ROWS - 1, self.row + n)
        elif final == "C":
            self.col = min(COLS - 1, self.col + n)
        elif final == "D":
            self.col = max(0, self.col - n)
        elif final == "K":
            mode = numbers[0] if numbers else 0
            span = {0: range(self.col, COLS), 1: range(0, self.col + 1),
                    2: range(COLS)}[mode]
            for c in span:
                self.cells[self.row][c] = " "
        elif final == "J":
            mode = numbers[0] if numbers else 0
            if mode == 2:
                self.cells = [[" "] * COLS for _ in range(ROWS)]
            elif mode == 0:
                for c in range(self.col, COLS):
                    self.cells[self.row][c] = " "
                for r in range(self.row + 1, ROWS):
                    self.cells[r] = [" "] * COLS

    def feed(self, data):
        i = 0
        while i < len(data):
            b = data[i]
            if b == 0x1B:
                m = self.CSI.match(data, i)
                if m:
                    self._csi(m.group(1).decode(), m.group(2).decode(),
                              m.group(3).decode())
                    i = m.end()
                    continue
                i += 1
            elif b == 0x0D:
                self.col, self.wrap_pending = 0, False
                i += 1
            elif b == 0x0A:
                self.wrap_pending = False
                self._line_feed()
                i += 1
            elif b == 0x08:
                self.col, self.wrap_pending = max(0, self.col - 1), False
                i += 1
            elif b < 0x20:
                i += 1  # bell, CAN
            else:
                j = i + 1
                while j < len(data) and data[j] >= 0x80 and data[j] < 0xC0:
                    j += 1
                self._put(data[i:j].decode("utf-8", "replace"))
                i = j

    def rows(self):
        return ["".join(row).rstrip(" ") for row in self.cells]


def run_on_pty(hfpath, workdir, answers):
    """Types `answers` into hfpath on an 80 x 25 pseudo-terminal.

    Returns (all output bytes, offset before the answer to the menu,
    offset once the end-of-run prompt has been drawn)."""
    pid, master = pty.fork()
    if pid == 0:
        try:
            os.chdir(workdir)
            fcntl.ioctl(0, termios.TIOCSWINSZ,
                        struct.pack("HHHH", ROWS, COLS, 0, 0))
            mode = termios.tcgetattr(0)
            mode[1] &= ~termios.OPOST  # the program's own bytes, unchanged
            termios.tcsetattr(0, termios.TCSANOW, mode)
            os.execv(hfpath, [hfpath])
        finally:
            os._exit(127)

    out = bytearray()
    deadline = time.monotonic() + 30.0

    def read_for(seconds):
        end = time.monotonic() + seconds
        got = False
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return got
            ready, _, _ = select.select([master], [], [], left)
            if not ready:
                return got
            try:
                chunk = os.read(master, 65536)
            except OSError:
                return got
            if not chunk:
                return got
            out.extend(chunk)
            got = True

    def screen_shows(text):
        terminal = Terminal()
        terminal.feed(bytes(out))
        return any(text in row for row in terminal.rows())

    def settle():
        # The renderer writes each screen in one burst; quiet means drawn.
        while read_for(0.15):
            if time.monotonic() > deadline:
                raise TimeoutError("hfpath never went quiet")

    def wait_for(text):
        while not screen_shows(text):
            if time.monotonic() > deadline:
                raise TimeoutError(f"the screen never showed {text!r}")
            read_for(0.2)
        settle()

    marks = {}
    try:
        wait_for("[Y,N]?")
        for answer in answers:
            if answer == "9":
                wait_for("Your Choice")
                marks["start"] = len(out)
            elif answer == "":
                wait_for("Computations Completed")
                marks["end"] = len(out)
            elif answer == "18":
                wait_for("Your Choice")
            else:
                settle()
            os.write(master, answer.encode() + b"\r")
        while read_for(0.5):
            pass
    finally:
        try:
            done, status = os.waitpid(pid, os.WNOHANG)
            if done == 0:
                time.sleep(0.5)
                done, status = os.waitpid(pid, os.WNOHANG)
            if done == 0:
                os.kill(pid, signal.SIGTERM)
                os.waitpid(pid, 0)
        except ChildProcessError:
            pass
        os.close(master)
    return bytes(out), marks["start"], marks["end"]


def transcript_lines(hfpath, workdir, answers):
    """The transcript of the same run in piped mode, for a cross-check."""
    path = os.path.join(workdir, "typical.txt")
    with open(path, "w") as f:
        f.write("\n".join(answers) + "\n")
    with open(path, "rb") as stdin:
        result = subprocess.run([hfpath], stdin=stdin, capture_output=True,
                                cwd=workdir, timeout=30)
    return result.stdout.decode("utf-8", "replace").split("\n")


def matches_transcript(rows, lines):
    """True when the transcript shows the prediction screen `rows`.

    The Enter at the prompt on row 25 scrolls rows 1 to 24 up before the
    next clear writes the page, so the transcript holds row 1 as a
    scrolled-off line, then rows 2 to 24, a blank row and row 25."""
    scrolled = rows[:24] + [""] + rows[24:]
    for expected in (rows, scrolled):
        n = len(expected)
        for i in range(len(lines) - n + 1):
            if lines[i:i + n] == expected:
                return True
    return False


def measure_terminal_bytes(hfpath, workdir):
    print("(c) terminal bytes of the prediction screen (80 x 25 pty):")
    try:
        out, start, end = run_on_pty(hfpath, workdir, TYPICAL_ANSWERS)
    except (TimeoutError, KeyError) as e:
        print(f"  could not drive hfpath on a pseudo-terminal: {e}")
        return None
    segment_start = start
    wipe = out.find(WIPE, start, end)
    if wipe >= 0:
        segment_start = wipe
        if out[wipe - len(HIDE_CURSOR):wipe] == HIDE_CURSOR:
            segment_start = wipe - len(HIDE_CURSOR)
    segment = out[segment_start:end]

    terminal = Terminal()
    terminal.feed(out[:end])
    rows = terminal.rows()
    plain = "\r\n".join(rows).encode("utf-8")

    lines = transcript_lines(hfpath, workdir, TYPICAL_ANSWERS)
    check = ("matches the transcript" if matches_transcript(rows, lines)
             else "DIFFERS from the transcript")
    cursor_moves = len(re.findall(rb"\x1b\[[0-9;]*[ABCDHf]", segment))
    print(f"  screen replayed from the bytes {check}")
    print(f"  sent {len(segment)} bytes ({'from the wipe' if wipe >= 0 else 'changes only, no wipe'},"
          f" {cursor_moves} cursor moves); plain text {len(plain)} bytes")
    ratio = len(segment) / len(plain)
    print(f"  ratio {ratio:.3f}, target <= {BYTES_TARGET}:"
          f" {verdict(ratio, BYTES_TARGET)}")
    return ratio


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("hfpath")
    parser.add_argument("floor_c", help="bench/floor.c built (hfpath_floor_c)")
    parser.add_argument("floor_cxx", help="bench/floor.cc built (hfpath_floor)")
    parser.add_argument("peak_rss", help="the hfpath_peak_rss tool")
    parser.add_argument("--runs", type=int, default=600)
    parser.add_argument("--no-pty", action="store_true")
    parser.add_argument("--compare", help="a second hfpath to measure beside")
    args = parser.parse_args()
    programs = {"true": TRUE, "floor_c": args.floor_c,
                "floor_cxx": args.floor_cxx, "hfpath": args.hfpath}
    if args.compare:
        programs["hfpath_compare"] = args.compare
    programs = {name: os.path.abspath(path) for name, path in programs.items()}
    peak_tool = os.path.abspath(args.peak_rss)
    for path in list(programs.values()) + [peak_tool]:
        if not os.access(path, os.X_OK):
            print(f"ratio.py: cannot run {path}", file=sys.stderr)
            return 2

    with tempfile.TemporaryDirectory(prefix="hfpath-ratio-") as workdir:
        os.chdir(workdir)
        results = measure_batch(programs, peak_tool, args.runs, workdir)
        bytes_ratio = (None if args.no_pty
                       else measure_terminal_bytes(programs["hfpath"], workdir))
        os.chdir("/")

    wall_ratio = results["hfpath"][0] / results["true"][0]
    rss_ratio = results["hfpath"][1] / results["true"][1]
    stretch = "met" if wall_ratio <= WALL_STRETCH else "not met"
    print("summary (hfpath against /bin/true):")
    print(f"  wall time   {wall_ratio:.3f} (target <= {WALL_TARGET},"
          f" stretch {WALL_STRETCH} {stretch})"
          f"  {verdict(wall_ratio, WALL_TARGET)}")
    print(f"  peak memory {rss_ratio:.3f} (target <= {MEMORY_TARGET})"
          f"  {verdict(rss_ratio, MEMORY_TARGET)}")
    if bytes_ratio is not None:
        print(f"  terminal    {bytes_ratio:.3f} (target <= {BYTES_TARGET})"
              f"  {verdict(bytes_ratio, BYTES_TARGET)}")
    else:
        print("  terminal    not measured")
    return 0


if __name__ == "__main__":
    sys.exit(main())
