"""The README's Python example, taken from the README as it stands, runs and
prints what its comments say."""
import contextlib
import io
import os
import pathlib
import re


def test_readme_python_example_prints_what_it_says():
    readme = (pathlib.Path(os.environ["KELDRIM_SOURCE"]) / "README.md").read_text()
    code = re.search(r"```python\n(.*?)```", readme, re.S).group(1)
    printed = io.StringIO()
    scope = {}
    with contextlib.redirect_stdout(printed):
        exec(compile(code, "README.md", "exec"), scope)
    # Each print(...) line's comment is what it prints.
    said = [line.split("#", 1)[1].strip() for line in code.splitlines()
            if line.startswith("print(") and "#" in line]
    assert printed.getvalue().splitlines() == said
    # The sweep's column 0 holds the loads of Growth.Nxx: no row is missing.
    sweep = scope["sweep"]
    assert not any(value != value for value in sweep.critical_Nxx[:, 0])
