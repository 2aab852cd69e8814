#!/usr/bin/env python3
"""Runs the examples of the README and of the pages of docs/, as a user on a
fresh clone would, and checks what they print.

    scripts/readme_examples.py README.md MELDON-BATCH [--python PYTHON MODULE-DIR]

Every fenced block of README.md and of each docs/*.md beside it is read:
- A block that begins with `B=build/src/batch/meldon-batch` runs as one
  shell script (every command must exit 0), with B set to MELDON-BATCH, in
  a scratch folder where `examples` is the repository's; the JSON files the
  scripts write must parse, and the charts the pages show from docs/ must be
  what the examples draw (their pipeline.svg is docs/pipeline.svg, their
  family.svg docs/family.svg).
- In a block of `$ meldon-batch ...` lines, each command runs the same way
  and must print exactly the lines that follow it, up to the next `$ ` line
  or the end of the block.
- A `python` block that imports meldon runs with the module of MODULE-DIR
  (given --python), in a scratch folder; each print(...) must print what the
  comment on its line or the comment lines right below it say (compared
  with blanks and line ends taken as one space).
- A `cpp` or `cmake` block is an excerpt of examples/consumer (main.cpp,
  CMakeLists.txt), which the test consumer_package builds and runs: its
  lines, comments aside, must stand in that file in the same order.
- Any other block must not call meldon-batch: an example of it that none of
  the rules above runs is an error, never skipped in silence.
Exits 1 with a diff on the first difference.
"""
import difflib
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys
import tempfile

SCRIPT_START = "B=build/src/batch/meldon-batch\n"
# Charts the pages show, drawn by their examples: the file an example
# writes and the committed copy.
SHOWN = {"pipeline.svg": "docs/pipeline.svg", "family.svg": "docs/family.svg"}
# Files of examples/consumer that cpp and cmake blocks are excerpts of.
EXCERPT_OF = {"cpp": "examples/consumer/main.cpp", "cmake": "examples/consumer/CMakeLists.txt"}
CALLS_BATCH = re.compile(r"^\s*(\$ )?(\$B|meldon-batch|build/src/batch/meldon-batch)\s", re.M)


def blocks(text):
    return re.findall(r"^```([a-z]*)\n(.*?)^```", text, flags=re.M | re.S)


def fail(why):
    print("readme_examples: " + why, file=sys.stderr)
    sys.exit(1)


def code_lines(text, comment):
    """The lines of text with comments and surrounding blanks taken off, blank ones left out."""
    out = []
    for line in text.splitlines():
        line = line.split(comment, 1)[0].strip()
        if line:
            out.append(line)
    return out


def check_excerpt(page, lang, block, top):
    source = EXCERPT_OF[lang]
    comment = "//" if lang == "cpp" else "#"
    whole = code_lines((top / source).read_text(), comment)
    at = 0
    for line in code_lines(block, comment):
        try:
            at = whole.index(line, at) + 1
        except ValueError:
            fail(f"{page}: this line of a {lang} block is not in {source} (in that order):\n  {line}")


def python_expected(page, block):
    """What the prints of a Python block say they print, joined."""
    expected = []
    lines = block.splitlines()
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if not line.startswith("print("):
            continue
        said = []
        if "#" in line:
            said.append(line.split("#", 1)[1])
        while i < len(lines) and lines[i].lstrip().startswith("#"):
            said.append(lines[i].lstrip()[1:])
            i += 1
        if not said:
            fail(f"{page}: a print of a python block says nothing of what it prints:\n  {line}")
        expected.extend(said)
    return " ".join(" ".join(expected).split())


def run_python(page, block, python, work):
    exe, module_dir = python
    env = dict(os.environ, PYTHONPATH=module_dir, PYTHONDONTWRITEBYTECODE="1")
    run = subprocess.run([exe, "-c", block], cwd=work, env=env, capture_output=True, text=True)
    if run.returncode != 0:
        fail(f"{page}: a python block stopped with status {run.returncode}:\n{run.stderr}")
    expected = python_expected(page, block)
    printed = " ".join(run.stdout.split())
    if printed != expected:
        fail(f"{page}: a python block printed\n  {printed}\nwhere its comments say\n  {expected}")


