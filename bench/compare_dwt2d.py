#!/usr/bin/env python3
"""Multi-level 2-D and single-level 3-D throughput: kelda (the Google
Benchmark binary bench_dwt2d) against PyWavelets on inputs of the same sizes,
measured in the same run, mode 'symmetric' (our SYMH):

  wavedec2 / waverec2   2048 x 2048, level 5, db4 and sym8
  dwt3 / idwt3          128 x 128 x 128, db2 (pywt.dwtn / pywt.idwtn)

Prints our throughput over theirs, and the peak scratch memory our call
allocated over the size of the input matrix (counted by the benchmark).

usage: bench/compare_dwt2d.py [build-dir]
"""
import json
import os
import subprocess
import sys
import timeit

import numpy as np
import pywt

build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build")
WAVELETS = ["db4", "sym8"]

out = subprocess.run([os.path.join(build, "bench", "bench_dwt2d"), "--benchmark_format=json",
                      "--benchmark_min_time=0.2", "--benchmark_repetitions=5",
                      "--benchmark_report_aggregates_only=true"],
                     check=True, capture_output=True, text=True).stdout
ours, memory = {}, {}
for b in json.loads(out)["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name = b["run_name"].replace("BM_", "")
    kind, _, arg = name.partition("/")
    key = (kind, WAVELETS[int(arg)] if arg else "db2")
    ours[key] = b["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3}[b["time_unit"]]
    memory[key] = b["peak_scratch_over_input"]


def median_time(fn, min_time=0.2):
    """Median time of one call over five timed batches, as for our side."""
    number = 1
    while timeit.timeit(fn, number=number) < min_time:
        number *= 2
    return sorted(timeit.repeat(fn, number=number, repeat=5))[2] / number


rng = np.random.default_rng(1)
x = np.asfortranarray(rng.standard_normal((2048, 2048)))
v = np.asfortranarray(rng.standard_normal((128, 128, 128)))
theirs = {}
for w in WAVELETS:
    coeffs = pywt.wavedec2(x, w, mode="symmetric", level=5)
    theirs[("wavedec2", w)] = median_time(lambda: pywt.wavedec2(x, w, mode="symmetric", level=5))
    theirs[("waverec2", w)] = median_time(lambda: pywt.waverec2(coeffs, w, mode="symmetric"))
bands = pywt.dwtn(v, "db2", mode="symmetric")
theirs[("dwt3", "db2")] = median_time(lambda: pywt.dwtn(v, "db2", mode="symmetric"))
theirs[("idwt3", "db2")] = median_time(lambda: pywt.idwtn(bands, "db2", mode="symmetric"))

print(f"{'transform':<10}{'wavelet':<8}{'size':>14}{'kelda ms':>10}{'pywt ms':>10}"
      f"{'kelda Ms/s':>12}{'pywt Ms/s':>11}{'ratio':>7}{'scratch/input':>15}")
for (kind, w), t in sorted(ours.items(), key=lambda kv: (kv[0][0] in ("dwt3", "idwt3"), kv[0])):
    n = v.size if kind.endswith("3") else x.size
    size = "128^3" if kind.endswith("3") else "2048^2 L5"
    p = theirs[(kind, w)]
    print(f"{kind:<10}{w:<8}{size:>14}{t * 1e3:>10.1f}{p * 1e3:>10.1f}"
          f"{n / t / 1e6:>12.1f}{n / p / 1e6:>11.1f}{p / t:>7.2f}{memory[(kind, w)]:>15.2f}")
