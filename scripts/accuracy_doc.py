#!/usr/bin/env python3
"""Writes what meldon-validate reports into the accuracy page, or checks that
the committed page and chart are what it reports.

    scripts/accuracy_doc.py MELDON-VALIDATE           (make validate)
    scripts/accuracy_doc.py --check MELDON-VALIDATE   (the test accuracy_doc)

Run from anywhere; paths are taken from the top of the repository, where
meldon-validate runs on data/hydrate_measurements.csv (the path it names in
the report and the chart). Its Markdown report (--markdown) replaces the lines
between the two marker lines of docs/accuracy.md; the prose around them is
kept as written. Its chart (--svg -) is docs/accuracy.svg. Each file is
replaced through a temporary file beside it, and only when it changed.
With --check nothing is written: a difference is shown as a diff, status 1.
"""
import difflib
import os
import pathlib
import subprocess
import sys
import tempfile

TOP = pathlib.Path(__file__).resolve().parent.parent
DATA = "data/hydrate_measurements.csv"
PAGE = "docs/accuracy.md"
CHART = "docs/accuracy.svg"
BEGIN = "<!-- Written by make validate (meldon-validate --markdown): edit the tool, not this part. -->"
END = "<!-- End of what make validate writes. -->"


def fail(why, status=2):
    print("accuracy_doc: " + why, file=sys.stderr)
    sys.exit(status)


def validate(exe, *args):
    run = subprocess.run([exe, *args, DATA], cwd=TOP, capture_output=True, text=True)
    if run.returncode != 0:
        fail(f"meldon-validate {' '.join(args)} stopped with status {run.returncode}:\n{run.stderr}")
    return run.stdout


def spliced(page, report):
    lines = page.splitlines(keepends=True)
    try:
        b = lines.index(BEGIN + "\n")
        e = lines.index(END + "\n", b)
    except ValueError:
        fail(f"{PAGE} lacks the marker lines\n  {BEGIN}\n  {END}")
    return "".join(lines[: b + 1]) + "\n" + report + "\n" + "".join(lines[e:])


def replace(path, text):
    fd, tmp = tempfile.mkstemp(prefix="." + path.name + ".", dir=path.parent)
    try:
        with os.fdopen(fd, "w") as f:
            f.write(text)
        os.chmod(tmp, 0o644)
        os.replace(tmp, path)
    except BaseException:
        os.unlink(tmp)
        raise


def main():
    args = sys.argv[1:]
    check = args[:1] == ["--check"]
    if check:
        args = args[1:]
    if len(args) != 1:
        fail("usage: scripts/accuracy_doc.py [--check] MELDON-VALIDATE")
    exe = str(pathlib.Path(args[0]).resolve())
    page = (TOP / PAGE).read_text()
    wanted = {PAGE: spliced(page, validate(exe, "--markdown")), CHART: validate(exe, "--svg", "-")}
    stale = []
    for name, text in wanted.items():
        committed = (TOP / name).read_text()
        if committed == text:
            continue
        stale.append(name)
        if check:
            diff = difflib.unified_diff(committed.splitlines(True), text.splitlines(True),
                                        name, "meldon-validate")
            print("".join(list(diff)[:80]), file=sys.stderr)
        else:
            replace(TOP / name, text)
    if check and stale:
        verb = "differ" if len(stale) > 1 else "differs"
        fail(f"{' and '.join(stale)} {verb} from what meldon-validate reports; run make validate", 1)
    if check:
        print(f"accuracy_doc: {PAGE} and {CHART} are what meldon-validate reports")
    elif stale:
        print("accuracy_doc: rewrote " + " and ".join(stale))
    else:
        print(f"accuracy_doc: {PAGE} and {CHART} unchanged")


if __name__ == "__main__":
    main()
