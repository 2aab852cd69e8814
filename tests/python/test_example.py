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
