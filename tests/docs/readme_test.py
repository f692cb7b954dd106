"""The README's examples against the program, so that they cannot drift.

Every fenced block that follows a line "<!-- checked: KIND -->" is checked:
  command   the scripted session; run as written, in a scratch folder whose
            build/hfpath is the program under test
  dialogue  lines that the session's transcript holds, in a row
  screen    the prediction screen at the end-of-run prompt, every line
  muf.dat   records that the session writes into muf.dat
  reader    Python that reads muf.dat; run on the session's file, it prints
            one line per record
  predict   "$ hfpath ..." and then exactly what that command prints
  picture   "$ hfpath map ... -o FILE": run in the scratch folder, it must
            write exactly the FILE committed beside the README, which the
            README shows as an image
The first five must be there: a README that loses one fails.

Usage: readme_test.py README.md path/to/hfpath
"""
import os
import re
import shlex
import subprocess
import sys
import tempfile

REQUIRED = ("command", "dialogue", "screen", "muf.dat", "reader")
PROMPT = "Computations Completed, press enter for menu."

failures = 0


def check(ok, what, detail=""):
    global failures
    print(("ok: " if ok else "FAIL: ") + what)
    if not ok:
        failures += 1
        if detail:
            print("  " + detail.replace("\n", "\n  "))


def blocks(readme_text):
    """KIND -> list of block texts, in README order."""
    found = {}
    pattern = re.compile(r"^<!-- checked: ([\w.]+) -->\n```[\w-]*\n(.*?)^```$",
                         re.M | re.S)
    for kind, body in pattern.findall(readme_text):
        found.setdefault(kind, []).append(body)
    return found


def first_difference(expected, actual):
    for i in range(max(len(expected), len(actual))):
        e = expected[i] if i < len(expected) else "<no line>"
        a = actual[i] if i < len(actual) else "<no line>"
        if e != a:
            return f"line {i + 1}:\n  README:  {e!r}\n  program: {a!r}"
    return ""


def contains_run(lines, run):
    return any(lines[i:i + len(run)] == run for i in range(len(lines) - len(run) + 1))


def prediction_screen(transcript_lines):
    """The screen at the end-of-run prompt, rebuilt from the transcript.

    Enter at the prompt on row 25 scrolls rows 1 to 24 up by one: the
    transcript holds row 1 as a scrolled line, then the page written when
    the menu clears the screen (rows 2 to 24 one row higher, the new empty
    row 24, the prompt still on row 25)."""
    pages, page = [], []
    for line in transcript_lines:
        if line == "\f":
            pages.append(page)
            page = []
        else:
            page.append(line)
    for page in pages:
        if PROMPT in page:
            if len(page) != 26 or page[24] != "" or page[25] != PROMPT:
                return None, "the prediction's page is not one scrolled row and 25 rows"
            return page[:24] + page[25:], ""
    return None, "no page holds the end-of-run prompt"


