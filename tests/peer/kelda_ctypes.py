"""ctypes access to libkeldalib for the peer cross-checks and benchmarks."""
import ctypes
import os

import numpy as np

_dbl = ctypes.POINTER(ctypes.c_double)


def load(path=None):
    """Load libkeldalib from $KELDA_LIB (set by ctest) or the given path."""
    return ctypes.CDLL(path or os.environ["KELDA_LIB"])


def ptr(a):
    """Pointer to a C-contiguous float64 numpy array."""
    assert a.dtype == np.float64 and a.flags["C_CONTIGUOUS"]
    return a.ctypes.data_as(_dbl)


def arr(values):
    return np.ascontiguousarray(values, dtype=np.float64)


# Our extension modes by number, and the PyWavelets mode of the same name
# where one exists.
MODES = ["zpd", "symh", "symw", "asymh", "asymw", "sp0", "sp1", "ppd", "per"]
ZPD, SYMH, SYMW, ASYMH, ASYMW, SP0, SP1, PPD, PER = range(9)
PYWT_MODE = {
    ZPD: "zero", SYMH: "symmetric", SYMW: "reflect", ASYMH: "antisymmetric",
    ASYMW: "antireflect", SP0: "constant", SP1: "smooth", PPD: "periodic",
    PER: "periodization",
}


class Failures:
    """Collects failed checks so a test reports all of them, then exits non-zero."""

    def __init__(self):
        self.items = []
        self.checks = 0

    def check(self, ok, what):
        self.checks += 1
        if not ok:
            self.items.append(what)

    def finish(self, name):
        for item in self.items[:30]:
            print("FAIL:", item)
        print(f"{name}: {self.checks - len(self.items)} passed, {len(self.items)} failed")
        raise SystemExit(1 if self.items else 0)
