"""Shared timing for the side-by-side comparisons with PyWavelets.

Both sides run in one process: ours through ctypes (a call costs a few
microseconds, against milliseconds for a transform), with output arrays
allocated once as a caller of the C interface does. The machine is shared and
its load changes from second to second, so the two sides are timed
alternately, batch against batch, in CPU time, and each keeps its fastest
batch.

PyWavelets allocates its result arrays on every call. A fresh multi-megabyte
allocation is mapped anew and each of its pages faults in, which can cost
PyWavelets several times the transform itself. `start()` re-runs the script
with glibc told to keep freed memory for reuse, so neither side pays for page
faults and the transforms are what is compared.
"""
import ctypes
import os
import sys
import time
import timeit

TUNABLES = "glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=1073741824"
ROUNDS = 7
_dbl = ctypes.POINTER(ctypes.c_double)


def start():
    """Re-execute the running script with the malloc tunables (they apply at
    process start only), then load and return libkeldalib: argv[1], else
    $KELDA_LIB, else build/libkeldalib.so."""
    if os.environ.get("GLIBC_TUNABLES") != TUNABLES:
        os.execve(sys.executable, [sys.executable] + sys.argv, dict(os.environ, GLIBC_TUNABLES=TUNABLES))
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.environ.get(
        "KELDA_LIB", os.path.join(here, "..", "build", "libkeldalib.so"))
    if os.path.isdir(path):
        path = os.path.join(path, "libkeldalib.so")
    return ctypes.CDLL(path)


def p(a):
    """ctypes pointer to a contiguous float64 numpy array."""
    return a.ctypes.data_as(_dbl)


def batch_size(fn, min_time=0.1):
    number = 1
    while timeit.timeit(fn, number=number, timer=time.process_time) < min_time:
        number *= 2
    return number


def race(a, b, rounds=ROUNDS):
    """Fastest batch time per call of each of two calls, timed alternately."""
    na, nb = batch_size(a), batch_size(b)
    ta = tb = float("inf")
    for _ in range(rounds):
        ta = min(ta, timeit.timeit(a, number=na, timer=time.process_time) / na)
        tb = min(tb, timeit.timeit(b, number=nb, timer=time.process_time) / nb)
    return ta, tb
