#!/usr/bin/env python3
"""Runs the meldon-batch examples of the README, as a user on a fresh clone
would, and checks what they print.

    scripts/readme_examples.py README.md MELDON-BATCH

- The block that begins with `B=build/src/batch/meldon-batch` runs as one
  shell script (every command must exit 0), with B set to MELDON-BATCH, in
  a scratch folder where `examples` is the repository's; the JSON files it
  writes must parse, and the charts the README shows from docs/ must be
  what the examples draw (their pipeline.svg is docs/pipeline.svg, their
  family.svg docs/family.svg).
- In the blocks of `$ meldon-batch ...` lines, each command runs the same
  way and must print exactly the lines that follow it, up to the next `$ `
  line or the end of the block.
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

# Charts the README shows, drawn by its examples: the file an example
# writes and the committed copy.
SHOWN = {"pipeline.svg": "docs/pipeline.svg", "family.svg": "docs/family.svg"}


def blocks(text):
    return re.findall(r"^```[a-z]*\n(.*?)^```", text, flags=re.M | re.S)


def fail(why):
    print("readme_examples: " + why, file=sys.stderr)
    sys.exit(1)


def main():
    readme = pathlib.Path(sys.argv[1]).resolve()
    exe = str(pathlib.Path(sys.argv[2]).resolve())
    top = readme.parent
    text = readme.read_text()
    with tempfile.TemporaryDirectory(prefix="meldon-readme-") as work:
        os.symlink(top / "examples", pathlib.Path(work) / "examples")
        scripts = [b for b in blocks(text) if b.startswith("B=build/src/batch/meldon-batch\n")]
        if not scripts:
            fail("no block of examples starting with B=build/src/batch/meldon-batch")
        for script in scripts:
            body = script.replace("B=build/src/batch/meldon-batch", "B=" + shlex.quote(exe), 1)
            run = subprocess.run(["bash", "-e", "-u", "-o", "pipefail", "-c", body], cwd=work,
                                 capture_output=True, text=True)
            if run.returncode != 0:
                fail(f"the examples stopped with status {run.returncode}:\n{run.stderr}")
        for name in sorted(os.listdir(work)):
            if name.endswith(".json"):
                try:
                    json.loads((pathlib.Path(work) / name).read_text())
                except ValueError as e:
                    fail(f"{name} is no JSON document: {e}")
        for made, shown in SHOWN.items():
            drawn = (pathlib.Path(work) / made).read_text()
            if drawn != (top / shown).read_text():
                fail(f"{shown} is not what the examples draw; copy their {made} there")

        checked = 0
        for block in blocks(text):
            if not block.startswith("$ meldon-batch "):
                continue
            parts = re.split(r"^\$ (meldon-batch .*)\n", block, flags=re.M)
            for command, expected in zip(parts[1::2], parts[2::2]):
                expected = expected.rstrip("\n") + "\n"
                args = shlex.split(command)
                run = subprocess.run([exe] + args[1:], cwd=work, capture_output=True, text=True)
                if run.stdout != expected:
                    diff = difflib.unified_diff(expected.splitlines(True), run.stdout.splitlines(True),
                                                "README", "printed")
                    fail(f"$ {command}\n" + "".join(diff))
                checked += 1
        if checked == 0:
            fail("no $ meldon-batch transcript in the README")
    print(f"readme_examples: {len(scripts)} block of examples ran; {checked} transcripts printed as shown")


if __name__ == "__main__":
    main()
