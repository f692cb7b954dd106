#!/usr/bin/python3
"""Attacks the built program as a hostile environment would, and checks
that every run still ends in order.

Each run starts the real executable in a fresh directory with the answers
of a typical session (openings "Y", a run to London, a second run or the
batch of fifteen), and at random:
  - sends one of the signals the program handles (every ending signal,
    SIGQUIT, SIGABRT) after a random delay, so that it falls at any moment:
    during start-up, the creation of muf.dat, a chart, a flush, the end;
  - limits the file size (RLIMIT_FSIZE) anywhere from 0 to past the whole
    batch;
  - starts it with standard input, output or error closed;
  - sends the transcript into a pipe that nobody reads.

After each run, muf.dat (when it exists) must hold whole records followed
by exactly one end byte 0x1A, and the exit status must be one that the
run's conditions allow.  A run that does not end within a generous hang
guard is a fault too.

Usage: tests/attack.py HFPATH [--runs N] [--seconds S] [--seed N]
With CI=true in the environment the whole attack is bounded to 60 s.
Exit status 0 when no run showed a fault.
"""

import argparse
import fcntl
import os
import random
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

DIALOGUE = b"Y\nHome\n75\n40\n6,21\nF\n150\n"
ENDINGS = [b"9\n\n18\n", b"9\n\n9\n\n18\n", b"19\n", b"9\n\n17\nAway\n10\n20\n1,15\nS\n50\n5\n\n18\n"]

# Signals that end the program in order: SIGINT, SIGTERM and SIGHUP by exit
# status 128 + the signal, the others by the signal itself.
BY_STATUS = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP]
BY_ITSELF = [signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGVTALRM,
             signal.SIGPROF, signal.SIGXCPU, signal.SIGSYS, signal.SIGTRAP,
             signal.SIGPWR, signal.SIGIO, signal.SIGSTKFLT]
BY_ITSELF += list(range(signal.SIGRTMIN, signal.SIGRTMAX + 1))
# Signals after which only the emergency cleanup runs.
EMERGENCY = [signal.SIGQUIT, signal.SIGABRT]
ALL_SIGNALS = BY_STATUS + BY_ITSELF + EMERGENCY

RECORD = re.compile(rb'-?[0-9.E+-]+,-?[0-9.E+-]+,-?[0-9.E+-]+,"[^\r\n]*"\r\n')

HANG_GUARD_S = 30
F_SETPIPE_SZ = 1031


def signal_name(sig):
    try:
        return signal.Signals(sig).name
    except ValueError:
        return "SIGRTMIN+%d" % (sig - signal.SIGRTMIN)


def check_openings(path):
    """None when muf.dat is absent or whole; otherwise what is wrong."""
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        data = f.read()
    if data.count(b"\x1a") != 1 or not data.endswith(b"\x1a"):
        return "%d end bytes in %d bytes, last %r" % (
            data.count(b"\x1a"), len(data), data[-1:])
    body = data[:-1]
    at = 0
    while at < len(body):
        m = RECORD.match(body, at)
        if not m:
            return "no whole record at byte %d: %r" % (at, body[at:at + 40])
        at = m.end()
    return None


