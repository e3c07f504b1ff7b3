"""examples/angle_sweep.py, the README's plot, runs and writes its picture."""
import os
import pathlib
import subprocess
import sys


def test_angle_sweep_writes_its_plot(tmp_path):
    script = pathlib.Path(os.environ["KELDRIM_SOURCE"]) / "examples" / "angle_sweep.py"
    output = tmp_path / "angle-sweep.png"
    done = subprocess.run([sys.executable, str(script), str(output)], capture_output=True,
                          text=True, timeout=300, env={**os.environ, "MPLBACKEND": "Agg"})
    assert done.returncode == 0, done.stderr
    assert output.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    # The sweep's highest load is for theta near 45 degrees with bend-twist
    # coupling beside it (the angle-ply laminate is far from specially orthotropic).
    assert "at theta = 4" in done.stdout and "D16/D11 = 0." in done.stdout