def main():
    readme_path, hfpath = sys.argv[1], os.path.abspath(sys.argv[2])
    with open(readme_path, encoding="utf-8") as f:
        readme_text = f.read()
    found = blocks(readme_text)
    for kind in REQUIRED:
        check(kind in found, f"the README has a checked '{kind}' block")
    if failures:
        return 1

    with tempfile.TemporaryDirectory(prefix="hfpath-readme.") as work:
        os.mkdir(os.path.join(work, "build"))
        os.symlink(hfpath, os.path.join(work, "build", "hfpath"))
        # No saved station, and no ITU-R files but those of HFPATH_DATA: the
        # README shows the default model, itu, which needs them.
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"),
                   XDG_DATA_HOME=os.path.join(work, "data"),
                   XDG_DATA_DIRS=os.path.join(work, "data"))
        env.pop("NO_COLOR", None)
        itu = os.path.isfile(os.path.join(env.get("HFPATH_DATA", ""), "COEFF06W.txt"))
        if not itu:
            print("skipped: the README's predict and picture examples (no ITU-R "
                  "coefficient files in HFPATH_DATA)")

        command = found["command"][0].strip()
        outputs = re.findall(r">\s*(\S+)$", command)
        check(len(command.splitlines()) == 1 and "build/hfpath" in command and outputs,
              "the session is one command line into a file", command)
        if failures:
            return 1
        run = subprocess.run(["bash", "-c", command], cwd=work, env=env, timeout=120)
        check(run.returncode == 0, "the session ends with status 0",
              f"status {run.returncode}")
        with open(os.path.join(work, outputs[0]), encoding="utf-8", newline="") as f:
            transcript = f.read().split("\n")

        for block in found["dialogue"]:
            lines = block.rstrip("\n").split("\n")
            check(contains_run(transcript, lines),
                  f"the transcript holds the dialogue '{lines[0]}' ... '{lines[-1]}'")

        screen, why = prediction_screen(transcript)
        for block in found["screen"]:
            lines = block.rstrip("\n").split("\n")
            if screen is None:
                check(False, "the prediction screen is in the transcript", why)
            else:
                check(lines == screen, "every line of the README's screen is the program's",
                      first_difference(lines, screen))

        with open(os.path.join(work, "muf.dat"), "rb") as f:
            data = f.read()
        check(data.endswith(b"\r\n\x1a"), "muf.dat: CR LF line ends and the end byte 0x1A")
        records = data.split(b"\x1a")[0].decode("utf-8").split("\r\n")[:-1]
        for block in found["muf.dat"]:
            for line in block.rstrip("\n").split("\n"):
                check(line in records, f"muf.dat holds the README's record {line}")

        for block in found["reader"]:
            read = subprocess.run(["/usr/bin/python3", "-c", block], cwd=work,
                                  capture_output=True, text=True, timeout=60)
            printed = read.stdout.splitlines()
            check(read.returncode == 0 and len(printed) == len(records),
                  f"the README's reader prints the {len(records)} records",
                  read.stderr + "\n".join(printed[:3]))

        path = os.path.dirname(hfpath) + os.pathsep + env.get("PATH", "")
        for block in found.get("predict", []) if itu else []:
            lines = block.rstrip("\n").split("\n")
            if not lines[0].startswith("$ hfpath "):
                check(False, "a predict block starts with '$ hfpath '", lines[0])
                continue
            args = shlex.split(lines[0][2:])
            args[0] = hfpath
            shown = subprocess.run(args, cwd=work, env=dict(env, PATH=path),
                                   capture_output=True, text=True, timeout=60)
            check(shown.returncode == 0, f"'{lines[0][2:]}' ends with status 0",
                  shown.stderr)
            check(shown.stdout.rstrip("\n").split("\n") == lines[1:],
                  f"'{lines[0][2:]}' prints what the README shows",
                  first_difference(lines[1:], shown.stdout.rstrip("\n").split("\n")))

        readme_dir = os.path.dirname(os.path.abspath(readme_path))
        for block in found.get("picture", []) if itu else []:
            line = block.strip()
            args = shlex.split(line[2:]) if line.startswith("$ hfpath map ") else []
            names = [args[i + 1] for i, a in enumerate(args[:-1]) if a in ("-o", "--output")]
            if len(block.strip().split("\n")) != 1 or len(names) != 1:
                check(False, "a picture block is one '$ hfpath map ... -o FILE' line", line)
                continue
            name = names[0]
            check(f"]({name})" in readme_text, f"the README shows {name} as an image")
            os.makedirs(os.path.join(work, os.path.dirname(name)), exist_ok=True)
            args[0] = hfpath
            made = subprocess.run(args, cwd=work, env=env, capture_output=True,
                                  text=True, timeout=60)
            check(made.returncode == 0 and made.stderr == "",
                  f"'{line[2:]}' ends with status 0 and says nothing", made.stderr)
            with open(os.path.join(work, name), "rb") as f:
                written = f.read()
            with open(os.path.join(readme_dir, name), "rb") as f:
                committed = f.read()
            check(written == committed,
                  f"{name} is the picture that '{line[2:]}' writes",
                  f"{len(committed)} bytes committed, {len(written)} written")

    if failures:
        print(f"{failures} check(s) failed")
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
