#!/usr/bin/env python3
"""Multi-level wavedec/waverec throughput: kelda (the bench_wavedec Google
Benchmark binary) against PyWavelets (pywt.wavedec / pywt.waverec) on 2^20
samples at our deepest admissible level, SYMH ~ 'symmetric' and PER ~
'periodization', measured in the same run. Both sides are timed in CPU time (the
machine is shared; wall time would count other processes) as the fastest of
seven batches, the figure least disturbed by other work on the machine. Prints our throughput over theirs; the 'both' rows time a
decomposition followed by a reconstruction.

PyWavelets allocates its result arrays on every call. On this machine a fresh
multi-megabyte allocation is mapped anew and each of its pages faults in,
which costs PyWavelets up to ten times the transform itself. Both sides run
with glibc told to keep freed memory for reuse (GLIBC_TUNABLES below), so
neither pays for page faults and the transforms are what is compared.

usage: bench/compare_wavedec.py [build-dir]
"""
import json
import os
import subprocess
import sys
import time
import timeit
import warnings

import numpy as np
import pywt

TUNABLES = "glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=1073741824"
if os.environ.get("GLIBC_TUNABLES") != TUNABLES:  # applies at process start only
    os.execve(sys.executable, [sys.executable] + sys.argv, dict(os.environ, GLIBC_TUNABLES=TUNABLES))

warnings.simplefilter("ignore")  # our deepest level is deeper than PyWavelets' own rule
build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build")
WAVELETS = ("db2", "db8", "db20", "sym8", "bior4.4")
PYWT_MODE = {"symh": "symmetric", "per": "periodization"}
N = 1 << 20

out = subprocess.run([os.path.join(build, "bench", "bench_wavedec"), "--benchmark_format=json",
                      "--benchmark_min_time=0.2", "--benchmark_repetitions=7"],
                     check=True, capture_output=True, text=True).stdout
ours, levels = {}, {}
for b in json.loads(out)["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    kind, wavelet, mode = b["run_name"].split("/")
    t = b["cpu_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3}[b["time_unit"]]
    ours[(kind, wavelet, mode)] = min(t, ours.get((kind, wavelet, mode), t))
    levels[wavelet] = int(b["level"])


def best_time(fn, min_time=0.2):
    number = 1
    while timeit.timeit(fn, number=number, timer=time.process_time) < min_time:
        number *= 2
    return min(timeit.repeat(fn, number=number, repeat=7, timer=time.process_time)) / number


rng = np.random.default_rng(1)
x = rng.standard_normal(N)
print(f"{'transform':<10}{'wavelet':<9}{'mode':<6}{'level':>6}{'kelda Ms/s':>12}{'pywt Ms/s':>11}{'ratio':>8}")
for wavelet in WAVELETS:
    w = pywt.Wavelet(wavelet)
    level = levels[wavelet]
    for mode in ("symh", "per"):
        pm = PYWT_MODE[mode]
        coeffs = pywt.wavedec(x, w, mode=pm, level=level)
        theirs = {
            "wavedec": best_time(lambda: pywt.wavedec(x, w, mode=pm, level=level)),
            "waverec": best_time(lambda: pywt.waverec(coeffs, w, mode=pm)),
        }
        theirs["both"] = theirs["wavedec"] + theirs["waverec"]
        mine = {k: ours[(k, wavelet, mode)] for k in ("wavedec", "waverec")}
        mine["both"] = mine["wavedec"] + mine["waverec"]
        for kind in ("wavedec", "waverec", "both"):
            t, p = mine[kind], theirs[kind]
            print(f"{kind:<10}{wavelet:<9}{mode:<6}{level:>6}{N / t / 1e6:>12.1f}{N / p / 1e6:>11.1f}{p / t:>8.2f}")
