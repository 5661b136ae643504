#!/usr/bin/env python3
"""Single-level dwt/idwt throughput: kelda (Google Benchmark binary) against
PyWavelets (pywt.dwt / pywt.idwt, mode 'symmetric') on inputs of the same
sizes, measured in the same run. Prints our throughput over theirs.

usage: bench/compare_dwt.py [build-dir]
"""
import json
import os
import subprocess
import sys
import timeit

import numpy as np
import pywt

build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build")
WAVELET_OF_LENGTH = {2: "haar", 8: "db4", 20: "db10"}

out = subprocess.run([os.path.join(build, "bench", "bench_dwt"), "--benchmark_format=json",
                      "--benchmark_min_time=0.1", "--benchmark_repetitions=5",
                      "--benchmark_report_aggregates_only=true"],
                     check=True, capture_output=True, text=True).stdout
ours = {}
for b in json.loads(out)["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    kind, L, F = b["run_name"].split("/")
    ours[(kind.replace("BM_", ""), int(L), int(F))] = b["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3}[b["time_unit"]]


def best(fn, min_time=0.1):
    """Median time of one call over five timed batches, as for our side."""
    number = 1
    while timeit.timeit(fn, number=number) < min_time:
        number *= 2
    return sorted(timeit.repeat(fn, number=number, repeat=5))[2] / number


rng = np.random.default_rng(1)
print(f"{'transform':<10}{'n':>9}{'F':>4}{'kelda Msamples/s':>19}{'pywt Msamples/s':>18}{'ratio':>8}")
for kind in ("dwt_neo", "idwt_neo"):
    for L in (1 << 10, 1 << 14, 1 << 20):
        for F in (2, 8, 20):
            w = pywt.Wavelet(WAVELET_OF_LENGTH[F])
            x = rng.standard_normal(L)
            if kind == "dwt_neo":
                theirs = best(lambda: pywt.dwt(x, w, mode="symmetric"))
            else:
                cA, cD = pywt.dwt(x, w, mode="symmetric")
                theirs = best(lambda: pywt.idwt(cA, cD, w, mode="symmetric"))
            t = ours[(kind, L, F)]
            print(f"{kind:<10}{L:>9}{F:>4}{L / t / 1e6:>19.1f}{L / theirs / 1e6:>18.1f}{theirs / t:>8.2f}")
