#!/usr/bin/env python3
"""Multi-level wavedec/waverec throughput: kelda against PyWavelets
(pywt.wavedec / pywt.waverec) on 2^20 samples at our deepest admissible level,
SYMH ~ 'symmetric' and PER ~ 'periodization'. Prints our throughput over
theirs; the 'both' rows time a decomposition followed by a reconstruction.

Our side is called through ctypes in the same process (a call costs a few
microseconds, against milliseconds for a transform), with the same filters as
PyWavelets' and output arrays allocated once, as a caller of the C interface
does. The machine is shared and its load changes from second to second, so
the two sides are timed alternately, batch against batch, in CPU time, seven
rounds, and each keeps its fastest batch. The Google Benchmark binary
bench_wavedec times the same calls with the registry's filters.

PyWavelets allocates its result arrays on every call. On this machine a fresh
multi-megabyte allocation is mapped anew and each of its pages faults in,
which costs PyWavelets up to ten times the transform itself. The script runs
with glibc told to keep freed memory for reuse (GLIBC_TUNABLES below), so
neither side pays for page faults and the transforms are what is compared.

usage: bench/compare_wavedec.py [path to libkeldalib.so]   (default: $KELDA_LIB,
       else build/libkeldalib.so)
"""
import ctypes
import os
import sys
import time
import timeit
import warnings

TUNABLES = "glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=1073741824"
if os.environ.get("GLIBC_TUNABLES") != TUNABLES:  # applies at process start only
    os.execve(sys.executable, [sys.executable] + sys.argv, dict(os.environ, GLIBC_TUNABLES=TUNABLES))

import numpy as np  # noqa: E402
import pywt  # noqa: E402

warnings.simplefilter("ignore")  # our deepest level is deeper than PyWavelets' own rule
here = os.path.dirname(os.path.abspath(__file__))
lib = ctypes.CDLL(sys.argv[1] if len(sys.argv) > 1 else
                  os.environ.get("KELDA_LIB", os.path.join(here, "..", "build", "libkeldalib.so")))
c_int, dbl = ctypes.c_int, ctypes.POINTER(ctypes.c_double)
WAVELETS = ("db2", "db8", "db20", "sym8", "bior4.4")
MODES = {"symh": (1, "symmetric"), "per": (8, "periodization")}
N = 1 << 20
ROUNDS = 7


def p(a):
    return a.ctypes.data_as(dbl)


def batch_size(fn, min_time=0.1):
    number = 1
    while timeit.timeit(fn, number=number, timer=time.process_time) < min_time:
        number *= 2
    return number


def race(a, b):
    """Fastest batch of each of two calls, timed alternately."""
    na, nb = batch_size(a), batch_size(b)
    ta = tb = float("inf")
    for _ in range(ROUNDS):
        ta = min(ta, timeit.timeit(a, number=na, timer=time.process_time) / na)
        tb = min(tb, timeit.timeit(b, number=nb, timer=time.process_time) / nb)
    return ta, tb


x = np.random.default_rng(1).standard_normal(N)
print(f"{'transform':<10}{'wavelet':<9}{'mode':<6}{'level':>6}{'kelda Ms/s':>12}{'pywt Ms/s':>11}{'ratio':>8}")
for name in WAVELETS:
    w = pywt.Wavelet(name)
    lowD, highD, lowR, highR = (np.ascontiguousarray(f, dtype=np.float64) for f in w.filter_bank)
    F = len(lowD)
    level, ok = c_int(), c_int()
    lib.wave_len_validate(N, F, ctypes.byref(level), ctypes.byref(ok))
    level = level.value
    for mode_name, (mode, pmode) in MODES.items():
        status = c_int()
        lib.dwt_write(mode_name.encode(), ctypes.byref(status))
        lengths = (c_int * (level + 2))()
        lib.wave_dec_len_cal(F, N, level, lengths)
        coefs = np.empty(sum(lengths[:level + 1]))
        out = np.empty(N)
        C, K = len(coefs), level + 2

        def ours_dec():
            lib.wavedec(p(x), N, p(coefs), C, p(lowD), p(highD), F, lengths, K, level, mode)

        def ours_rec():
            lib.waverec(p(coefs), C, p(out), N, p(lowR), p(highR), F, lengths, K, level, mode)

        ours_dec()
        ours_rec()
        assert np.max(np.abs(out - x)) < 1e-9
        coeffs = pywt.wavedec(x, w, mode=pmode, level=level)
        mine, theirs = {}, {}
        mine["wavedec"], theirs["wavedec"] = race(ours_dec, lambda: pywt.wavedec(x, w, mode=pmode, level=level))
        mine["waverec"], theirs["waverec"] = race(ours_rec, lambda: pywt.waverec(coeffs, w, mode=pmode))
        mine["both"] = mine["wavedec"] + mine["waverec"]
        theirs["both"] = theirs["wavedec"] + theirs["waverec"]
        for kind in ("wavedec", "waverec", "both"):
            t, q = mine[kind], theirs[kind]
            print(f"{kind:<10}{name:<9}{mode_name:<6}{level:>6}{N / t / 1e6:>12.1f}{N / q / 1e6:>11.1f}{q / t:>8.2f}",
                  flush=True)
lib.dwt_write(b"symh", ctypes.byref(c_int()))
