"""Shared timing for the side-by-side comparisons with PyWavelets.

Both sides run in one process: ours through ctypes (a call costs a few
microseconds, against milliseconds for a transform), with output arrays
allocated once as a caller of the C interface does, PyWavelets as its users
call it. The process is a default one (no malloc settings), as inside Scilab.
The machine is shared and its load changes from second to second, so the
calls are timed in turn, batch after batch, in CPU time, and each keeps the
median of its batches. The order rotates from round to round (A B C, B C A,
C A B, ...): with a fixed order, whichever side was timed first in each round
measured 3 to 14 % faster (two builds of our library timed against each
other, in both orders), and rotating spreads that over every side alike.
"""
import ctypes
import os
import statistics
import sys
import time

ROUNDS = 7
MIN_BATCH = 0.05  # seconds: the shortest batch that is timed
_dbl = ctypes.POINTER(ctypes.c_double)


def load(path=None):
    """libkeldalib from `path` (a file or a build directory), else $KELDA_LIB,
    else build/libkeldalib.so beside bench/."""
    here = os.path.dirname(os.path.abspath(__file__))
    path = path or os.environ.get("KELDA_LIB", os.path.join(here, "..", "build", "libkeldalib.so"))
    if os.path.isdir(path):
        path = os.path.join(path, "libkeldalib.so")
    return ctypes.CDLL(path)


def start():
    """The library named on the command line (argv[1]), see load()."""
    return load(sys.argv[1] if len(sys.argv) > 1 else None)


def p(a):
    """ctypes pointer to a contiguous float64 numpy array."""
    return a.ctypes.data_as(_dbl)


def _batch(fn, number):
    t = time.process_time()
    for _ in range(number):
        fn()
    return (time.process_time() - t) / number


def batch_size(fn, min_time=MIN_BATCH):
    number = 1
    while _batch(fn, number) * number < min_time:
        number *= 2
    return number


def race(*calls, rounds=ROUNDS, min_time=MIN_BATCH):
    """Median CPU time per call of each call, the calls timed in turn."""
    numbers = [batch_size(fn, min_time) for fn in calls]
    times = [[] for _ in calls]
    k = len(calls)
    for r in range(rounds):
        for i in range(k):
            j = (r + i) % k
            times[j].append(_batch(calls[j], numbers[j]))
    return [statistics.median(t) for t in times]
