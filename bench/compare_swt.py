#!/usr/bin/env python3
"""Stationary transform throughput: kelda against PyWavelets on the same
inputs, db4:

  swt_out2 / iswt_input2                2^16 samples, level 6   (pywt.swt / pywt.iswt)
  swt2_output4_step / iswt2_input4_step 512 x 512, level 3      (pywt.swt2 / pywt.iswt2)

Both sides use PyWavelets' filters and are timed side by side in one process
(see peer_race.py). PyWavelets' coefficients are ours circularly shifted (see
tests/peer_swt.py); the inverses are checked on the forward results.

The Google Benchmark binary bench_swt times the same calls with the
registry's filters; its median is printed beside.

usage: bench/compare_swt.py [build-dir]   (default: build)
"""
import json
import os
import subprocess
import sys

import peer_race

lib = peer_race.start()

import numpy as np  # noqa: E402
import pywt  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build")
p, race = peer_race.p, peer_race.race
N1, LEVEL1, SIDE, LEVEL2 = 1 << 16, 6, 512, 3

w = pywt.Wavelet("db4")
lowD, highD, lowR, highR = [np.ascontiguousarray(f, dtype=np.float64) for f in w.filter_bank]
L = len(lowD)
results = []  # (kind, size, samples, ours, theirs)
rng = np.random.default_rng(1)

x = rng.standard_normal(N1)
swa, swd, y = np.empty(LEVEL1 * N1), np.empty(LEVEL1 * N1), np.empty(N1)


def ours_swt():
    lib.swt_out2(p(x), N1, p(swa), p(swd), LEVEL1, N1, p(lowD), p(highD), L, LEVEL1)


def ours_iswt():
    lib.iswt_input2(p(swa), p(swd), LEVEL1, N1, p(y), N1, p(lowR), p(highR), L)


ours_swt()
ours_iswt()
assert np.max(np.abs(y - x)) < 1e-10
coeffs = pywt.swt(x, w, level=LEVEL1)
t, q = race(ours_swt, lambda: pywt.swt(x, w, level=LEVEL1))
results.append(("swt", "2^16 L6", N1, t, q))
t, q = race(ours_iswt, lambda: pywt.iswt(coeffs, w))
results.append(("iswt", "2^16 L6", N1, t, q))

X = rng.standard_normal((SIDE, SIDE))
xcol = np.ascontiguousarray(X.T)
stacks = [np.empty(LEVEL2 * SIDE * SIDE) for _ in range(4)]
out = np.empty(SIDE * SIDE)


def ours_swt2():
    lib.swt2_output4_step(p(xcol), SIDE, SIDE, *(p(s) for s in stacks), 0, SIDE, p(lowD), p(highD), L, LEVEL2)


def ours_iswt2():
    lib.iswt2_input4_step(*(p(s) for s in stacks), SIDE, SIDE, p(out), 0, 0, p(lowR), p(highR), L, LEVEL2)


ours_swt2()
ours_iswt2()
assert np.max(np.abs(out - xcol.ravel())) < 1e-10
coeffs2 = pywt.swt2(X, w, level=LEVEL2)
t, q = race(ours_swt2, lambda: pywt.swt2(X, w, level=LEVEL2))
results.append(("swt2", "512^2 L3", X.size, t, q))
t, q = race(ours_iswt2, lambda: pywt.iswt2(coeffs2, w))
results.append(("iswt2", "512^2 L3", X.size, t, q))

gb = subprocess.run([os.path.join(build, "bench", "bench_swt"), "--benchmark_format=json",
                     "--benchmark_min_time=0.2", "--benchmark_repetitions=5",
                     "--benchmark_report_aggregates_only=true"],
                    check=True, capture_output=True, text=True).stdout
bench = {}
for b in json.loads(gb)["benchmarks"]:
    if b.get("aggregate_name") == "median":
        bench[b["run_name"].replace("BM_", "")] = b["real_time"]

print(f"{'transform':<10}{'size':>10}{'kelda ms':>10}{'pywt ms':>9}{'kelda Ms/s':>12}{'pywt Ms/s':>11}"
      f"{'ratio':>7}{'bench ms':>10}")
for kind, size, n, t, q in results:
    print(f"{kind:<10}{size:>10}{t * 1e3:>10.2f}{q * 1e3:>9.2f}{n / t / 1e6:>12.1f}{n / q / 1e6:>11.1f}"
          f"{q / t:>7.2f}{bench[kind]:>10.2f}", flush=True)
