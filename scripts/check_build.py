#!/usr/bin/python3
"""The build rules, read from a configured build folder:

- every file of src and tools is compiled with the float rules
  (-Werror=double-promotion -Werror=float-conversion -ffp-contract=off) and
  no fast math; every other file with -ffp-contract=off and no fast math;
- each position-independent copy of a library (NAME_pic) compiles each of
  its files with the very command of NAME, but for -fPIC and the object's
  name;
- the target `programs` builds the programs, the library and the module,
  and not one test suite.

    scripts/check_build.py BUILD
"""

import json
import pathlib
import re
import shlex
import subprocess
import sys

FLOAT_OPTIONS = ["-ffp-contract=off", "-fno-fast-math"]
FLOAT_ERRORS = ["-Werror=double-promotion", "-Werror=float-conversion"]
FAST = re.compile(r"^(-ffast-math|-Ofast|-funsafe-math-optimizations|-ffp-contract=fast)$")
PROGRAMS = ["meldon", "meldon-batch", "meldon-validate", "meldon-web", "meldon_lib", "meldon_python"]


def target_of(args):
    """The target of a compile command: CMakeFiles/<target>.dir/... in -o."""
    out = args[args.index("-o") + 1]
    return re.search(r"CMakeFiles/([^/]+)\.dir/", out).group(1)


def rules(commands, top):
    faults = []
    for e in commands:
        args = shlex.split(e["command"])
        rel = pathlib.Path(e["file"]).resolve().relative_to(top)
        need = FLOAT_OPTIONS + (FLOAT_ERRORS if rel.parts[0] in ("src", "tools") else [])
        missing = [o for o in need if o not in args]
        if missing:
            faults.append(f"{rel} ({target_of(args)}): without {' '.join(missing)}")
        fast = [a for a in args if FAST.match(a)]
        # -fno-fast-math must come after anything that turns fast math on.
        if fast and args.index(fast[-1]) > max(i for i, a in enumerate(args) if a == "-fno-fast-math"):
            faults.append(f"{rel} ({target_of(args)}): fast math ({fast[-1]})")
    return faults


def copies(commands):
    """Each NAME_pic file against NAME's: the same command but -fPIC and -o."""
    by = {}
    for e in commands:
        args = shlex.split(e["command"])
        by[(target_of(args), e["file"])] = args
    faults, seen = [], 0
    for (target, file), args in by.items():
        if not target.endswith("_pic"):
            continue
        seen += 1
        orig = by.get((target[:-4], file))
        if orig is None:
            faults.append(f"{file}: in {target} but not in {target[:-4]}")
            continue

        def bare(a):
            i = a.index("-o")
            return [x for x in a[:i] + a[i + 2:] if x != "-fPIC"]

        if bare(args) != bare(orig):
            faults.append(f"{file}: {target} compiles it otherwise than {target[:-4]}:\n  {shlex.join(bare(args))}"
                          f"\n  {shlex.join(bare(orig))}")
        if "-fPIC" not in args or "-fPIC" in orig:
            faults.append(f"{file}: {target} is not the position-independent one")
    for (target, file) in by:
        if target in ("meldon_data", "meldon_fluid", "meldon_aqueous", "meldon_hydrate", "meldon_problem") \
                and (target + "_pic", file) not in by:
            faults.append(f"{file}: in {target} but not in its copy {target}_pic")
    if seen == 0:
        faults.append("no position-independent copy in the compile commands")
    return faults


def programs(build):
    """The targets `make programs` reaches, from a dry run of the Makefiles."""
    run = subprocess.run(["make", "-n", "-C", str(build), "programs"], capture_output=True, text=True,
                         check=False)
    if run.returncode != 0:
        return [f"make -n programs failed:\n{run.stderr}"]
    reached = set(re.findall(r"CMakeFiles/([^/\s]+)\.dir/build\.make", run.stdout))
    faults = [f"make programs does not build {t}" for t in PROGRAMS if t not in reached]
    faults += [f"make programs builds the test suite {t}" for t in sorted(reached)
               if t.startswith("test_") or t.startswith("gtest")]
    return faults


def main():
    build = pathlib.Path(sys.argv[1]).resolve()
    top = pathlib.Path(__file__).resolve().parents[1]
    commands = json.loads((build / "compile_commands.json").read_text())
    faults = rules(commands, top) + copies(commands)
    if (build / "Makefile").exists():
        faults += programs(build)
    for f in faults:
        print("check_build:", f, file=sys.stderr)
    if faults:
        return 1
    print(f"check_build: {len(commands)} compile commands follow the rules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