def run_transcripts(page, block, exe, work):
    checked = 0
    parts = re.split(r"^\$ (meldon-batch .*)\n", block, flags=re.M)
    for command, expected in zip(parts[1::2], parts[2::2]):
        expected = expected.rstrip("\n") + "\n"
        args = shlex.split(command)
        run = subprocess.run([exe] + args[1:], cwd=work, capture_output=True, text=True)
        if run.stdout != expected:
            diff = difflib.unified_diff(expected.splitlines(True), run.stdout.splitlines(True), page,
                                        "printed")
            fail(f"{page}: $ {command}\n" + "".join(diff))
        checked += 1
    return checked


def main():
    args = sys.argv[1:]
    python = None
    if "--python" in args:
        at = args.index("--python")
        python = (args[at + 1], str(pathlib.Path(args[at + 2]).resolve()))
        del args[at:at + 3]
    if len(args) != 2:
        fail("usage: scripts/readme_examples.py README.md MELDON-BATCH [--python PYTHON MODULE-DIR]")
    readme = pathlib.Path(args[0]).resolve()
    exe = str(pathlib.Path(args[1]).resolve())
    top = readme.parent
    pages = [readme] + sorted((top / "docs").glob("*.md"))
    counts = {"scripts": 0, "transcripts": 0, "python": 0, "python not run": 0, "excerpts": 0}
    with tempfile.TemporaryDirectory(prefix="meldon-readme-") as work:
        os.symlink(top / "examples", pathlib.Path(work) / "examples")
        for path in pages:
            page = str(path.relative_to(top))
            for lang, block in blocks(path.read_text()):
                if block.startswith(SCRIPT_START):
                    body = block.replace("B=build/src/batch/meldon-batch", "B=" + shlex.quote(exe), 1)
                    run = subprocess.run(["bash", "-e", "-u", "-o", "pipefail", "-c", body], cwd=work,
                                         capture_output=True, text=True)
                    if run.returncode != 0:
                        fail(f"{page}: the examples stopped with status {run.returncode}:\n{run.stderr}")
                    counts["scripts"] += 1
                elif block.startswith("$ meldon-batch "):
                    counts["transcripts"] += run_transcripts(page, block, exe, work)
                elif lang == "python" and re.search(r"^import meldon$", block, flags=re.M):
                    if python:
                        run_python(page, block, python, work)
                        counts["python"] += 1
                    else:
                        counts["python not run"] += 1
                elif lang in EXCERPT_OF:
                    check_excerpt(page, lang, block, top)
                    counts["excerpts"] += 1
                elif CALLS_BATCH.search(block):
                    fail(f"{page}: a block calls meldon-batch but is no example this test runs "
                         f"(begin it with {SCRIPT_START.strip()} or with $ meldon-batch):\n{block}")
        for name in sorted(os.listdir(work)):
            if name.endswith(".json"):
                try:
                    json.loads((pathlib.Path(work) / name).read_text())
                except ValueError as e:
                    fail(f"{name} is no JSON document: {e}")
        for made, shown in SHOWN.items():
            drawn = pathlib.Path(work) / made
            if not drawn.exists():
                fail(f"no example draws {made}, which {shown} must be")
            if drawn.read_text() != (top / shown).read_text():
                fail(f"{shown} is not what the examples draw; copy their {made} there")
    if counts["scripts"] == 0 or counts["transcripts"] == 0:
        fail("no block of examples, or no $ meldon-batch transcript, in README.md and docs/")
    print("readme_examples: " + ", ".join(f"{n} {what}" for what, n in counts.items()) +
          f" (README.md and {len(pages) - 1} pages of docs/)")


if __name__ == "__main__":
    main()
