#!/usr/bin/env python3
"""Single-level throughput: kelda's dwt_neo / idwt_neo against PyWavelets'
pywt.dwt / pywt.idwt, SYMH ~ 'symmetric', filters of 2, 8 and 20 taps
(haar, db4, db10 on PyWavelets' side), in one run. Prints our throughput
over theirs.

Our side is the Google Benchmark binary bench_dwt (the C call as a caller of
the library makes it; a ctypes call would add microseconds of Python to
transforms that take one at n = 1024); PyWavelets' side is timed in this
process with the malloc settings of peer_race.py. Each side keeps its fastest
of several batches.

usage: bench/compare_dwt.py [build dir]
"""
import json
import os
import subprocess
import sys
import time
import timeit

import peer_race

peer_race.start()

import numpy as np  # noqa: E402
import pywt  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build")
out = subprocess.run([os.path.join(build, "bench", "bench_dwt"), "--benchmark_format=json",
                      "--benchmark_min_time=0.1", "--benchmark_repetitions=7"],
                     check=True, capture_output=True, text=True).stdout
ours = {}
for b in json.loads(out)["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    kind, L, F = b["run_name"].split("/")
    t = b["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3}[b["time_unit"]]
    key = (kind.replace("BM_", ""), int(L), int(F))
    ours[key] = min(ours.get(key, float("inf")), t)


def fastest(fn):
    number = peer_race.batch_size(fn)
    return min(timeit.repeat(fn, number=number, repeat=peer_race.ROUNDS, timer=time.process_time)) / number


WAVELET_OF_LENGTH = {2: "haar", 8: "db4", 20: "db10"}
rng = np.random.default_rng(1)
print(f"{'transform':<10}{'n':>9}{'F':>4}{'kelda Ms/s':>12}{'pywt Ms/s':>11}{'ratio':>8}")
for kind in ("dwt_neo", "idwt_neo"):
    for L in (1 << 10, 1 << 14, 1 << 20):
        for F in (2, 8, 20):
            w = pywt.Wavelet(WAVELET_OF_LENGTH[F])
            x = rng.standard_normal(L)
            if kind == "dwt_neo":
                theirs = fastest(lambda: pywt.dwt(x, w, mode="symmetric"))
            else:
                cA, cD = pywt.dwt(x, w, mode="symmetric")
                theirs = fastest(lambda: pywt.idwt(cA, cD, w, mode="symmetric"))
            t = ours[(kind, L, F)]
            print(f"{kind:<10}{L:>9}{F:>4}{L / t / 1e6:>12.1f}{L / theirs / 1e6:>11.1f}{theirs / t:>8.2f}",
                  flush=True)
