"""The hfpath Python module: pip install --no-build-isolation ./python

Built with Debian's pybind11 and setuptools (no download).  The engine it
links is found in this order:
  HFPATH_PREFIX=DIR  an installed engine (make install PREFIX=DIR):
                     DIR/include/hfpath/hfpath.h, DIR/lib/libhfpath.a
  HFPATH_BUILD=DIR   a CMake build of this project that has built the
                     engine (libhfpath.a and libhfpath_checked.a in DIR)
  otherwise          the engine is built here with CMake, from the source
                     tree this folder belongs to, in build/engine
"""

import os
import subprocess

from pybind11.setup_helpers import Pybind11Extension
from setuptools import setup

HERE = os.path.dirname(os.path.abspath(__file__))


def cmake_home(build):
    """The source tree a CMake build was configured from."""
    with open(os.path.join(build, "CMakeCache.txt")) as cache:
        for line in cache:
            if line.startswith("CMAKE_HOME_DIRECTORY:"):
                return line.split("=", 1)[1].strip()
    raise SystemExit("hfpath: %s is not a CMake build of hfpath" % build)


def engine():
    """(include folder, library folder) of the engine."""
    prefix = os.environ.get("HFPATH_PREFIX")
    if prefix:
        for lib in ("lib", "lib64"):
            if os.path.exists(os.path.join(prefix, lib, "libhfpath.a")):
                return os.path.join(prefix, "include"), os.path.join(prefix, lib)
        raise SystemExit("hfpath: no lib/libhfpath.a under HFPATH_PREFIX=" + prefix)
    build = os.environ.get("HFPATH_BUILD")
    if not build:
        source = os.path.dirname(HERE)
        build = os.path.join(HERE, "build", "engine")
        subprocess.check_call(
            ["cmake", "-S", source, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
             "-DHFPATH_TESTS=OFF", "-DHFPATH_BENCH=OFF"])
        subprocess.check_call(
            ["cmake", "--build", build, "--target", "hfpath_model", "hfpath_checked",
             "-j", str(os.cpu_count() or 1)])
    build = os.path.abspath(build)
    return os.path.join(cmake_home(build), "include"), build


include_dir, library_dir = engine()

setup(
    name="hfpath",
    version="2.1.0",
    description="Short-wave (HF) sky-wave propagation predictions",
    ext_modules=[
        Pybind11Extension(
            "hfpath",
            [os.path.join("hfpath_module.cc")],
            include_dirs=[include_dir],
            library_dirs=[library_dir],
            # The engine, then the checked arithmetic it stands on.
            libraries=["hfpath", "hfpath_checked"],
            cxx_std=17,
            # No debugging information: it triples the compile time.
            extra_compile_args=["-g0"],
        ),
    ],
    zip_safe=False,
)
