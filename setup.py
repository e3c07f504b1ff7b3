"""The Python package keldrim for `pip install .`: CMake builds the compiled
module from the project's one build description (the top CMakeLists.txt with
KELDRIM_PYTHON on), and setuptools packs it with python/keldrim.

The CMake build goes to build-pip/ beside this file; JOBS sets its parallel
jobs (default 2).
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent
(ROOT / "build-pip").mkdir(exist_ok=True)


def version():
    """The project's version, as its CMake project() names it."""
    found = re.search(r"project\(\s*keldrim\s+VERSION\s+([0-9][0-9.]*)",
                      (ROOT / "CMakeLists.txt").read_text())
    return found.group(1) if found else "0.0.0"


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = ROOT / "build-pip" / "cmake"
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                        "-DBUILD_TESTING=OFF", "-DKELDRIM_PYTHON=ON",
                        f"-DPython_EXECUTABLE={sys.executable}"], check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "keldrim_python", "-j",
                        os.environ.get("JOBS", "2")], check=True)
        built = sorted((build / "python" / "keldrim").glob("_keldrim*.so"))
        if len(built) != 1:
            raise RuntimeError(f"expected one compiled module in {build}, found {built}")
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[0], target)


setup(
    version=version(),
    packages=["keldrim"],
    package_dir={"": "python"},
    package_data={"keldrim": ["__init__.pyi", "py.typed"]},
    ext_modules=[Extension("keldrim._keldrim", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": str(ROOT / "build-pip")},
             "egg_info": {"egg_base": str(ROOT / "build-pip")}},
    zip_safe=False,
)