def one_run(exe, rng):
    """Runs the program once under random faults; returns (conditions,
    fault or None)."""
    work = tempfile.mkdtemp(prefix="hfpath-attack-")
    try:
        closed = [fd for fd in (0, 1, 2) if rng.random() < 0.06]
        blocked_output = 1 not in closed and rng.random() < 0.15
        # A program whose output nobody reads ends only by a signal.
        sig = None
        if blocked_output or rng.random() < 0.85:
            sig = rng.choice(rng.choice([BY_STATUS, BY_ITSELF, EMERGENCY]))
        delay = rng.choice([0.0, rng.uniform(0, 0.002), rng.uniform(0, 0.02),
                            rng.uniform(0, 0.08)])
        fsize = None
        if rng.random() < 0.3:
            fsize = rng.choice([0, 1, rng.randint(0, 1400), rng.randint(0, 15000)])
        answers = DIALOGUE + rng.choice(ENDINGS)
        conditions = dict(signal=sig and signal_name(sig), delay=round(delay, 4),
                          fsize=fsize, closed=closed, blocked_output=blocked_output,
                          answers=answers.decode())

        out_read = None
        if blocked_output:
            out_read, out_write = os.pipe()
            fcntl.fcntl(out_write, F_SETPIPE_SZ, 4096)  # fills at once
            stdout = out_write
        else:
            stdout = open(os.path.join(work, "out"), "wb")

        def prepare():
            # The attack's own dispositions (nohup's ignored SIGHUP, say)
            # are not the program's.
            for s in ALL_SIGNALS:
                signal.signal(s, signal.SIG_DFL)
            signal.pthread_sigmask(signal.SIG_SETMASK, [])
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
            if fsize is not None:
                resource.setrlimit(resource.RLIMIT_FSIZE, (fsize, fsize))
            for fd in closed:
                os.close(fd)

        proc = subprocess.Popen([exe], cwd=work, stdin=subprocess.PIPE,
                                stdout=stdout, stderr=subprocess.DEVNULL,
                                preexec_fn=prepare, close_fds=True)
        if blocked_output:
            os.close(out_write)
        else:
            stdout.close()
        try:
            proc.stdin.write(answers)
            proc.stdin.close()
        except (BrokenPipeError, OSError):
            pass
        if sig is not None:
            time.sleep(delay)
            try:
                proc.send_signal(sig)
            except ProcessLookupError:
                pass
        try:
            status = proc.wait(HANG_GUARD_S)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            return conditions, "did not end within %d s" % HANG_GUARD_S
        finally:
            if out_read is not None:
                os.close(out_read)

        # What the run's conditions allow.
        allowed = {0, 1}
        if 0 in closed:
            allowed.add(3)
        if sig is not None:
            if sig in BY_STATUS:
                allowed.add(128 + sig)
            allowed.add(-sig)  # ended by it, before the handlers or after
        if status not in allowed:
            return conditions, "exit status %d, allowed %s" % (status, sorted(allowed))
        if sig in BY_STATUS and status == -sig and os.path.exists(os.path.join(work, "muf.dat")):
            # The handlers were installed before muf.dat was created, so a
            # status-ending signal never kills a program that has one.
            return conditions, "killed by %s with muf.dat created" % signal_name(sig)
        if 1 in closed and (sig is None or status != -sig) and os.path.exists(os.path.join(work, "muf.dat")):
            return conditions, "muf.dat created with standard output closed"
        mufdat = os.path.join(work, "muf.dat")
        if fsize == 0:
            # No room even for the end byte: the file stays empty.
            if os.path.exists(mufdat) and os.path.getsize(mufdat) != 0:
                return conditions, "muf.dat grew past a file-size limit of 0"
            if status == 0:
                return conditions, "no room for the end byte, yet exit status 0"
            return conditions, None
        return conditions, check_openings(mufdat)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("exe")
    parser.add_argument("--runs", type=int, default=2000)
    parser.add_argument("--seconds", type=float, default=600)
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    if os.environ.get("CI") == "true":
        args.seconds = min(args.seconds, 60)
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    exe = os.path.abspath(args.exe)
    start = time.monotonic()
    runs = 0
    faults = []
    # A blocked run waits for its hang guard; keep room for one at the end.
    while runs < args.runs and time.monotonic() - start < args.seconds - HANG_GUARD_S:
        conditions, fault = one_run(exe, rng)
        runs += 1
        if fault:
            faults.append((conditions, fault))
            print("FAULT: %s\n  under %s" % (fault, conditions), flush=True)
    print("attack: %d runs (seed %d) in %.0f s, %d faults" % (
        runs, seed, time.monotonic() - start, len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
