"""The Python module meldon, built with CMake exactly as `make` builds it.

Offline, with Debian's Python and packages (scripts/deps.sh installs them):

    /usr/bin/python3 -m venv --system-site-packages ~/.venvs/meldon
    ~/.venvs/meldon/bin/pip install --no-build-isolation .

The CMake build goes to build-python/cmake. MELDON_CMAKE_BUILD=<folder>
reuses a configured CMake build folder instead (the tests do).
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import sysconfig

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

TOP = pathlib.Path(__file__).resolve().parent


def version():
    text = (TOP / "CMakeLists.txt").read_text()
    return re.search(r"project\(meldon VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    """Builds the target meldon_python and copies the module in place."""

    def build_extension(self, ext):
        build = os.environ.get("MELDON_CMAKE_BUILD")
        if not build:
            build = str(TOP / "build-python" / "cmake")
            subprocess.run(["cmake", "-S", str(TOP), "-B", build, "-DMELDON_TESTS=OFF",
                            f"-DPython_EXECUTABLE={sys.executable}"], check=True)
        subprocess.run(["cmake", "--build", build, "-j", "2", "--target", "meldon_python"], check=True)
        built = pathlib.Path(build) / "python" / ("meldon" + sysconfig.get_config_var("EXT_SUFFIX"))
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


(TOP / "build-python").mkdir(exist_ok=True)
setup(
    name="meldon",
    version=version(),
    description="Natural-gas hydrate formation: hydrate pressures, curves, formation temperatures, "
                "operating margins and methanol doses",
    long_description=__doc__,
    ext_modules=[Extension("meldon", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    python_requires=">=3.9",
    install_requires=["numpy"],
    zip_safe=False,
)
