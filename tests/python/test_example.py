"""examples/hydrate_curves.py runs headless and writes a PNG image."""

import os
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]


def test_hydrate_curves_example_writes_a_png(tmp_path):
    out = tmp_path / "curves.png"
    env = dict(os.environ, MPLCONFIGDIR=str(tmp_path / "mpl"))
    run = subprocess.run([sys.executable, str(ROOT / "examples" / "hydrate_curves.py"), "--output", str(out),
                          "--step", "2"], capture_output=True, text=True, env=env, check=False)
    assert run.returncode == 0, run.stderr
    assert run.stdout.strip() == f"wrote {out}"
    data = out.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    # Width and height of the IHDR chunk: 8 x 5.5 inches at 120 dpi.
    assert int.from_bytes(data[16:20], "big") == 960
    assert int.from_bytes(data[20:24], "big") == 660


def test_hydrate_curves_help_is_whole_sentences():
    run = subprocess.run([sys.executable, str(ROOT / "examples" / "hydrate_curves.py"), "--help"],
                         capture_output=True, text=True, check=False)
    assert run.returncode == 0, run.stderr
    # The description between the usage and the options: every paragraph
    # of the script's own text, each ending a sentence.
    description = run.stdout.split("\n\n")[1:-1]
    assert description, run.stdout
    prose = [p for p in description if not p.startswith("    ")]
    assert prose and all(p.rstrip().endswith(".") for p in prose), run.stdout
    assert "hydrate_curves.png in the current folder" in " ".join(run.stdout.split())


def test_hydrate_curves_writes_into_the_current_folder_and_git_ignores_it(tmp_path):
    env = dict(os.environ, MPLCONFIGDIR=str(tmp_path / "mpl"))
    run = subprocess.run([sys.executable, str(ROOT / "examples" / "hydrate_curves.py"), "--step", "20"],
                         capture_output=True, text=True, env=env, cwd=tmp_path, check=False)
    assert run.returncode == 0, run.stderr
    assert (tmp_path / "hydrate_curves.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    # Run from the top of a clone, the image is one git ignores.
    if (ROOT / ".git").exists():
        ignored = subprocess.run(["git", "-C", str(ROOT), "check-ignore", "-q", "hydrate_curves.png"], check=False)
        assert ignored.returncode == 0, "hydrate_curves.png is not in .gitignore"
